// A1-style addresses: column letters, cells, areas ("A1:B5"), whole columns ("C:E") and
// whole rows ("1:2"), with or without "$".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::xlsx {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// A rectangle of cells, 1-based and inclusive. Whole columns run over every row, whole rows
// over every column; the whole sheet is both.
struct Area {
  int row1 = 1;
  int column1 = 1;
  int row2 = 1;
  int column2 = 1;

  bool AllRows() const { return row1 == 1 && row2 == kMaxRows; }      // whole columns
  bool AllColumns() const { return column1 == 1 && column2 == kMaxColumns; }  // whole rows
  bool WholeSheet() const { return AllRows() && AllColumns(); }
  bool Contains(int row, int column) const {
    return row >= row1 && row <= row2 && column >= column1 && column <= column2;
  }
  bool Intersects(const Area& other) const {
    return row1 <= other.row2 && other.row1 <= row2 && column1 <= other.column2 &&
           other.column1 <= column2;
  }
  int64_t CellCount() const {
    return int64_t{row2 - row1 + 1} * int64_t{column2 - column1 + 1};
  }
  friend bool operator==(const Area&, const Area&) = default;
};

inline Area CellArea(int row, int column) { return Area{row, column, row, column}; }
inline Area SheetArea() { return Area{1, 1, kMaxRows, kMaxColumns}; }

// "A" for 1 ... "XFD" for 16384; appends to `out`.
void AppendColumnName(std::string& out, int column);
std::string ColumnName(int column);
// Column letters to a number; 0 when `letters` is not a column name.
int ColumnNumber(std::string_view letters);

// Appends "B7" for row 7, column 2.
void AppendCellName(std::string& out, int row, int column);
std::string CellName(int row, int column);

// One area: "A1", "$A$1", "A1:B5", "C:E", "C", "1:2". False when it is not one.
bool ParseArea(std::string_view text, Area& area);
// The area's A1 text as Excel writes it in a file ("A1", "A1:B5", "C:E", "1:2").
std::string AreaName(const Area& area);

}  // namespace corvane::xlsx
