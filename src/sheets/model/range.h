// A range of cells as the sheet writers address it: one or more areas of one worksheet.
// A Range is a small value (no allocation for a single area); every member acts on the
// worksheet at once. Readers (Value(), Font().Size(), ...) look at the first cell.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "xlsx/cell_address.h"

namespace corvane::xlsx {
struct StyleOp;
}

namespace corvane {

class Worksheet;

// A call the spreadsheet would refuse (an address that is none, a value out of its range).
class ExcelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a cell holds, read back.
struct CellContent {
  enum class Kind { Empty, Number, Text, Boolean, Other };
  Kind kind = Kind::Empty;
  double number = 0;
  std::string text;
};

class Range {
 public:
  Range() = default;  // Nothing
  Range(Worksheet& sheet, const xlsx::Area& area);

  bool IsNothing() const { return sheet_ == nullptr; }
  Worksheet& Parent() const;
  size_t AreaCount() const { return sheet_ == nullptr ? 0 : 1 + more_.size(); }
  const xlsx::Area& AreaAt(size_t index) const { return index == 0 ? first_ : more_.at(index - 1); }
  void AddArea(const xlsx::Area& area);
  int Row() const { return first_.row1; }
  int Column() const { return first_.column1; }
  std::string Address() const;  // "A1:B5,C3"

  // Text follows the typed-entry rules (numbers, yyyy/mm/dd dates, hh:mm times, else text).
  void SetValue(std::string_view text) const;
  void SetValue(const char* text) const { SetValue(std::string_view(text)); }
  void SetValue(const std::string& text) const { SetValue(std::string_view(text)); }
  void SetValue(double number) const;
  template <typename Integer>
    requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>)
  void SetValue(Integer number) const {
    SetValue(static_cast<double>(number));
  }
  void SetValue(bool value) const;
  CellContent Value() const;

  void Clear() const;
  void ClearContents() const;
  void Select() const;

  class FontFormat Font() const;
  class InteriorFormat Interior() const;
  class BorderFormat Borders(int index) const;

  void SetHorizontalAlignment(int alignment) const;
  int HorizontalAlignment() const;
  void SetVerticalAlignment(int alignment) const;
  int VerticalAlignment() const;
  // xlVertical (stacked), xlHorizontal, xlUpward, xlDownward or degrees -90..90.
  void SetOrientation(int orientation) const;
  int Orientation() const;
  void SetNumberFormatLocal(std::string_view code) const;
  std::string NumberFormatLocal() const;
  // Characters of the default font's digits; applies to the whole columns of the range.
  void SetColumnWidth(double characters) const;
  double ColumnWidth() const;
  // Points; applies to the whole rows of the range.
  void SetRowHeight(double points) const;
  double RowHeight() const;
  void SetMergeCells(bool merge) const;
  bool MergeCells() const;
  void SetWrapText(bool wrap) const;
  bool WrapText() const;

 private:
  friend class FontFormat;
  friend class InteriorFormat;
  friend class BorderFormat;
  template <typename Function>
  void ForEachArea(Function&& function) const;
  void ApplyOp(const xlsx::StyleOp& op) const;
  uint32_t FirstStyle() const;

  Worksheet* sheet_ = nullptr;
  xlsx::Area first_{};
  std::vector<xlsx::Area> more_;
};

class FontFormat {
 public:
  explicit FontFormat(const Range& range);
  void SetSize(double points);
  double Size() const;
  // A palette index (1-56), or xlColorIndexAutomatic.
  void SetColorIndex(int colorIndex);
  int ColorIndex() const;
  void SetName(std::string_view name);
  std::string Name() const;

 private:
  Range range_;
};

class InteriorFormat {
 public:
  explicit InteriorFormat(const Range& range);
  // A palette index (1-56), or xlColorIndexNone / xlColorIndexAutomatic for no fill.
  void SetColorIndex(int colorIndex);
  int ColorIndex() const;  // xlColorIndexNone when there is no fill

 private:
  Range range_;
};

class BorderFormat {
 public:
  BorderFormat(const Range& range, int index);
  // xlHairline, xlThin, xlMedium or xlThick.
  void SetWeight(int weight);
  int Weight() const;  // 0 when there is no line

 private:
  Range range_;
  int index_;
};

inline FontFormat Range::Font() const { return FontFormat(*this); }
inline InteriorFormat Range::Interior() const { return InteriorFormat(*this); }
inline BorderFormat Range::Borders(int index) const { return BorderFormat(*this, index); }

}  // namespace corvane
