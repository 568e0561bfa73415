// Which number formats show a serial number as a date or a time. A date written into a cell
// must keep looking like one whatever format the cell came with, and another program may have
// stored "General" or a date under any custom id, so the code itself is what decides.
#pragma once

#include <string_view>

namespace corvane::xlsx {

// True for the built-in ids whose formats are dates or times (14-22, 27-36, 45-47, 50-58: the
// last two ranges are the East Asian calendars).
bool IsBuiltInDateFormat(int id);

// True when a format code holds a date or time token (y, m, d, h, s, e, g, or elapsed [h]),
// outside quoted text, escaped characters, colours and conditions; "General" and AM/PM alone
// are not dates.
bool IsDateFormatCode(std::string_view code);

}  // namespace corvane::xlsx
