/*
 * Converts between column numbers and letters, cell names and the A1 text of areas. Column letters
 * come from a table built once on the first call to Names(), so AppendColumnName only copies
 * bytes. ParseArea trims the text, splits it at the colon and reads each side with ParseEnd into
 * an optional row and column. It then decides between a cell area, whole columns and whole rows.
 * AreaName turns an Area back into text by the same three shapes.
 */
#include "xlsx/cell_address.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace corvane::xlsx {
namespace {

// Column names are written for every cell of every sheet: look them up.
struct ColumnNames {
  // Index 0 is unused; each name has at most three letters and the rest of its four bytes stay
  // zero, which is how its length is found later.
  std::array<std::array<char, 4>, kMaxColumns + 1> names{};
  ColumnNames() {
    for (int column = 1; column <= kMaxColumns; ++column) {
      char buffer[4] = {};
      int length = 0;
      // Letters are produced last first in base 26 with no zero digit: column 28 gives 'B' (27 %
      // 26 = 1), then rest = 27 / 26 = 1 gives 'A', and the reverse below makes "AB".
      for (int rest = column; rest > 0; rest = (rest - 1) / 26) {
        buffer[length++] = static_cast<char>('A' + (rest - 1) % 26);
      }
      std::reverse(buffer, buffer + length);
      std::copy(buffer, buffer + 4, names[static_cast<size_t>(column)].begin());
    }
  }
};

const ColumnNames& Names() {
  // A function-local static is built on the first call only, and C++ makes that first construction
  // happen once even when threads race to it.
  static const ColumnNames names;
  return names;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One end of an area: optional "$" + letters, optional "$" + digits.
struct End {
  int row = 0;     // 0: none given
  int column = 0;  // 0: none given
};

bool ParseEnd(std::string_view text, End& end) {
  size_t i = 0;
  // Worked cases: "$B$7" gives column 2 and row 7, "B" a column only, "7" a row only; "7B" fails
  // because the letters must come before the digits.
  if (i < text.size() && text[i] == '$') ++i;
  const size_t lettersStart = i;
  while (i < text.size() && IsLetter(text[i])) ++i;
  if (i > lettersStart) {
    // More than three letters, or letters past the last column, make ColumnNumber return 0, so the
    // end is rejected.
    end.column = ColumnNumber(text.substr(lettersStart, i - lettersStart));
    if (end.column == 0) return false;
  }
  if (i < text.size() && text[i] == '$') ++i;
  const size_t digitsStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  // Anything left over, such as "B7x" or a second "$", rejects the end.
  if (i != text.size()) return false;
  if (i > digitsStart) {
    int row = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + digitsStart, text.data() + i, row);
    // A row too long for an int makes from_chars report out of range and is rejected here, as is
    // row 0.
    if (ec != std::errc() || row < 1 || row > kMaxRows) return false;
    end.row = row;
  }
  // A lone "$" or empty text reads neither part and fails.
  return end.row != 0 || end.column != 0;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

void AppendColumnName(std::string& out, int column) {
  // Columns outside 1 to kMaxColumns are clamped, so 0 writes "A" and 20000 writes "XFD".
  const auto& name = Names().names[static_cast<size_t>(std::clamp(column, 1, kMaxColumns))];
  out.append(name.data(), name[3] != 0 ? 4 : name[2] != 0 ? 3 : name[1] != 0 ? 2 : 1);
}

std::string ColumnName(int column) {
  std::string out;
  AppendColumnName(out, column);
  return out;
}

int ColumnNumber(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return 0;
  int column = 0;
  for (char c : letters) {
    if (!IsLetter(c)) return 0;
    // Clearing bit 0x20 folds an ASCII lowercase letter to uppercase, so "ab" counts like "AB": 1
    // * 26 + 2 = 28.
    column = column * 26 + ((c & ~0x20) - 'A' + 1);
  }
  // "XFE" would be 16385, one past the last column, so it yields 0.
  return column <= kMaxColumns ? column : 0;
}

void AppendCellName(std::string& out, int row, int column) {
  AppendColumnName(out, column);
  // Twelve bytes hold any int, sign included.
  char buffer[12];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, row);
  out.append(buffer, result.ptr);
}

std::string CellName(int row, int column) {
  std::string out;
  AppendCellName(out, row, column);
  return out;
}

bool ParseArea(std::string_view text, Area& area) {
  text = Trim(text);
  const size_t colon = text.find(':');
  End first;
  End second;
  if (!ParseEnd(colon == std::string_view::npos ? text : text.substr(0, colon), first)) return false;
  if (colon == std::string_view::npos) {
    // Without a colon both ends are the same, so "C" becomes the one-column area C:C.
    second = first;
  } else if (!ParseEnd(text.substr(colon + 1), second)) {
    return false;
  }
  const bool firstCell = first.row != 0 && first.column != 0;
  const bool secondCell = second.row != 0 && second.column != 0;
  // Mixing a cell with a column or row, as in "A1:C", is no area.
  if (firstCell != secondCell) return false;
  if (firstCell) {
    // Corners given in either order are normalised: "B5:A1" becomes rows 1 to 5, columns 1 to 2.
    area = Area{std::min(first.row, second.row), std::min(first.column, second.column),
                std::max(first.row, second.row), std::max(first.column, second.column)};
  } else if (first.column != 0 && second.column != 0 && first.row == 0 && second.row == 0) {
    area = Area{1, std::min(first.column, second.column), kMaxRows,
                std::max(first.column, second.column)};
  } else if (first.row != 0 && second.row != 0 && first.column == 0 && second.column == 0) {
    // A lone number is no address ("5"); rows need the colon ("5:5").
    if (colon == std::string_view::npos) return false;
    area = Area{std::min(first.row, second.row), 1, std::max(first.row, second.row), kMaxColumns};
  } else {
    return false;
  }
  return true;
}

std::string AreaName(const Area& area) {
  std::string out;
  // The whole sheet is tested first because it also passes AllRows and would otherwise be written
  // as "A:XFD".
  if (area.WholeSheet()) {
    out = "1:" + std::to_string(kMaxRows);
  } else if (area.AllRows()) {
    AppendColumnName(out, area.column1);
    out += ':';
    AppendColumnName(out, area.column2);
  } else if (area.AllColumns()) {
    out = std::to_string(area.row1) + ":" + std::to_string(area.row2);
  } else {
    AppendCellName(out, area.row1, area.column1);
    if (area.row1 != area.row2 || area.column1 != area.column2) {
      out += ':';
      AppendCellName(out, area.row2, area.column2);
    }
  }
  return out;
}

}  // namespace corvane::xlsx
