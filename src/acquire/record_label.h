// What the download tab shows while records are read: the record type and a few header
// pieces that say which record it is.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// 1-based byte range of a record as UTF-8 text (record headers are ASCII; anything else is
// converted from CP932).
std::string RecordText(std::string_view record, std::size_t pos, std::size_t len);

// The record type followed by its label text: the creation date for staff records, the
// horse's pedigree number, a course record's course and distance, or date, course and race.
std::string RecordLabelText(std::string_view record);

}  // namespace corvane
