#include "sheets/shared/sheet_printing.h"

#include <algorithm>
#include <vector>

#include "sheets/model/workbook.h"
#include "xlsx/book.h"

namespace corvane {
namespace {

// A4 in points, and the margins we print with, in inches: the sheets are wide and dense.
constexpr double kPaperLong = 841.9;
constexpr double kPaperShort = 595.3;
constexpr xlsx::PageMargins kMargins{0.25, 0.25, 0.5, 0.5, 0.2, 0.2};

double PaperWidth(const PrintLayout& layout) {
  return (layout.landscape ? kPaperLong : kPaperShort) - 72 * (kMargins.left + kMargins.right);
}

double PaperHeight(const PrintLayout& layout) {
  return (layout.landscape ? kPaperShort : kPaperLong) - 72 * (kMargins.top + kMargins.bottom);
}

// Points a column takes on the screen at 100 %: its width in digits, the digit's pixels and
// the cell padding, at 96 pixels to the inch.
double ColumnPoints(Worksheet& sheet, int column) {
  const int digit = sheet.Parent().Book().styles().MaxDigitWidth();
  return (sheet.Data().ColumnWidth(column) * digit + 5) * 0.75;
}

double RowPoints(Worksheet& sheet, int first, int last) {
  double points = 0;
  for (int row = first; row <= last; ++row) points += sheet.Data().RowHeight(row);
  return points;
}

// The last row and column that hold a value.
xlsx::Area ValueExtent(Worksheet& sheet) {
  xlsx::Area extent{1, 1, 1, 1};
  for (const xlsx::Row& row : sheet.Data().rows()) {
    for (auto cell = row.cells.rbegin(); cell != row.cells.rend(); ++cell) {
      if (cell->type == xlsx::CellType::Blank) continue;
      extent.row2 = std::max(extent.row2, row.index);
      extent.column2 = std::max(extent.column2, static_cast<int>(cell->column));
      break;
    }
  }
  return extent;
}

}  // namespace

void SetPrintLayout(Worksheet& sheet, const PrintLayout& layout) {
  xlsx::PageSetup setup;
  setup.landscape = layout.landscape;
  setup.fitToPage = layout.zoom <= 0;
  setup.scale = layout.zoom > 0 ? layout.zoom : 100;
  setup.fitWidth = 1;
  setup.fitHeight = 0;
  setup.margins = kMargins;
  sheet.Data().SetPageSetup(setup);
  sheet.Parent().Book().SetPrintTitles(
      sheet.SheetIndex(),
      xlsx::PrintTitles{layout.firstTitleRow, layout.lastTitleRow, layout.firstTitleColumn, layout.lastTitleColumn});
}

double PageRowSpace(Worksheet& sheet, const PrintLayout& layout, int lastColumn) {
  double scale = layout.zoom / 100.0;
  if (layout.zoom <= 0) {
    double width = 0;
    for (int column = 1; column <= lastColumn; ++column) width += ColumnPoints(sheet, column);
    scale = width > 0 ? std::min(1.0, PaperWidth(layout) / width) : 1.0;
  }
  // A little to spare: the program that prints may make rows a shade taller than we do.
  double space = 0.95 * PaperHeight(layout) / scale;
  if (layout.firstTitleRow > 0) space -= RowPoints(sheet, layout.firstTitleRow, layout.lastTitleRow);
  return space;
}

void FinishPrinting(Worksheet& sheet, const PrintLayout& layout, std::span<const RowBlock> blocks, int lastColumn) {
  xlsx::Area area = ValueExtent(sheet);
  area.column2 = std::max(area.column2, lastColumn);
  for (const RowBlock& block : blocks) area.row2 = std::max(area.row2, block.last);
  sheet.Parent().Book().SetPrintArea(sheet.SheetIndex(), &area);

  // A block that would cross the end of the page starts the next one, unless it is alone on
  // its page (then the program's own breaks cut it, as they must).
  xlsx::PageBreaks breaks;
  const double space = PageRowSpace(sheet, layout, area.column2);
  double used = 0;
  int next = layout.lastTitleRow + 1;  // the first row not yet placed on a page
  for (const RowBlock& block : blocks) {
    if (block.first < next) continue;
    const double before = RowPoints(sheet, next, block.first - 1);
    const double height = RowPoints(sheet, block.first, block.last);
    if (used > 0 && used + before + height > space) {
      breaks.beforeRows.push_back(block.first);
      used = height;
    } else {
      used += before + height;
    }
    next = block.last + 1;
  }
  sheet.Data().SetPageBreaks(breaks);
}

}  // namespace corvane
