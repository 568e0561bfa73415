// The grid every writer lays its sheet out on: columns named by their letters, header cells
// with their widths, rectangles of cells and their frames, and one value into one cell.
#pragma once

#include <string_view>

#include "sheets/model/range.h"
#include "sheets/model/worksheet.h"

namespace corvane {

// Column number of column letters, at compile time ("AG" is 33).
constexpr int Col(std::string_view letters) {
  int column = 0;
  for (char c : letters) column = column * 26 + (c - 'A' + 1);
  return column;
}

// A header cell: its text (written trimmed of half-width blanks where the sheet says so) and
// its column width.
struct ColumnHeader {
  std::string_view text;
  double width;
};

// The rectangle from (row1, column1) to (row2, column2).
Range Block(Worksheet& sheet, int row1, int column1, int row2, int column2);
// `range` becomes CurrentRange and gets HairlineBorders(hairlineMode) and ThinFrame.
void FrameBlock(const Range& range, int hairlineMode);

// A value into one cell (text follows the typed-entry rules).
inline void Put(Worksheet& sheet, int row, int column, std::string_view text) {
  sheet.Cells(row, column).SetValue(text);
}

}  // namespace corvane
