/*
 * Builds cell rectangles from corner coordinates and frames them through the shared CurrentRange
 * the border helpers act on.
 */
#include "sheets/shared/sheet_grid.h"

#include "sheets/model/sheet_excel.h"

namespace corvane {

Range Block(Worksheet& sheet, int row1, int column1, int row2, int column2) {
  return sheet.Range(sheet.Cells(row1, column1), sheet.Cells(row2, column2));
}

void FrameBlock(const Range& range, int hairlineMode) {
  CurrentRange = range;
  HairlineBorders(hairlineMode);
  ThinFrame();
}

}  // namespace corvane
