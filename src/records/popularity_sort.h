// The one sort of the program: an in-place selection sort. Its order of equal keys is part of
// what every sheet shows (rankings, file lists, tables), so every caller sorts through here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvane {

// A value as the sort sees it: empty, a number or a text.
using SortValue = std::variant<std::monostate, double, std::string>;

// Negative, zero or positive as a is smaller than, equal to or greater than b. Numbers by
// value; texts by character codes from the first character (a prefix is smaller); a number is
// smaller than any text; empty counts as 0 against a number and as "" against a text.
int CompareSortValues(const SortValue& a, const SortValue& b);

// The number a display text begins with (leading blanks skipped, 0 when there is none):
// " 2.3" is 2.3, " ﾄﾘｹｼ" and "" are 0. Independent of the process locale.
double LeadingValue(std::string_view text);

// A number in its shortest text form: 2.3, 15, 9999.
std::string ShortNumberText(double value);

// A two-dimensional table addressed (column, row), both from 1, as the sort's callers fill it.
class SortTable {
 public:
  SortTable(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  SortValue& operator()(int column, int row) { return cells_[Offset(column, row)]; }
  const SortValue& operator()(int column, int row) const { return cells_[Offset(column, row)]; }

  // Exchanges columns 1 to `columns` of two rows.
  void SwapRows(int a, int b, int columns);

 private:
  std::size_t Offset(int column, int row) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column - 1);
  }
  int columns_;
  int rows_;
  std::vector<SortValue> cells_;
};

// The sort members. Stateless; an instance exists only so that callers read as the rest of
// the program (create, call, release).
class Sort {
 public:
  // Rows 1 to n ascending on column `key`; whole rows (columns 1 to `columns`) move.
  // n <= 0 changes nothing; n, key and columns are clipped to the table.
  void Sort_Min(SortTable& table, std::int16_t n, std::int16_t key, std::int16_t columns) const;

  // Elements 1 to n (list[0] to list[n - 1]) ascending / descending.
  void Sort_Min_Single(std::vector<SortValue>& list, std::int32_t n) const;
  void Sort_Max_Single(std::vector<SortValue>& list, std::int32_t n) const;
  // The same for lists that hold texts only (file names, dates).
  void Sort_Min_Single(std::vector<std::string>& list, std::int32_t n) const;
  void Sort_Max_Single(std::vector<std::string>& list, std::int32_t n) const;
};

}  // namespace corvane
