/*
 * A Worksheet refers to its sheet by file index and leaves names and selection to the workbook's
 * book. Its cells come through Workbook::SheetData on first use and the pointer is kept. Address
 * text and row and column numbers are turned into Range objects, and bad input throws ExcelError.
 */
#include "sheets/model/worksheet.h"

#include <algorithm>

#include "sheets/model/workbook.h"
#include "xlsx/book.h"

namespace corvane {
namespace {

xlsx::Area ParseOrThrow(std::string_view text) {
  xlsx::Area area;
  if (!xlsx::ParseArea(text, area)) throw ExcelError("セル番地「" + std::string(text) + "」が正しくありません");
  return area;
}

// Rows and columns are 1-based and must lie within xlsx::kMaxRows and xlsx::kMaxColumns.
void CheckCell(int row, int column) {
  if (row < 1 || row > xlsx::kMaxRows || column < 1 || column > xlsx::kMaxColumns) {
    throw ExcelError("セル (" + std::to_string(row) + ", " + std::to_string(column) + ") はシートの外です");
  }
}

}  // namespace

Worksheet::Worksheet(Workbook& workbook, int sheetIndex) : workbook_(workbook), sheetIndex_(sheetIndex) {}

const std::string& Worksheet::Name() const { return workbook_.Book().SheetName(sheetIndex_); }

// The book reports a refused name as std::invalid_argument, which is passed on as ExcelError with
// the same text.
void Worksheet::SetName(std::string_view name) {
  try {
    workbook_.Book().RenameSheet(sheetIndex_, name);
  } catch (const std::invalid_argument& error) {
    throw ExcelError(error.what());
  }
}

int Worksheet::Index() const {
  const std::vector<int> indexes = workbook_.WorksheetIndexes();
  const auto found = std::find(indexes.begin(), indexes.end(), sheetIndex_);
  return static_cast<int>(found - indexes.begin()) + 1;
}

void Worksheet::Select() { workbook_.Book().SetActiveSheet(sheetIndex_); }

xlsx::Sheet& Worksheet::Data() {
  // In a damaged workbook this is the shared scratch sheet.
  if (data_ == nullptr) data_ = &workbook_.SheetData(sheetIndex_);
  return *data_;
}

void Worksheet::ClearAll() {
  // A sheet not read yet is fetched already cleared, so its cells are never read. A sheet already
  // read is cleared in memory.
  if (data_ == nullptr) data_ = &workbook_.SheetData(sheetIndex_, true);
  else data_->Clear(xlsx::SheetArea());
}

corvane::Range Worksheet::Range(std::string_view address) {
  corvane::Range range;
  size_t start = 0;
  while (true) {
    const size_t comma = address.find(',', start);
    // substr with npos takes the rest of the text. An empty piece, as after a trailing comma,
    // fails in ParseOrThrow.
    const xlsx::Area area = ParseOrThrow(address.substr(start, comma == std::string_view::npos ? comma : comma - start));
    // The first area creates the range and later areas are added to it. "A3,B3,H1:I5" gives three
    // areas in that order.
    if (range.IsNothing()) range = corvane::Range(*this, area);
    else range.AddArea(area);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return range;
}

corvane::Range Worksheet::Range(const corvane::Range& from, const corvane::Range& to) {
  const xlsx::Area& a = from.AreaAt(0);
  const xlsx::Area& b = to.AreaAt(0);
  // Uses each range's whole first area. B5 and A2:C3 give rows 2 to 5 and columns 1 to 3, that is
  // A2:C5.
  return corvane::Range(*this, xlsx::Area{std::min(a.row1, b.row1), std::min(a.column1, b.column1),
                                          std::max(a.row2, b.row2), std::max(a.column2, b.column2)});
}

corvane::Range Worksheet::Cells(int row, int column) {
  CheckCell(row, column);
  return corvane::Range(*this, xlsx::CellArea(row, column));
}

corvane::Range Worksheet::Cells() { return corvane::Range(*this, xlsx::SheetArea()); }

corvane::Range Worksheet::Rows(std::string_view rows) {
  // A single row "3" becomes "3:3" before parsing.
  const std::string text = rows.find(':') == std::string_view::npos ? std::string(rows) + ":" + std::string(rows)
                                                                    : std::string(rows);
  const xlsx::Area area = ParseOrThrow(text);
  if (!area.AllColumns()) throw ExcelError("行「" + std::string(rows) + "」が正しくありません");
  return corvane::Range(*this, area);
}

corvane::Range Worksheet::Rows(int row) {
  // Column 1 is passed only so that CheckCell tests the row.
  CheckCell(row, 1);
  return corvane::Range(*this, xlsx::Area{row, 1, row, xlsx::kMaxColumns});
}

corvane::Range Worksheet::Columns(std::string_view columns) {
  const xlsx::Area area = ParseOrThrow(columns);
  if (!area.AllRows()) throw ExcelError("列「" + std::string(columns) + "」が正しくありません");
  return corvane::Range(*this, area);
}

corvane::Range Worksheet::Columns(int column) {
  CheckCell(1, column);
  return corvane::Range(*this, xlsx::Area{1, column, xlsx::kMaxRows, column});
}

corvane::Range Worksheet::Columns() { return Cells(); }

}  // namespace corvane
