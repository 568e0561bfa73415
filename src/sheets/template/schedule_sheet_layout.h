// The schedule sheet's columns as data: headers, widths and the YS members they show.
#pragma once

#include <span>

#include "sheets/shared/sheet_grid.h"

namespace corvane {

class JvSch;

// A day's name of its first graded race counts as none when it is only blanks, half- or
// full-width (names are padded with full-width blanks).
bool NoGradedRace(const JvSch& day);

// Row 1, widths and formats for `days` rows from row 2.
void LayOutScheduleSheet(Worksheet& sheet, int days);
// Row `row` from one YS record.
void WriteScheduleRow(Worksheet& sheet, int row, const JvSch& day);

}  // namespace corvane
