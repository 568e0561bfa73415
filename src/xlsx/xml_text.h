// Writing XML text quickly, and the small pugixml helpers every part uses.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvane::xlsx {

// Element content: escapes &, <, >, writes CR as "_x000D_" and protects text that would read
// as a "_xHHHH_" escape, as spreadsheet files expect.
void AppendXmlText(std::string& out, std::string_view text);
// Attribute value in double quotes (the quotes are not written).
void AppendXmlAttribute(std::string& out, std::string_view text);
// Shortest text that reads back as the same double ("57", "12.3", "0.5").
void AppendNumber(std::string& out, double value);
void AppendInteger(std::string& out, int64_t value);
std::string NumberText(double value);

// Undoes the "_xHHHH_" escapes of spreadsheet text.
std::string DecodeXmlEscapes(std::string_view text);

// The name of an element without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node);
// The prefix with its colon ("x:") of an element, or "".
std::string PrefixOf(const pugi::xml_node& node);
// First child with the given local name.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName);

// Parses a part; throws Error naming `file` and `part` when it is not well-formed.
void ParsePart(pugi::xml_document& document, const std::string& bytes,
               const std::filesystem::path& file, const std::string& part);
// The document or node as text, without indentation.
std::string PrintXml(const pugi::xml_node& node);
void AppendXml(std::string& out, const pugi::xml_node& node);

inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

}  // namespace corvane::xlsx
