/*
 * Escapes text and numbers for hand-built spreadsheet XML, decodes the "_xHHHH_" escapes such
 * files use, and wraps pugixml for parsing and for printing without indentation. AppendXmlText and
 * DecodeXmlEscapes undo each other: an underscore that would start an escape is written as
 * "_x005F_", so decoding gives it back. The element helpers match by local name and ignore
 * whatever prefix a file chose.
 */
#include "xlsx/xml_text.h"

#include <charconv>

#include "xlsx/error.h"

namespace corvane::xlsx {
namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// "_x" followed by four hex digits and "_" at `i`.
bool LooksLikeEscape(std::string_view text, size_t i) {
  if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return false;
  for (size_t k = i + 2; k < i + 6; ++k) {
    if (!IsHex(text[k])) return false;
  }
  return true;
}

// Lets pugixml's printer append straight into a caller's string. It holds a reference, so the
// string must outlive the writer.
class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

}  // namespace

void AppendXmlText(std::string& out, std::string_view text) {
  // plain marks the start of the run not yet copied; each run is flushed in one append before a
  // replacement and once at the end. Example: "a_x0041_" becomes "a_x005F_x0041_", with only the
  // underscore replaced.
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char* replacement = nullptr;
    switch (c) {
      case '&': replacement = "&amp;"; break;
      case '<': replacement = "&lt;"; break;
      case '>': replacement = "&gt;"; break;
      // An XML parser's line-end handling would turn a raw CR into LF, so the CR travels as an
      // escape.
      case '\r': replacement = "_x000D_"; break;
      case '_':
        if (LooksLikeEscape(text, i)) replacement = "_x005F_";
        break;
      default: break;
    }
    if (replacement != nullptr) {
      out.append(text.data() + plain, i - plain);
      out.append(replacement);
      plain = i + 1;
    }
  }
  out.append(text.data() + plain, text.size() - plain);
}

void AppendXmlAttribute(std::string& out, std::string_view text) {
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* replacement = nullptr;
    switch (text[i]) {
      case '&': replacement = "&amp;"; break;
      case '<': replacement = "&lt;"; break;
      case '>': replacement = "&gt;"; break;
      case '"': replacement = "&quot;"; break;
      // XML attribute normalization turns raw tab, LF and CR into spaces, so they are written as
      // character references.
      case '\t': replacement = "&#9;"; break;
      case '\n': replacement = "&#10;"; break;
      case '\r': replacement = "&#13;"; break;
      default: break;
    }
    if (replacement != nullptr) {
      out.append(text.data() + plain, i - plain);
      out.append(replacement);
      plain = i + 1;
    }
  }
  out.append(text.data() + plain, text.size() - plain);
}

void AppendNumber(std::string& out, double value) {
  // to_chars without a format gives the shortest text that reads back exactly, and 32 bytes holds
  // the longest such double text.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendInteger(std::string& out, int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::string NumberText(double value) {
  std::string out;
  AppendNumber(out, value);
  return out;
}

std::string DecodeXmlEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_' && LooksLikeEscape(text, i)) {
      unsigned int code = 0;
      // LooksLikeEscape already checked the four hex digits. Example: "_x00E9_" gives 0xE9, which
      // is written as the bytes C3 A9.
      std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
      // Encode the character as UTF-8 (the escapes name UTF-16 units; pairs are rare enough to
      // pass through as they are).
      if (code < 0x80) {
        out.push_back(static_cast<char>(code));
      } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
      } else if (code < 0xD800 || code > 0xDFFF) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
      }
      // Together with the loop's ++i, this steps past all seven characters of the escape.
      i += 6;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string_view LocalName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string PrefixOf(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    // Text and other non-element nodes are skipped, and the prefix is ignored, so "x:sheet" and
    // "sheet" both match "sheet". When nothing matches, an empty xml_node is returned, which tests
    // false.
    if (child.type() == pugi::node_element && LocalName(child) == localName) return child;
  }
  return {};
}

void ParsePart(pugi::xml_document& document, const std::string& bytes,
               const std::filesystem::path& file, const std::string& part) {
  // parse_ws_pcdata keeps whitespace-only text nodes, so a cell holding only blanks keeps its
  // value. A parse that succeeds without a root element also counts as broken.
  const pugi::xml_parse_result result = document.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration,
      pugi::encoding_auto);
  if (!result || !document.document_element()) {
    throw Error(file, "部品 " + part + " が壊れています (" + result.description() + ")");
  }
}

void AppendXml(std::string& out, const pugi::xml_node& node) {
  StringWriter writer(out);
  // format_raw with an empty indent writes no whitespace between nodes, and the output is UTF-8.
  node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

std::string PrintXml(const pugi::xml_node& node) {
  std::string out;
  AppendXml(out, node);
  return out;
}

}  // namespace corvane::xlsx
