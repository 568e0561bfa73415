// Checks that tell a damaged record file from a sound one before its rows are written.
#pragma once

#include <string_view>

namespace corvane {

// True when every byte sequence is valid CP932 (single bytes, half-width kana, and lead bytes
// followed by a trail byte).
bool IsValidCp932(std::string_view bytes);

// Why a record line cannot be loaded, or nullptr when it can: the line must end in CR LF,
// have `length` bytes (0: any length), start with `type` and decode as CP932.
const char* RecordLineFault(std::string_view line, std::string_view type, std::size_t length);

}  // namespace corvane
