// The style sheet of a workbook: fonts, fills, borders, number formats and the cell formats
// (xf records) that combine them. Styles already in the file keep their indexes; what an
// export adds is appended, and identical combinations are shared. Cells change format
// through small operations ("font size 10", "left edge thin"); the result of applying an
// operation to a format is remembered, so formatting a large range costs one lookup per cell.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane::xlsx {

struct Color {
  enum class Kind : uint8_t { None, Auto, Indexed, Rgb, Theme };
  Kind kind = Kind::None;
  uint32_t value = 0;  // palette index, ARGB or theme number
  double tint = 0;

  static Color Indexed(int index) { return Color{Kind::Indexed, static_cast<uint32_t>(index), 0}; }
  friend bool operator==(const Color&, const Color&) = default;
};

// The indexed colour Excel writes for "automatic" lines and fills.
inline constexpr int kAutomaticIndexed = 64;

enum class HorizontalAlign : uint8_t {
  None, General, Left, Center, Right, Fill, Justify, CenterContinuous, Distributed
};
enum class VerticalAlign : uint8_t { None, Top, Center, Bottom, Justify, Distributed };
enum class LineStyle : uint8_t {
  None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair, MediumDashed, DashDot,
  MediumDashDot, DashDotDot, MediumDashDotDot, SlantDashDot
};

struct Font {
  std::string name;
  double size = 0;
  Color color;
  bool bold = false, italic = false, strike = false, outline = false, shadow = false;
  bool condense = false, extend = false;
  std::string underline;  // "", "single", "double", ...
  std::string verticalAlign;
  int family = -1;
  int charset = -1;
  std::string scheme;
};

struct Fill {
  std::string pattern;  // "none", "solid", "gray125", ...; empty for a gradient
  Color foreground, background;
  std::string gradientXml;  // a gradient fill as the file had it
};

struct BorderEdge {
  LineStyle style = LineStyle::None;
  Color color;
  friend bool operator==(const BorderEdge&, const BorderEdge&) = default;
};

enum class Edge : uint8_t { Left, Right, Top, Bottom };

struct Border {
  BorderEdge left, right, top, bottom, diagonal, vertical, horizontal;
  bool diagonalUp = false, diagonalDown = false;
  int8_t outline = -1;  // -1: not written

  BorderEdge& At(Edge edge);
  const BorderEdge& At(Edge edge) const;
};

struct Alignment {
  HorizontalAlign horizontal = HorizontalAlign::None;
  VerticalAlign vertical = VerticalAlign::None;
  int textRotation = 0;  // 0-180, 255 for vertical (stacked) text
  bool wrapText = false;
  int indent = 0;
  bool shrinkToFit = false;
  int readingOrder = 0;
  int relativeIndent = 0;
  bool justifyLastLine = false;

  bool Empty() const;
};

// One cell format (an xf record of cellXfs).
struct CellFormat {
  int numberFormat = 0;
  int font = 0;
  int fill = 0;
  int border = 0;
  int styleXf = 0;  // -1: not written
  Alignment alignment;
  int8_t locked = -1, hidden = -1;  // protection; -1: not written
  bool quotePrefix = false, pivotButton = false;
  // applyNumberFormat, applyFont, applyFill, applyBorder, applyAlignment, applyProtection;
  // -1: not written.
  int8_t apply[6] = {-1, -1, -1, -1, -1, -1};
};

// A change of one aspect of a cell format.
struct StyleOp {
  enum class Kind : uint8_t {
    FontSize, FontColor, FontName, FillColor, Horizontal, Vertical, Rotation, NumberFormat,
    WrapText, BorderLine
  };
  Kind kind = Kind::FontSize;
  int value = 0;      // indexed colour (-1 automatic / none), enum value, format id, flag
  double number = 0;  // font size
  std::string text;   // font name
  // BorderLine: value = edge * 256 + line style.
  static StyleOp Border(Edge edge, LineStyle line) {
    return StyleOp{Kind::BorderLine, static_cast<int>(edge) * 256 + static_cast<int>(line), 0, {}};
  }
};

class StyleSheet {
 public:
  // The style sheet of a new workbook: ＭＳ Ｐゴシック 11 and the Japanese default format.
  StyleSheet();
  // Reads a workbook's styles part; throws Error naming `file` when it is damaged.
  void Load(const std::string& xml, const std::filesystem::path& file, const std::string& part);
  // The whole part; only what was added is new, earlier records keep their text and index.
  std::string ToXml();
  bool modified() const { return modified_; }

  size_t FormatCount() const { return formats_.size(); }
  const CellFormat& Format(uint32_t xf) const;
  const Font& FontOf(uint32_t xf) const;
  const Fill& FillOf(uint32_t xf) const;
  const Border& BorderOf(uint32_t xf) const;
  // Format code of a number format id ("0.0", "yyyy/m/d" for 14, "General" for 0).
  std::string NumberFormatCode(int id) const;
  // True when the format of xf shows numbers as dates or times.
  bool ShowsDate(uint32_t xf) const;
  // Id for a format code: built-in where one matches, an existing custom one, or a new one.
  int NumberFormatId(std::string_view code);

  uint32_t Intern(const StyleOp& op);
  // The format that results from applying op to xf (remembered).
  uint32_t Apply(uint32_t xf, uint32_t op);

  // Pixels of the widest digit of the default font, for column widths.
  int MaxDigitWidth() const;

 private:
  struct Table {
    std::vector<std::string> keys;  // canonical XML of each record
    std::unordered_map<std::string, int> index;
    size_t inFile = 0;   // records the file already holds
    size_t written = 0;  // records present in document_
  };
  int AddRecord(Table& table, std::string key);
  int InternFont(const Font& font);
  int InternFill(const Fill& fill);
  int InternBorder(const Border& border);
  uint32_t InternFormat(const CellFormat& format);
  std::string FormatMeaning(const CellFormat& format) const;
  uint32_t Compute(uint32_t xf, const StyleOp& op);
  void Parse();

  pugi::xml_document document_;
  std::string prefix_;
  std::vector<Font> fonts_;
  std::vector<Fill> fills_;
  std::vector<Border> borders_;
  std::vector<CellFormat> formats_;
  Table fontTable_, fillTable_, borderTable_, formatTable_;
  std::unordered_map<std::string, uint32_t> formatMeanings_;  // first format of each meaning
  std::map<int, std::string> numberFormats_;  // custom ones, by id
  std::unordered_map<std::string, int> numberFormatIds_;
  std::vector<int> newNumberFormats_;
  size_t numberFormatsWritten_ = 0;
  std::vector<StyleOp> ops_;
  std::unordered_map<std::string, uint32_t> opIndex_;
  std::unordered_map<uint64_t, uint32_t> transitions_;
  bool modified_ = false;
};

// Column widths: Excel's characters of the default font's digit width to the width stored in
// the file, and back.
double FileWidthFromCharacters(double characters, int maxDigitWidth);
double CharactersFromFileWidth(double width, int maxDigitWidth);
// The width stored for a column nobody sized (baseColWidth 8).
double DefaultFileWidth(int maxDigitWidth);

}  // namespace corvane::xlsx
