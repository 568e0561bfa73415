/*
 * Keeps the workbook's style sheet as a parsed tree plus lists of fonts, fills, borders and cell
 * formats. Each list has a table that maps a record's regenerated XML to the first index holding
 * it, so equal records share one index. Callers turn a style change into an op id with Intern and
 * apply it to a cell format index with Apply. Apply caches each (format, op) result and interns
 * whatever new font, fill, border and format the change needs. New records and number formats are
 * only appended, and ToXml adds to the tree just those not yet written before printing it; Load
 * drops the op and transition caches, since their indices refer to the previous sheet.
 */
#include "xlsx/styles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "xlsx/error.h"
#include "xlsx/xml_text.h"

namespace corvane::xlsx {
namespace {

// Index 0, the empty name, stands for no alignment; each enum's value is its name's index here, as
// EnumFromName and FormatXml rely on.
constexpr std::string_view kHorizontalNames[] = {"",        "general", "left",
                                                 "center",  "right",   "fill",
                                                 "justify", "centerContinuous", "distributed"};
constexpr std::string_view kVerticalNames[] = {"", "top", "center", "bottom", "justify",
                                               "distributed"};
// Same scheme for line styles: LineStyle None is 0, so "thin" is 1, "medium" 2 and so on, and
// AppendEdge indexes this table by the style's value.
constexpr std::string_view kLineNames[] = {
    "",           "thin",    "medium",        "dashed",     "dotted",
    "thick",      "double",  "hair",          "mediumDashed", "dashDot",
    "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"};
// The order matches CellFormat::apply, where Compute sets index 0 for the number format, 1 font, 2
// fill, 3 border and 4 alignment.
constexpr std::string_view kApplyNames[] = {"applyNumberFormat", "applyFont",      "applyFill",
                                            "applyBorder",       "applyAlignment", "applyProtection"};

// Built-in number formats as a Japanese spreadsheet shows them; codes a caller may give.
struct BuiltInFormat {
  int id;
  std::string_view code;
};
// Id 0 has two codes: NumberFormatCode(0) returns "General", the first match, while NumberFormatId
// maps either code to 0.
constexpr BuiltInFormat kBuiltInFormats[] = {
    {0, "General"},   {0, "G/標準"},       {1, "0"},         {2, "0.00"},
    {3, "#,##0"},     {4, "#,##0.00"},     {9, "0%"},        {10, "0.00%"},
    {11, "0.00E+00"}, {12, "# ?/?"},       {13, "# ?\?/??"},  {14, "yyyy/m/d"},
    {20, "h:mm"},     {21, "h:mm:ss"},     {22, "yyyy/m/d h:mm"}, {45, "mm:ss"},
    {46, "[h]:mm:ss"}, {47, "mm:ss.0"},    {48, "##0.0E+0"}, {49, "@"},
};

template <typename Enum, size_t N>
Enum EnumFromName(const std::string_view (&names)[N], std::string_view name) {
  // Starts at 1 so the empty name at index 0 is never matched; an absent or unknown name gives 0,
  // the None value.
  for (size_t i = 1; i < N; ++i) {
    if (names[i] == name) return static_cast<Enum>(i);
  }
  return static_cast<Enum>(0);
}

// The fallback covers a missing attribute and, through as_int, one whose value is empty.
int IntAttribute(const pugi::xml_node& node, const char* name, int fallback) {
  const pugi::xml_attribute attribute = node.attribute(name);
  return attribute ? attribute.as_int(fallback) : fallback;
}

// A boolean element such as <b/> or <b val="0"/>.
bool FlagElement(const pugi::xml_node& node) {
  // A flag element without val is on; <b val="0"/> is off.
  const pugi::xml_attribute val = node.attribute("val");
  return !val || val.as_bool(true);
}

// -1 when the attribute is absent, so writers can leave it out again instead of writing a default.
int8_t TriState(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return -1;
  return attribute.as_bool() ? 1 : 0;
}

// One kind is taken, in the order auto, indexed, rgb, theme, and tint is read only when one of
// them is found. rgb is read as hexadecimal, e.g. "FF0000FF" gives 0xFF0000FF; text that does not
// parse leaves the default value.
Color ParseColor(const pugi::xml_node& node) {
  Color color;
  if (!node) return color;
  if (node.attribute("auto").as_bool()) {
    color.kind = Color::Kind::Auto;
  } else if (const auto indexed = node.attribute("indexed")) {
    color.kind = Color::Kind::Indexed;
    color.value = indexed.as_uint();
  } else if (const auto rgb = node.attribute("rgb")) {
    color.kind = Color::Kind::Rgb;
    std::string_view text = rgb.value();
    std::from_chars(text.data(), text.data() + text.size(), color.value, 16);
  } else if (const auto theme = node.attribute("theme")) {
    color.kind = Color::Kind::Theme;
    color.value = theme.as_uint();
  } else {
    return color;
  }
  color.tint = node.attribute("tint").as_double(0);
  return color;
}

void AppendColor(std::string& out, const std::string& prefix, std::string_view element,
                 const Color& color) {
  if (color.kind == Color::Kind::None) return;
  out += '<';
  out += prefix;
  out += element;
  switch (color.kind) {
    case Color::Kind::Auto: out += " auto=\"1\""; break;
    case Color::Kind::Indexed:
      out += " indexed=\"";
      AppendInteger(out, color.value);
      out += '"';
      break;
    case Color::Kind::Rgb: {
      char buffer[9];
      static constexpr char kHex[] = "0123456789ABCDEF";
      // Eight upper-case hex digits, highest nibble first: 0xFF0000FF writes "FF0000FF", so a
      // color read by ParseColor is written back with the same text.
      for (int i = 0; i < 8; ++i) buffer[i] = kHex[(color.value >> (28 - 4 * i)) & 0xF];
      out += " rgb=\"";
      out.append(buffer, 8);
      out += '"';
      break;
    }
    case Color::Kind::Theme:
      out += " theme=\"";
      AppendInteger(out, color.value);
      out += '"';
      break;
    case Color::Kind::None: break;
  }
  if (color.tint != 0) {
    out += " tint=\"";
    AppendNumber(out, color.tint);
    out += '"';
  }
  out += "/>";
}

void OpenTag(std::string& out, const std::string& prefix, std::string_view element) {
  out += '<';
  out += prefix;
  out += element;
}

void CloseTag(std::string& out, const std::string& prefix, std::string_view element) {
  out += "</";
  out += prefix;
  out += element;
  out += '>';
}

void ValueElement(std::string& out, const std::string& prefix, std::string_view element,
                  std::string_view value) {
  OpenTag(out, prefix, element);
  out += " val=\"";
  AppendXmlAttribute(out, value);
  out += "\"/>";
}

// A u without val means single underline; name and rFont both set the name; family and charset
// stay -1 when absent so FontXml leaves them out. A repeated child overwrites the earlier one.
Font ParseFont(const pugi::xml_node& node) {
  Font font;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    const std::string_view name = LocalName(child);
    if (name == "b") font.bold = FlagElement(child);
    else if (name == "i") font.italic = FlagElement(child);
    else if (name == "strike") font.strike = FlagElement(child);
    else if (name == "outline") font.outline = FlagElement(child);
    else if (name == "shadow") font.shadow = FlagElement(child);
    else if (name == "condense") font.condense = FlagElement(child);
    else if (name == "extend") font.extend = FlagElement(child);
    else if (name == "u") font.underline = child.attribute("val") ? child.attribute("val").value() : "single";
    else if (name == "vertAlign") font.verticalAlign = child.attribute("val").value();
    else if (name == "sz") font.size = child.attribute("val").as_double();
    else if (name == "color") font.color = ParseColor(child);
    else if (name == "name" || name == "rFont") font.name = child.attribute("val").value();
    else if (name == "family") font.family = child.attribute("val").as_int(-1);
    else if (name == "charset") font.charset = child.attribute("val").as_int(-1);
    else if (name == "scheme") font.scheme = child.attribute("val").value();
  }
  return font;
}

// Children come out in a fixed order whatever order the file used, so two fonts with equal fields
// give the same text, which is what the font table matches on.
std::string FontXml(const Font& font, const std::string& p) {
  std::string out;
  OpenTag(out, p, "font");
  out += '>';
  auto flag = [&](bool on, std::string_view element) {
    if (on) {
      OpenTag(out, p, element);
      out += "/>";
    }
  };
  flag(font.bold, "b");
  flag(font.italic, "i");
  flag(font.strike, "strike");
  flag(font.condense, "condense");
  flag(font.extend, "extend");
  flag(font.outline, "outline");
  flag(font.shadow, "shadow");
  if (!font.underline.empty()) ValueElement(out, p, "u", font.underline);
  if (!font.verticalAlign.empty()) ValueElement(out, p, "vertAlign", font.verticalAlign);
  if (font.size > 0) ValueElement(out, p, "sz", NumberText(font.size));
  AppendColor(out, p, "color", font.color);
  if (!font.name.empty()) ValueElement(out, p, "name", font.name);
  if (font.family >= 0) ValueElement(out, p, "family", std::to_string(font.family));
  if (font.charset >= 0) ValueElement(out, p, "charset", std::to_string(font.charset));
  if (!font.scheme.empty()) ValueElement(out, p, "scheme", font.scheme);
  CloseTag(out, p, "font");
  return out;
}

// A gradient fill is kept as printed XML and written back as it is; a patternFill without
// patternType, or a fill with neither child, reads as pattern "none".
Fill ParseFill(const pugi::xml_node& node) {
  Fill fill;
  if (const pugi::xml_node pattern = Child(node, "patternFill")) {
    fill.pattern = pattern.attribute("patternType") ? pattern.attribute("patternType").value() : "none";
    fill.foreground = ParseColor(Child(pattern, "fgColor"));
    fill.background = ParseColor(Child(pattern, "bgColor"));
  } else if (const pugi::xml_node gradient = Child(node, "gradientFill")) {
    fill.gradientXml = PrintXml(gradient);
  } else {
    fill.pattern = "none";
  }
  return fill;
}

std::string FillXml(const Fill& fill, const std::string& p) {
  std::string out;
  OpenTag(out, p, "fill");
  out += '>';
  if (!fill.gradientXml.empty()) {
    out += fill.gradientXml;
  } else {
    OpenTag(out, p, "patternFill");
    out += " patternType=\"";
    AppendXmlAttribute(out, fill.pattern);
    out += '"';
    // With neither color set the patternFill closes itself.
    if (fill.foreground.kind == Color::Kind::None && fill.background.kind == Color::Kind::None) {
      out += "/>";
    } else {
      out += '>';
      AppendColor(out, p, "fgColor", fill.foreground);
      AppendColor(out, p, "bgColor", fill.background);
      CloseTag(out, p, "patternFill");
    }
  }
  CloseTag(out, p, "fill");
  return out;
}

BorderEdge ParseEdge(const pugi::xml_node& node) {
  BorderEdge edge;
  if (!node) return edge;
  edge.style = EnumFromName<LineStyle>(kLineNames, node.attribute("style").value());
  edge.color = ParseColor(Child(node, "color"));
  return edge;
}

Border ParseBorder(const pugi::xml_node& node) {
  Border border;
  border.left = ParseEdge(Child(node, "left"));
  // The start and end elements stand in for left and right only when left or right carries no
  // line.
  if (border.left.style == LineStyle::None) border.left = ParseEdge(Child(node, "start"));
  border.right = ParseEdge(Child(node, "right"));
  if (border.right.style == LineStyle::None) border.right = ParseEdge(Child(node, "end"));
  border.top = ParseEdge(Child(node, "top"));
  border.bottom = ParseEdge(Child(node, "bottom"));
  border.diagonal = ParseEdge(Child(node, "diagonal"));
  border.vertical = ParseEdge(Child(node, "vertical"));
  border.horizontal = ParseEdge(Child(node, "horizontal"));
  border.diagonalUp = node.attribute("diagonalUp").as_bool();
  border.diagonalDown = node.attribute("diagonalDown").as_bool();
  border.outline = TriState(node, "outline");
  return border;
}

// With always, an edge without a line is still written as an empty element; BorderXml passes it
// for the five edges every border lists, not for vertical and horizontal.
void AppendEdge(std::string& out, const std::string& p, std::string_view element,
                const BorderEdge& edge, bool always) {
  if (edge.style == LineStyle::None) {
    if (always) {
      OpenTag(out, p, element);
      out += "/>";
    }
    return;
  }
  OpenTag(out, p, element);
  out += " style=\"";
  out += kLineNames[static_cast<size_t>(edge.style)];
  out += '"';
  if (edge.color.kind == Color::Kind::None) {
    out += "/>";
    return;
  }
  out += '>';
  AppendColor(out, p, "color", edge.color);
  CloseTag(out, p, element);
}

std::string BorderXml(const Border& border, const std::string& p) {
  std::string out;
  OpenTag(out, p, "border");
  if (border.diagonalUp) out += " diagonalUp=\"1\"";
  if (border.diagonalDown) out += " diagonalDown=\"1\"";
  // outline keeps its three states: absent stays absent, 0 and 1 are written as read.
  if (border.outline >= 0) out += border.outline ? " outline=\"1\"" : " outline=\"0\"";
  out += '>';
  AppendEdge(out, p, "left", border.left, true);
  AppendEdge(out, p, "right", border.right, true);
  AppendEdge(out, p, "top", border.top, true);
  AppendEdge(out, p, "bottom", border.bottom, true);
  AppendEdge(out, p, "diagonal", border.diagonal, true);
  AppendEdge(out, p, "vertical", border.vertical, false);
  AppendEdge(out, p, "horizontal", border.horizontal, false);
  CloseTag(out, p, "border");
  return out;
}

// Record indices default to 0 when absent, but xfId to -1 so FormatXml leaves it out; only the
// attributes read here and the alignment and protection children are kept.
CellFormat ParseFormat(const pugi::xml_node& node) {
  CellFormat format;
  format.numberFormat = IntAttribute(node, "numFmtId", 0);
  format.font = IntAttribute(node, "fontId", 0);
  format.fill = IntAttribute(node, "fillId", 0);
  format.border = IntAttribute(node, "borderId", 0);
  format.styleXf = IntAttribute(node, "xfId", -1);
  format.quotePrefix = node.attribute("quotePrefix").as_bool();
  format.pivotButton = node.attribute("pivotButton").as_bool();
  for (size_t i = 0; i < 6; ++i) format.apply[i] = TriState(node, kApplyNames[i].data());
  if (const pugi::xml_node alignment = Child(node, "alignment")) {
    Alignment& a = format.alignment;
    a.horizontal = EnumFromName<HorizontalAlign>(kHorizontalNames, alignment.attribute("horizontal").value());
    a.vertical = EnumFromName<VerticalAlign>(kVerticalNames, alignment.attribute("vertical").value());
    a.textRotation = alignment.attribute("textRotation").as_int();
    a.wrapText = alignment.attribute("wrapText").as_bool();
    a.indent = alignment.attribute("indent").as_int();
    a.shrinkToFit = alignment.attribute("shrinkToFit").as_bool();
    a.readingOrder = alignment.attribute("readingOrder").as_int();
    a.relativeIndent = alignment.attribute("relativeIndent").as_int();
    a.justifyLastLine = alignment.attribute("justifyLastLine").as_bool();
  }
  if (const pugi::xml_node protection = Child(node, "protection")) {
    format.locked = TriState(protection, "locked");
    format.hidden = TriState(protection, "hidden");
  }
  return format;
}

void IntAttributeText(std::string& out, std::string_view name, int64_t value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendInteger(out, value);
  out += '"';
}

// Closes itself when alignment is empty and neither protection flag is set; otherwise alignment
// and protection are written as children, in that order.
std::string FormatXml(const CellFormat& format, const std::string& p) {
  std::string out;
  OpenTag(out, p, "xf");
  IntAttributeText(out, "numFmtId", format.numberFormat);
  IntAttributeText(out, "fontId", format.font);
  IntAttributeText(out, "fillId", format.fill);
  IntAttributeText(out, "borderId", format.border);
  if (format.styleXf >= 0) IntAttributeText(out, "xfId", format.styleXf);
  if (format.quotePrefix) out += " quotePrefix=\"1\"";
  if (format.pivotButton) out += " pivotButton=\"1\"";
  for (size_t i = 0; i < 6; ++i) {
    if (format.apply[i] >= 0) IntAttributeText(out, kApplyNames[i], format.apply[i]);
  }
  const Alignment& a = format.alignment;
  const bool protection = format.locked >= 0 || format.hidden >= 0;
  if (a.Empty() && !protection) {
    out += "/>";
    return out;
  }
  out += '>';
  if (!a.Empty()) {
    OpenTag(out, p, "alignment");
    if (a.horizontal != HorizontalAlign::None) {
      out += " horizontal=\"";
      out += kHorizontalNames[static_cast<size_t>(a.horizontal)];
      out += '"';
    }
    if (a.vertical != VerticalAlign::None) {
      out += " vertical=\"";
      out += kVerticalNames[static_cast<size_t>(a.vertical)];
      out += '"';
    }
    if (a.textRotation != 0) IntAttributeText(out, "textRotation", a.textRotation);
    if (a.wrapText) out += " wrapText=\"1\"";
    if (a.indent != 0) IntAttributeText(out, "indent", a.indent);
    if (a.relativeIndent != 0) IntAttributeText(out, "relativeIndent", a.relativeIndent);
    if (a.justifyLastLine) out += " justifyLastLine=\"1\"";
    if (a.shrinkToFit) out += " shrinkToFit=\"1\"";
    if (a.readingOrder != 0) IntAttributeText(out, "readingOrder", a.readingOrder);
    out += "/>";
  }
  if (protection) {
    OpenTag(out, p, "protection");
    if (format.locked >= 0) IntAttributeText(out, "locked", format.locked);
    if (format.hidden >= 0) IntAttributeText(out, "hidden", format.hidden);
    out += "/>";
  }
  CloseTag(out, p, "xf");
  return out;
}

// Japanese fonts have wider digits than Latin ones of the same size.
bool IsJapaneseFont(std::string_view name) {
  // Any byte of 0x80 or above, so any non-ASCII character in UTF-8, counts as Japanese, as does a
  // name holding one of the Latin words listed.
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  for (std::string_view latin : {"Gothic", "Mincho", "Meiryo", "Yu "}) {
    if (name.find(latin) != std::string_view::npos) return true;
  }
  return false;
}

// The new workbook's style sheet: ＭＳ Ｐゴシック 11 with the Japanese default format
// (vertically centred), as a Japanese spreadsheet creates it.
constexpr std::string_view kDefaultStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"ＭＳ Ｐゴシック\"/><family val=\"3\"/>"
    "<charset val=\"128\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\">"
    "<alignment vertical=\"center\"/></xf></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\">"
    "<alignment vertical=\"center\"/></xf></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"標準\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "<dxfs count=\"0\"/>"
    "<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
    "defaultPivotStyle=\"PivotStyleLight16\"/>"
    "</styleSheet>";

// Where each collection goes among the style sheet's children.
constexpr std::string_view kStyleOrder[] = {"numFmts", "fonts",  "fills",  "borders",
                                            "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                            "tableStyles", "colors", "extLst"};

// Names missing from the list rank after every listed one.
int StyleRank(std::string_view name) {
  for (size_t i = 0; i < std::size(kStyleOrder); ++i) {
    if (kStyleOrder[i] == name) return static_cast<int>(i);
  }
  return static_cast<int>(std::size(kStyleOrder));
}

// The collection element, created in its place when the file has none.
pugi::xml_node Collection(pugi::xml_node root, const std::string& prefix, std::string_view name) {
  if (pugi::xml_node found = Child(root, name)) return found;
  // A new collection is inserted before the first child of higher rank, e.g. a new numFmts goes
  // before fonts.
  const int rank = StyleRank(name);
  const std::string full = prefix + std::string(name);
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && StyleRank(LocalName(child)) > rank) {
      return root.insert_child_before(full.c_str(), child);
    }
  }
  return root.append_child(full.c_str());
}

void AppendRecords(pugi::xml_node collection, const std::vector<std::string>& keys, size_t from) {
  std::string fragment;
  // Records from index from onwards are joined and parsed into the collection in one pass;
  // parse_ws_pcdata keeps text nodes that hold only whitespace.
  for (size_t i = from; i < keys.size(); ++i) fragment += keys[i];
  if (!fragment.empty()) {
    collection.append_buffer(fragment.data(), fragment.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                             pugi::encoding_utf8);
  }
}

}  // namespace

BorderEdge& Border::At(Edge edge) {
  // Only the four outer edges are reachable; any other value falls back to left.
  switch (edge) {
    case Edge::Left: return left;
    case Edge::Right: return right;
    case Edge::Top: return top;
    case Edge::Bottom: return bottom;
  }
  return left;
}

// The const overload reuses the other one, which only returns a reference and changes nothing.
const BorderEdge& Border::At(Edge edge) const { return const_cast<Border*>(this)->At(edge); }

bool Alignment::Empty() const {
  return horizontal == HorizontalAlign::None && vertical == VerticalAlign::None &&
         textRotation == 0 && !wrapText && indent == 0 && !shrinkToFit && readingOrder == 0 &&
         relativeIndent == 0 && !justifyLastLine;
}

StyleSheet::StyleSheet() {
  // Parses the built-in default sheet, then marks it modified so that a new workbook writes its
  // styles part.
  const std::string xml(kDefaultStyles);
  ParsePart(document_, xml, {}, "styles");
  Parse();
  modified_ = true;  // a new workbook needs its styles part written
}

void StyleSheet::Load(const std::string& xml, const std::filesystem::path& file, const std::string& part) {
  // Ops and cached transitions go with the old tree, since the format indices they hold belong to
  // it.
  document_.reset();
  ops_.clear();
  opIndex_.clear();
  transitions_.clear();
  ParsePart(document_, xml, file, part);
  modified_ = false;
  Parse();  // marks the sheet modified only when it had to add missing records
}

void StyleSheet::Parse() {
  // Every list and table is rebuilt from the tree, so Parse can run again on a newly loaded
  // document.
  fonts_.clear();
  fills_.clear();
  borders_.clear();
  formats_.clear();
  fontTable_ = fillTable_ = borderTable_ = formatTable_ = Table{};
  formatMeanings_.clear();
  numberFormats_.clear();
  numberFormatIds_.clear();
  newNumberFormats_.clear();
  numberFormatsWritten_ = 0;

  const pugi::xml_node root = document_.document_element();
  prefix_ = PrefixOf(root);
  if (const pugi::xml_node numFmts = Child(root, "numFmts")) {
    for (pugi::xml_node node : numFmts.children()) {
      if (LocalName(node) != "numFmt") continue;
      // A numFmt without a usable id is skipped; when two ids share a code, numberFormatIds_ keeps
      // the first.
      const int id = node.attribute("numFmtId").as_int(-1);
      if (id < 0) continue;
      numberFormats_[id] = node.attribute("formatCode").value();
      numberFormatIds_.emplace(node.attribute("formatCode").value(), id);
    }
  }
  auto each = [&](std::string_view collection, std::string_view item, auto&& add) {
    if (const pugi::xml_node parent = Child(root, collection)) {
      for (pugi::xml_node node : parent.children()) {
        if (node.type() == pugi::node_element && LocalName(node) == item) add(node);
      }
    }
  };
  // Each record's key is pushed even when it equals an earlier one, so a record's position in keys
  // stays its id in the file; only the index map sends duplicates to their first.
  each("fonts", "font", [&](const pugi::xml_node& node) {
    fonts_.push_back(ParseFont(node));
    AddRecord(fontTable_, FontXml(fonts_.back(), prefix_));
  });
  each("fills", "fill", [&](const pugi::xml_node& node) {
    fills_.push_back(ParseFill(node));
    AddRecord(fillTable_, FillXml(fills_.back(), prefix_));
  });
  each("borders", "border", [&](const pugi::xml_node& node) {
    borders_.push_back(ParseBorder(node));
    AddRecord(borderTable_, BorderXml(borders_.back(), prefix_));
  });
  each("cellXfs", "xf", [&](const pugi::xml_node& node) {
    formats_.push_back(ParseFormat(node));
    AddRecord(formatTable_, FormatXml(formats_.back(), prefix_));
  });
  // After the fonts, fills and borders: a format's meaning names their first equal records.
  for (size_t i = 0; i < formats_.size(); ++i)
    formatMeanings_.emplace(FormatMeaning(formats_[i]), static_cast<uint32_t>(i));
  // Everything read so far counts as already in the file and written, so ToXml appends only
  // records interned later.
  for (Table* table : {&fontTable_, &fillTable_, &borderTable_, &formatTable_}) {
    table->inFile = table->written = table->keys.size();
  }
  // A style sheet without the records every cell relies on gets them appended.
  if (fonts_.empty()) InternFont(Font{"ＭＳ Ｐゴシック", 11, {}, false, false, false, false, false, false, false, {}, {}, 3, 128, {}});
  // Adding these through the Intern methods marks the sheet modified, and leaves every list
  // non-empty, which Format, FontOf, FillOf, BorderOf and MaxDigitWidth rely on.
  if (fills_.empty()) {
    InternFill(Fill{"none", {}, {}, {}});
    InternFill(Fill{"gray125", {}, {}, {}});
  }
  if (borders_.empty()) InternBorder(Border{});
  if (formats_.empty()) InternFormat(CellFormat{});
}

int StyleSheet::AddRecord(Table& table, std::string key) {
  const int index = static_cast<int>(table.keys.size());
  // emplace leaves an existing entry alone: if file fonts 0 and 2 print the same, their key maps
  // to 0 while keys holds three entries.
  table.index.emplace(key, index);  // the first of equal records wins
  table.keys.push_back(std::move(key));
  return index;
}

int StyleSheet::InternFont(const Font& font) {
  // The font's printed XML is its identity: an equal font returns the existing index and adds
  // nothing.
  std::string key = FontXml(font, prefix_);
  if (const auto found = fontTable_.index.find(key); found != fontTable_.index.end()) return found->second;
  fonts_.push_back(font);
  modified_ = true;
  return AddRecord(fontTable_, std::move(key));
}

int StyleSheet::InternFill(const Fill& fill) {
  std::string key = FillXml(fill, prefix_);
  if (const auto found = fillTable_.index.find(key); found != fillTable_.index.end()) return found->second;
  fills_.push_back(fill);
  modified_ = true;
  return AddRecord(fillTable_, std::move(key));
}

int StyleSheet::InternBorder(const Border& border) {
  std::string key = BorderXml(border, prefix_);
  if (const auto found = borderTable_.index.find(key); found != borderTable_.index.end()) return found->second;
  borders_.push_back(border);
  modified_ = true;
  return AddRecord(borderTable_, std::move(key));
}

// Two formats that show the same are one record, whatever flags or attribute order another
// program wrote: the apply flags it left out (or wrote as 1) mean the same as ours, number
// formats compare by their code, and fonts, fills and borders by their first equal record.
// Without this every save by another program and re-export would add a copy of every format.
std::string StyleSheet::FormatMeaning(const CellFormat& format) const {
  // Apply flags keep 0 and treat 1 and absent alike as -1; an absent xfId counts as 0; locked
  // absent equals 1 and hidden absent equals 0. Font, fill and border ids map to their first equal
  // record, e.g. fontId 2 equal to font 0 gives the same meaning as fontId 0, and the number
  // format is compared by its code, placed before the '\x1f' separator.
  CellFormat plain = format;
  for (int8_t& flag : plain.apply) flag = flag == 0 ? 0 : -1;
  plain.styleXf = std::max(plain.styleXf, 0);
  plain.locked = plain.locked == 0 ? 0 : -1;
  plain.hidden = plain.hidden == 1 ? 1 : -1;
  auto first = [](const Table& table, int record) {
    // Ids outside the table are kept as they are rather than looked up.
    if (record < 0 || static_cast<size_t>(record) >= table.keys.size()) return record;
    return table.index.find(table.keys[static_cast<size_t>(record)])->second;
  };
  plain.font = first(fontTable_, plain.font);
  plain.fill = first(fillTable_, plain.fill);
  plain.border = first(borderTable_, plain.border);
  plain.numberFormat = 0;
  return NumberFormatCode(format.numberFormat) + '\x1f' + FormatXml(plain, {});
}

uint32_t StyleSheet::InternFormat(const CellFormat& format) {
  // Deduplicated by meaning, but a new record's table key is its own printed XML, so ToXml writes
  // the format exactly as given.
  std::string meaning = FormatMeaning(format);
  if (const auto found = formatMeanings_.find(meaning); found != formatMeanings_.end()) return found->second;
  formats_.push_back(format);
  modified_ = true;
  const uint32_t index = static_cast<uint32_t>(AddRecord(formatTable_, FormatXml(format, prefix_)));
  formatMeanings_.emplace(std::move(meaning), index);
  return index;
}

const CellFormat& StyleSheet::Format(uint32_t xf) const {
  // An index out of range falls back to format 0, which Parse ensures exists.
  return formats_[xf < formats_.size() ? xf : 0];
}

const Font& StyleSheet::FontOf(uint32_t xf) const {
  // Likewise a font index outside the list falls back to record 0.
  const int font = Format(xf).font;
  return fonts_[font >= 0 && static_cast<size_t>(font) < fonts_.size() ? static_cast<size_t>(font) : 0];
}

const Fill& StyleSheet::FillOf(uint32_t xf) const {
  const int fill = Format(xf).fill;
  return fills_[fill >= 0 && static_cast<size_t>(fill) < fills_.size() ? static_cast<size_t>(fill) : 0];
}

const Border& StyleSheet::BorderOf(uint32_t xf) const {
  const int border = Format(xf).border;
  return borders_[border >= 0 && static_cast<size_t>(border) < borders_.size() ? static_cast<size_t>(border) : 0];
}

std::string StyleSheet::NumberFormatCode(int id) const {
  // The file's own numFmt wins over a built-in with the same id, and unknown ids read as
  // "General"; e.g. 14 gives "yyyy/m/d" unless the file defines 14.
  if (const auto found = numberFormats_.find(id); found != numberFormats_.end()) return found->second;
  for (const BuiltInFormat& builtIn : kBuiltInFormats) {
    if (builtIn.id == id) return std::string(builtIn.code);
  }
  return "General";
}

int StyleSheet::NumberFormatId(std::string_view code) {
  // A built-in code always returns its id and never becomes a custom format. A new code takes the
  // next id after the highest known, at least 164 (with 164 and 170 in the file, 171), and is
  // queued in newNumberFormats_ for ToXml.
  for (const BuiltInFormat& builtIn : kBuiltInFormats) {
    if (builtIn.code == code) return builtIn.id;
  }
  const std::string text(code);
  if (const auto found = numberFormatIds_.find(text); found != numberFormatIds_.end()) return found->second;
  int id = 164;  // custom formats start here
  if (!numberFormats_.empty()) id = std::max(id, numberFormats_.rbegin()->first + 1);
  numberFormats_[id] = text;
  numberFormatIds_.emplace(text, id);
  newNumberFormats_.push_back(id);
  modified_ = true;
  return id;
}

uint32_t StyleSheet::Intern(const StyleOp& op) {
  // The key joins kind, value, number and text, so ops with equal fields get one id; ids index
  // ops_.
  std::string key;
  key += static_cast<char>(op.kind);
  key += std::to_string(op.value);
  key += '|';
  key += NumberText(op.number);
  key += '|';
  key += op.text;
  if (const auto found = opIndex_.find(key); found != opIndex_.end()) return found->second;
  const uint32_t id = static_cast<uint32_t>(ops_.size());
  ops_.push_back(op);
  opIndex_.emplace(std::move(key), id);
  return id;
}

uint32_t StyleSheet::Apply(uint32_t xf, uint32_t op) {
  // xf fills the high 32 bits and op the low ones: xf 5 with op 2 is 0x500000002. Each pair is
  // computed once and cached until Load; ops_.at throws for an op id never interned.
  const uint64_t key = (uint64_t{xf} << 32) | op;
  if (const auto found = transitions_.find(key); found != transitions_.end()) return found->second;
  const uint32_t result = Compute(xf, ops_.at(op));
  transitions_.emplace(key, result);
  return result;
}

uint32_t StyleSheet::Compute(uint32_t xf, const StyleOp& op) {
  CellFormat format = Format(xf);
  enum { kNumber, kFont, kFill, kBorder, kAlignment };
  // Marks the changed part as applied in the new format, whatever the old flag said.
  auto applied = [&](int which) { format.apply[which] = 1; };
  switch (op.kind) {
    case StyleOp::Kind::FontSize:
    case StyleOp::Kind::FontColor:
    case StyleOp::Kind::FontName: {
      Font font = FontOf(xf);
      if (op.kind == StyleOp::Kind::FontSize) {
        font.size = op.number;
      } else if (op.kind == StyleOp::Kind::FontName) {
        font.name = op.text;
        font.scheme.clear();  // a named font no longer follows the theme
      } else {
        // A negative value clears the font color; any other is an indexed color.
        font.color = op.value < 0 ? Color{} : Color::Indexed(op.value);
      }
      format.font = InternFont(font);
      applied(kFont);
      break;
    }
    case StyleOp::Kind::FillColor: {
      Fill fill;
      // A negative value removes the fill; any other gives a solid fill of that indexed color over
      // the automatic color.
      if (op.value < 0) {
        fill.pattern = "none";
      } else {
        fill.pattern = "solid";
        fill.foreground = Color::Indexed(op.value);
        fill.background = Color::Indexed(kAutomaticIndexed);
      }
      format.fill = InternFill(fill);
      applied(kFill);
      break;
    }
    case StyleOp::Kind::Horizontal:
      format.alignment.horizontal = static_cast<HorizontalAlign>(op.value);
      applied(kAlignment);
      break;
    case StyleOp::Kind::Vertical:
      format.alignment.vertical = static_cast<VerticalAlign>(op.value);
      applied(kAlignment);
      break;
    case StyleOp::Kind::Rotation:
      format.alignment.textRotation = op.value;
      applied(kAlignment);
      break;
    case StyleOp::Kind::WrapText:
      format.alignment.wrapText = op.value != 0;
      applied(kAlignment);
      break;
    case StyleOp::Kind::NumberFormat:
      format.numberFormat = op.value;
      applied(kNumber);
      break;
    case StyleOp::Kind::BorderLine: {
      Border border = BorderOf(xf);
      // op.value packs the edge times 256 plus the line style: 513 is edge 2 with style 1, "thin"
      // in kLineNames. A line gets the automatic color, no line gets none.
      BorderEdge& edge = border.At(static_cast<Edge>(op.value / 256));
      edge.style = static_cast<LineStyle>(op.value % 256);
      edge.color = edge.style == LineStyle::None ? Color{} : Color::Indexed(kAutomaticIndexed);
      format.border = InternBorder(border);
      applied(kBorder);
      break;
    }
  }
  // A result equal to an existing format returns that format's index through InternFormat.
  return InternFormat(format);
}

int StyleSheet::MaxDigitWidth() const {
  // Measured on the first font, the workbook's default; a size of 0 counts as 11. Japanese fonts
  // give size×8/11 rounded, 8 at size 11; others give 7 up to size 11 and size×7/11 rounded above
  // it, e.g. 9 at size 14.
  const Font& font = fonts_.front();
  const double size = font.size > 0 ? font.size : 11;
  if (IsJapaneseFont(font.name)) return std::max(1, static_cast<int>(std::lround(size * 8 / 11)));
  return size <= 11 ? 7 : static_cast<int>(std::lround(size * 7 / 11));
}

std::string StyleSheet::ToXml() {
  // Only the number formats and records added since the last call are appended, so calling again
  // adds nothing twice. Each touched collection's count is replaced by its total and put first
  // among its attributes; a declaration is added only when the tree has none.
  pugi::xml_node root = document_.document_element();
  if (numberFormatsWritten_ < newNumberFormats_.size()) {
    pugi::xml_node numFmts = Collection(root, prefix_, "numFmts");
    const std::string element = prefix_ + "numFmt";
    for (size_t i = numberFormatsWritten_; i < newNumberFormats_.size(); ++i) {
      pugi::xml_node node = numFmts.append_child(element.c_str());
      node.append_attribute("numFmtId") = newNumberFormats_[i];
      node.append_attribute("formatCode") = numberFormats_[newNumberFormats_[i]].c_str();
    }
    numberFormatsWritten_ = newNumberFormats_.size();
    numFmts.remove_attribute("count");
    numFmts.prepend_attribute("count") = static_cast<unsigned>(numberFormats_.size());
  }
  const std::pair<Table*, std::string_view> tables[] = {{&fontTable_, "fonts"},
                                                        {&fillTable_, "fills"},
                                                        {&borderTable_, "borders"},
                                                        {&formatTable_, "cellXfs"}};
  for (const auto& [table, name] : tables) {
    if (table->written == table->keys.size()) continue;
    pugi::xml_node collection = Collection(root, prefix_, name);
    AppendRecords(collection, table->keys, table->written);
    table->written = table->keys.size();
    collection.remove_attribute("count");
    collection.prepend_attribute("count") = static_cast<unsigned>(table->keys.size());
  }
  std::string out;
  if (!document_.first_child() || document_.first_child().type() != pugi::node_declaration) {
    out += kXmlDeclaration;
  }
  AppendXml(out, document_);
  return out;
}

double FileWidthFromCharacters(double characters, int maxDigitWidth) {
  // E.g. 8.43 characters at digit width 7: 59.01 + 5 = 64.01 rounds to 64 pixels, and 64/7×256 =
  // 2340.57 truncates to 2340, stored as 9.140625. Zero or negative widths give 0.
  if (characters <= 0) return 0;
  // Whole pixels of the column (characters of digit width plus 5 pixels of margin), then the
  // width in digit widths truncated to 1/256, as the file stores it.
  const double pixels = std::floor(characters * maxDigitWidth + 5 + 0.5);
  return std::floor(pixels / maxDigitWidth * 256) / 256;
}

double CharactersFromFileWidth(double width, int maxDigitWidth) {
  // The inverse: 9.140625 at digit width 7 is 63.98, so 64 pixels; (64 − 5)/7 = 8.428… rounds to
  // 8.43. Widths within the 5-pixel margin give 0.
  if (width <= 0) return 0;
  const double pixels = std::floor(width * maxDigitWidth + 0.5);
  const double characters = (pixels - 5) / maxDigitWidth;
  return characters <= 0 ? 0 : std::floor(characters * 100 + 0.5) / 100;
}

double DefaultFileWidth(int maxDigitWidth) {
  // Eight digits plus margin, rounded up to a multiple of 8 pixels.
  const int pixels = (8 * maxDigitWidth + 5 + 7) / 8 * 8;
  return std::floor(static_cast<double>(pixels) / maxDigitWidth * 256) / 256;
}

}  // namespace corvane::xlsx
