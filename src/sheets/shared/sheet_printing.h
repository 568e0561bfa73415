// How the writers' sheets print. Every kind says what a user needs on paper (orientation, a
// scale that keeps the type readable or one page across, the head rows and the identifying
// columns on every page, blocks that stay together) and these routines turn it into the
// sheet's page setup, print titles, print area and manual page breaks.
#pragma once

#include <span>

#include "sheets/model/worksheet.h"

namespace corvane {

struct PrintLayout {
  bool landscape = true;
  // Percent; 0: as small as it takes to fit one page across.
  int zoom = 0;
  int firstTitleRow = 0, lastTitleRow = 0;        // repeated at the top (0: none)
  int firstTitleColumn = 0, lastTitleColumn = 0;  // repeated at the left (0: none)
};

// Rows first..last that belong together on paper (one runner, one table, one horse).
struct RowBlock {
  int first = 0;
  int last = 0;
};

// Page setup and print titles of `layout`, with margins narrow enough for our wide sheets.
void SetPrintLayout(Worksheet& sheet, const PrintLayout& layout);

// The print area from A1 to the last cell holding a value (or `lastColumn` when it is more),
// and manual page breaks before every block that would run over the end of its page. Call it
// when the sheet is written: it reads the values, widths and heights.
void FinishPrinting(Worksheet& sheet, const PrintLayout& layout, std::span<const RowBlock> blocks,
                    int lastColumn = 0);

// Points of paper a printed page holds for the sheet's rows at `layout`'s scale (the sheet's
// own units), less the repeated head rows; the scale of a one-page-wide layout is worked out
// from the width of columns 1..lastColumn.
double PageRowSpace(Worksheet& sheet, const PrintLayout& layout, int lastColumn);

}  // namespace corvane
