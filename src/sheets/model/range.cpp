/*
 * Carries out Range and its font, fill and border views over the xlsx sheet data and the style
 * sheet of the worksheet the range belongs to. Setters walk every area through ForEachArea: value
 * setters write cell by cell, while style setters intern one StyleOp in the workbook's style sheet
 * and apply the resulting id to each area. Readers look only at the top-left cell of the first
 * area and turn its stored style back into the spreadsheet's enumeration values. A Nothing range
 * makes setters return quietly, while readers that need the worksheet throw ExcelError through
 * Parent().
 */
#include "sheets/model/range.h"

#include "sheets/model/excel_constants.h"
#include "sheets/model/palette.h"
#include "sheets/model/workbook.h"
#include "sheets/model/worksheet.h"
#include "xlsx/book.h"
#include "xlsx/sheet.h"
#include "xlsx/styles.h"

namespace corvane {
namespace {

using xlsx::HorizontalAlign;
using xlsx::LineStyle;
using xlsx::StyleOp;
using xlsx::VerticalAlign;

// Writing values cell by cell over whole rows or columns is never meant.
constexpr int64_t kMaxValueCells = 1 << 20;

// Pairs an enumeration value with the integer of the matching file enum, so one table serves both
// directions of the translation.
struct AlignmentName {
  int excel;
  int file;
};

// xlCenterAcrossSelection is stored as CenterContinuous; every other entry keeps its own name.
constexpr AlignmentName kHorizontal[] = {
    {xlGeneral, static_cast<int>(HorizontalAlign::General)},
    {xlLeft, static_cast<int>(HorizontalAlign::Left)},
    {xlCenter, static_cast<int>(HorizontalAlign::Center)},
    {xlRight, static_cast<int>(HorizontalAlign::Right)},
    {xlFill, static_cast<int>(HorizontalAlign::Fill)},
    {xlJustify, static_cast<int>(HorizontalAlign::Justify)},
    {xlCenterAcrossSelection, static_cast<int>(HorizontalAlign::CenterContinuous)},
    {xlDistributed, static_cast<int>(HorizontalAlign::Distributed)},
};

constexpr AlignmentName kVertical[] = {
    {xlTop, static_cast<int>(VerticalAlign::Top)},
    {xlCenter, static_cast<int>(VerticalAlign::Center)},
    {xlBottom, static_cast<int>(VerticalAlign::Bottom)},
    {xlJustify, static_cast<int>(VerticalAlign::Justify)},
    {xlDistributed, static_cast<int>(VerticalAlign::Distributed)},
};

// Linear search from enumeration value to file value; a value missing from the table throws
// ExcelError naming the property, so no style is applied for it.
template <size_t N>
int FileValue(const AlignmentName (&table)[N], int excel, const char* what) {
  for (const AlignmentName& entry : table) {
    if (entry.excel == excel) return entry.file;
  }
  throw ExcelError(std::string(what) + " に " + std::to_string(excel) + " は使えません");
}

// The reverse search, by file value; a stored value the table lacks returns `fallback` instead of
// throwing, so reading never fails on it.
template <size_t N>
int ExcelValue(const AlignmentName (&table)[N], int file, int fallback) {
  for (const AlignmentName& entry : table) {
    if (entry.file == file) return entry.excel;
  }
  return fallback;
}

// Only the four weights the header lists map to a line style; any other weight throws ExcelError
// before BorderFormat::SetWeight touches a cell.
LineStyle LineOfWeight(int weight) {
  switch (weight) {
    case xlHairline: return LineStyle::Hair;
    case xlThin: return LineStyle::Thin;
    case xlMedium: return LineStyle::Medium;
    case xlThick: return LineStyle::Thick;
    default: throw ExcelError("罫線の太さ " + std::to_string(weight) + " は使えません");
  }
}

// Folds every stored line style into one of four weights: the medium variants and slant dash-dot
// read as xlMedium, thick and double as xlThick, no line as 0, and all remaining styles as xlThin.
int WeightOfLine(LineStyle line) {
  switch (line) {
    case LineStyle::None: return 0;
    case LineStyle::Hair: return xlHairline;
    case LineStyle::Medium:
    case LineStyle::MediumDashed:
    case LineStyle::MediumDashDot:
    case LineStyle::MediumDashDotDot:
    case LineStyle::SlantDashDot: return xlMedium;
    case LineStyle::Thick:
    case LineStyle::Double: return xlThick;
    default: return xlThin;
  }
}

// Palette index of a stored colour; `none` when it is not an indexed palette colour.
int ColorIndexOf(const xlsx::Color& color, int none) {
  // Only indexed colours can name a palette entry; any other colour kind yields `none`.
  if (color.kind != xlsx::Color::Kind::Indexed) return none;
  // Indexed 10 gives palette 3; indexed 2 also gives 3, since 0 to 7 repeat the first eight;
  // values above 63 give 0 and so `none`.
  const int index = PaletteIndexOf(static_cast<int>(color.value));
  return index != 0 ? index : none;
}

// Reaches the workbook's style sheet through Parent(), so it throws ExcelError for a Nothing
// range.
xlsx::StyleSheet& StylesOf(const Range& range) { return range.Parent().Parent().Book().styles(); }

}  // namespace

// Starts with the single area in first_; more_ stays empty until AddArea.
Range::Range(Worksheet& sheet, const xlsx::Area& area) : sheet_(&sheet), first_(area) {}

Worksheet& Range::Parent() const {
  if (sheet_ == nullptr) throw ExcelError("範囲がありません (Nothing)");
  return *sheet_;
}

// Appends without checking for overlap or duplicates, so a repeated area is visited twice by every
// setter.
void Range::AddArea(const xlsx::Area& area) { more_.push_back(area); }

// Joins each area's name with commas, first area first; a Nothing range has no areas and gives an
// empty string.
std::string Range::Address() const {
  std::string text;
  for (size_t i = 0; i < AreaCount(); ++i) {
    if (i > 0) text += ',';
    text += xlsx::AreaName(AreaAt(i));
  }
  return text;
}

// Visits first_ and then more_ in the order AddArea received them; nothing is visited for a
// Nothing range.
template <typename Function>
void Range::ForEachArea(Function&& function) const {
  if (sheet_ == nullptr) return;
  function(first_);
  for (const xlsx::Area& area : more_) function(area);
}

// Interns the op once before the loop, so every area gets the same style id; the early return
// keeps StylesOf from throwing for a Nothing range.
void Range::ApplyOp(const StyleOp& op) const {
  if (sheet_ == nullptr) return;
  xlsx::Sheet& data = sheet_->Data();
  const uint32_t id = StylesOf(*this).Intern(op);
  ForEachArea([&](const xlsx::Area& area) { data.ApplyStyle(area, id); });
}

// Style id of the top-left cell of the first area; every format reader goes through it, so they
// all throw for a Nothing range.
uint32_t Range::FirstStyle() const { return Parent().Data().StyleAt(first_.row1, first_.column1); }

// ---- values --------------------------------------------------------------------------------

namespace {

template <typename Set>
void EachCell(const xlsx::Area& area, Set&& set) {
  // The size check runs per area before that area's first cell is written, so an oversized area
  // writes nothing, though areas visited before it keep their new values.
  if (area.CellCount() > kMaxValueCells) {
    throw ExcelError("範囲 " + xlsx::AreaName(area) + " は値を書くには大きすぎます");
  }
  for (int row = area.row1; row <= area.row2; ++row) {
    for (int column = area.column1; column <= area.column2; ++column) set(row, column);
  }
}

}  // namespace

// Hands the same text to SetText for every cell of every area.
void Range::SetValue(std::string_view text) const {
  if (sheet_ == nullptr) return;
  xlsx::Sheet& data = sheet_->Data();
  ForEachArea([&](const xlsx::Area& area) {
    EachCell(area, [&](int row, int column) { data.SetText(row, column, text); });
  });
}

void Range::SetValue(double number) const {
  if (sheet_ == nullptr) return;
  xlsx::Sheet& data = sheet_->Data();
  ForEachArea([&](const xlsx::Area& area) {
    EachCell(area, [&](int row, int column) { data.SetNumber(row, column, number); });
  });
}

void Range::SetValue(bool value) const {
  if (sheet_ == nullptr) return;
  xlsx::Sheet& data = sheet_->Data();
  ForEachArea([&](const xlsx::Area& area) {
    EachCell(area, [&](int row, int column) { data.SetBoolean(row, column, value); });
  });
}

// Reads only the top-left cell of the first area; a Nothing range or a blank cell returns
// Kind::Empty.
CellContent Range::Value() const {
  CellContent content;
  if (sheet_ == nullptr) return content;
  const xlsx::CellValue value = sheet_->Data().ValueAt(first_.row1, first_.column1);
  switch (value.type) {
    case xlsx::CellType::Blank: break;
    case xlsx::CellType::Number:
      content.kind = CellContent::Kind::Number;
      content.number = value.number;
      break;
    case xlsx::CellType::SharedString:
      content.kind = CellContent::Kind::Text;
      content.text = std::string(value.text);
      break;
    // A boolean cell is reported through `number`, not through a separate field.
    case xlsx::CellType::Boolean:
      content.kind = CellContent::Kind::Boolean;
      content.number = value.number;
      break;
    // A raw cell is reported as Other with no number or text.
    case xlsx::CellType::Raw: content.kind = CellContent::Kind::Other; break;
  }
  return content;
}

void Range::Clear() const {
  if (sheet_ == nullptr) return;
  // A single area covering the whole sheet goes to the worksheet's ClearAll; several areas, even
  // if one is the whole sheet, are cleared one by one.
  if (more_.empty() && first_.WholeSheet()) return sheet_->ClearAll();
  xlsx::Sheet& data = sheet_->Data();
  ForEachArea([&](const xlsx::Area& area) { data.Clear(area); });
}

void Range::ClearContents() const {
  if (sheet_ == nullptr) return;
  xlsx::Sheet& data = sheet_->Data();
  ForEachArea([&](const xlsx::Area& area) { data.ClearContents(area); });
}

void Range::Select() const {
  if (sheet_ == nullptr) return;
  // The worksheet is selected before the cell selection is set, and the selection lists first_
  // ahead of the added areas, in their order.
  sheet_->Select();
  std::vector<xlsx::Area> areas{first_};
  areas.insert(areas.end(), more_.begin(), more_.end());
  sheet_->Data().Select(areas);
}

// ---- formats -------------------------------------------------------------------------------

void Range::SetHorizontalAlignment(int alignment) const {
  ApplyOp(StyleOp{StyleOp::Kind::Horizontal, FileValue(kHorizontal, alignment, "HorizontalAlignment"), 0, {}});
}

int Range::HorizontalAlignment() const {
  // Reads the first cell's horizontal alignment and maps it back, giving xlGeneral for a stored
  // value the table lacks.
  const int file = static_cast<int>(StylesOf(*this).Format(FirstStyle()).alignment.horizontal);
  return ExcelValue(kHorizontal, file, xlGeneral);
}

void Range::SetVerticalAlignment(int alignment) const {
  ApplyOp(StyleOp{StyleOp::Kind::Vertical, FileValue(kVertical, alignment, "VerticalAlignment"), 0, {}});
}

int Range::VerticalAlignment() const {
  const int file = static_cast<int>(StylesOf(*this).Format(FirstStyle()).alignment.vertical);
  return ExcelValue(kVertical, file, xlBottom);
}

void Range::SetOrientation(int orientation) const {
  int rotation = 0;
  switch (orientation) {
    case xlVertical: rotation = 255; break;  // stacked text
    case xlHorizontal: rotation = 0; break;
    case xlUpward: rotation = 90; break;
    case xlDownward: rotation = 180; break;
    default:
      if (orientation < -90 || orientation > 90) {
        throw ExcelError("Orientation に " + std::to_string(orientation) + " は使えません");
      }
      // A positive angle is stored as it is, and a negative one as 90 minus it, e.g. -45 becomes
      // 135.
      rotation = orientation >= 0 ? orientation : 90 - orientation;
  }
  ApplyOp(StyleOp{StyleOp::Kind::Rotation, rotation, 0, {}});
}

int Range::Orientation() const {
  const int rotation = StylesOf(*this).Format(FirstStyle()).alignment.textRotation;
  if (rotation == 255) return xlVertical;
  if (rotation == 0) return xlHorizontal;
  if (rotation == 90) return xlUpward;
  if (rotation == 180) return xlDownward;
  // Reverses the stored form: 135 gives 90 - 135 = -45; the four fixed rotations are checked first
  // and return their names.
  return rotation <= 90 ? rotation : 90 - rotation;
}

void Range::SetNumberFormatLocal(std::string_view code) const {
  // Needed here because NumberFormatId is reached through StylesOf before ApplyOp's own check, and
  // StylesOf would throw for a Nothing range.
  if (sheet_ == nullptr) return;
  ApplyOp(StyleOp{StyleOp::Kind::NumberFormat, StylesOf(*this).NumberFormatId(code), 0, {}});
}

std::string Range::NumberFormatLocal() const {
  const int id = StylesOf(*this).Format(FirstStyle()).numberFormat;
  // Format id 0 has no stored code and reads as the general format's local name.
  return id == 0 ? "G/標準" : StylesOf(*this).NumberFormatCode(id);
}

void Range::SetColumnWidth(double characters) const {
  // The range check comes before the Nothing check, so an out-of-range width throws even for a
  // Nothing range.
  if (characters < 0 || characters > 255) {
    throw ExcelError("ColumnWidth に " + std::to_string(characters) + " は使えません");
  }
  if (sheet_ == nullptr) return;
  xlsx::Sheet& data = sheet_->Data();
  // Sets columns column1..column2 of each area, whatever rows the area spans.
  ForEachArea([&](const xlsx::Area& area) { data.SetColumnWidth(area.column1, area.column2, characters); });
}

// Only the first area's first column is read.
double Range::ColumnWidth() const { return Parent().Data().ColumnWidth(first_.column1); }

void Range::SetRowHeight(double points) const {
  // Accepts 0 to 409 points and, like SetColumnWidth, throws before looking at the range.
  if (points < 0 || points > 409) {
    throw ExcelError("RowHeight に " + std::to_string(points) + " は使えません");
  }
  if (sheet_ == nullptr) return;
  xlsx::Sheet& data = sheet_->Data();
  ForEachArea([&](const xlsx::Area& area) { data.SetRowHeight(area, points); });
}

double Range::RowHeight() const { return Parent().Data().RowHeight(first_.row1); }

void Range::SetMergeCells(bool merge) const {
  if (sheet_ == nullptr) return;
  xlsx::Sheet& data = sheet_->Data();
  ForEachArea([&](const xlsx::Area& area) {
    if (merge) data.Merge(area);
    else data.Unmerge(area);
  });
}

// True when the top-left cell lies inside any merged area, not only when the first area itself is
// merged.
bool Range::MergeCells() const { return Parent().Data().MergedAreaAt(first_.row1, first_.column1) != nullptr; }

void Range::SetWrapText(bool wrap) const { ApplyOp(StyleOp{StyleOp::Kind::WrapText, wrap ? 1 : 0, 0, {}}); }

bool Range::WrapText() const { return StylesOf(*this).Format(FirstStyle()).alignment.wrapText; }

// ---- fonts, fills, borders -----------------------------------------------------------------

FontFormat::FontFormat(const Range& range) : range_(range) {}

void FontFormat::SetSize(double points) {
  // The size goes in the op's floating-point slot; the integer slot stays 0.
  if (points < 1 || points > 409) throw ExcelError("Font.Size に " + std::to_string(points) + " は使えません");
  range_.ApplyOp(StyleOp{StyleOp::Kind::FontSize, 0, points, {}});
}

double FontFormat::Size() const { return StylesOf(range_).FontOf(range_.FirstStyle()).size; }

void FontFormat::SetColorIndex(int colorIndex) {
  // Indexes outside the palette change nothing: a bracket colour of a damaged record must
  // not stop the sheet.
  if (colorIndex == xlColorIndexAutomatic || colorIndex == xlColorIndexNone) {
    // Automatic and none both pass -1 rather than an indexed colour.
    range_.ApplyOp(StyleOp{StyleOp::Kind::FontColor, -1, 0, {}});
  } else if (IsPaletteIndex(colorIndex)) {
    // Palette 3 is stored as indexed 10; an index outside 1-56 falls through and changes nothing.
    range_.ApplyOp(StyleOp{StyleOp::Kind::FontColor, IndexedColour(colorIndex), 0, {}});
  }
}

int FontFormat::ColorIndex() const {
  // A font colour that is not an indexed palette colour reads as xlColorIndexAutomatic.
  return ColorIndexOf(StylesOf(range_).FontOf(range_.FirstStyle()).color, xlColorIndexAutomatic);
}

void FontFormat::SetName(std::string_view name) {
  // An empty name throws rather than being applied.
  if (name.empty()) throw ExcelError("Font.Name が空です");
  range_.ApplyOp(StyleOp{StyleOp::Kind::FontName, 0, 0, std::string(name)});
}

std::string FontFormat::Name() const { return StylesOf(range_).FontOf(range_.FirstStyle()).name; }

InteriorFormat::InteriorFormat(const Range& range) : range_(range) {}

void InteriorFormat::SetColorIndex(int colorIndex) {
  if (colorIndex == xlColorIndexAutomatic || colorIndex == xlColorIndexNone) {
    // Same mapping as the font colour: -1 for automatic or none, IndexedColour for a palette
    // entry, nothing for other values.
    range_.ApplyOp(StyleOp{StyleOp::Kind::FillColor, -1, 0, {}});
  } else if (IsPaletteIndex(colorIndex)) {
    range_.ApplyOp(StyleOp{StyleOp::Kind::FillColor, IndexedColour(colorIndex), 0, {}});
  }
}

int InteriorFormat::ColorIndex() const {
  const xlsx::Fill& fill = StylesOf(range_).FillOf(range_.FirstStyle());
  // Only a solid pattern counts as a fill colour; any other pattern reads as xlColorIndexNone even
  // when a foreground colour is stored.
  if (fill.pattern != "solid") return xlColorIndexNone;
  return ColorIndexOf(fill.foreground, xlColorIndexNone);
}

BorderFormat::BorderFormat(const Range& range, int index) : range_(range), index_(index) {}

void BorderFormat::SetWeight(int weight) {
  // The border index and the weight are both checked before the Nothing test, so a bad argument
  // throws even on a Nothing range.
  if (index_ < xlEdgeLeft || index_ > xlInsideHorizontal) {
    throw ExcelError("Borders(" + std::to_string(index_) + ") は使えません");
  }
  const LineStyle line = LineOfWeight(weight);
  if (range_.IsNothing()) return;
  xlsx::Sheet& data = range_.Parent().Data();
  // Passes the border index as it is to ApplyBorder for each area; which cells receive the line is
  // decided by the sheet data.
  range_.ForEachArea([&](const xlsx::Area& area) { data.ApplyBorder(area, index_, line); });
}

int BorderFormat::Weight() const {
  // Only the first area is examined; a Nothing range throws at Parent() on the next line.
  const xlsx::Area& area = range_.AreaAt(0);
  xlsx::Sheet& data = range_.Parent().Data();
  const xlsx::StyleSheet& styles = StylesOf(range_);
  auto edge = [&](int row, int column, xlsx::Edge which) {
    return WeightOfLine(styles.BorderOf(data.StyleAt(row, column)).At(which).style);
  };
  // Each edge is read from one corner cell: left and top from the top-left cell, bottom from the
  // bottom-left, right from the top-right.
  switch (index_) {
    case xlEdgeLeft: return edge(area.row1, area.column1, xlsx::Edge::Left);
    case xlEdgeTop: return edge(area.row1, area.column1, xlsx::Edge::Top);
    case xlEdgeBottom: return edge(area.row2, area.column1, xlsx::Edge::Bottom);
    case xlEdgeRight: return edge(area.row1, area.column2, xlsx::Edge::Right);
    case xlInsideVertical:
      // Inside lines are read as the right or bottom edge of the top-left cell, and are 0 for an
      // area only one column or row wide.
      return area.column2 > area.column1 ? edge(area.row1, area.column1, xlsx::Edge::Right) : 0;
    case xlInsideHorizontal:
      return area.row2 > area.row1 ? edge(area.row1, area.column1, xlsx::Edge::Bottom) : 0;
    default: return 0;
  }
}

}  // namespace corvane
