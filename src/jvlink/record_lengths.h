// Record lengths (bytes, CR LF included) of the JV-Data record types, as JV-Link delivers
// them. Types whose layout grew in JV-Data 4.9 have two valid lengths: current first.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace corvane {

// Every valid length of a record type, current layout first; empty for a type we do not know.
std::span<const std::size_t> RecordLengths(std::string_view type);

// The current layout's length; 0 for a type we do not know.
std::size_t CurrentRecordLength(std::string_view type);

// The longest length of any known type: no record JV-Link delivers is longer.
std::size_t LongestRecordLength();

// True when `length` is a valid length of `type`, or when the type is unknown (nothing to
// check it against).
bool RecordLengthFits(std::string_view type, std::size_t length);

}  // namespace corvane
