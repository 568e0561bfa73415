// The custom document properties part (docProps/custom.xml): named text values a workbook
// carries for its own programs, kept by spreadsheet programs as they are.
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <string_view>

#include "xlsx/book.h"
#include "xlsx/error.h"
#include "xlsx/opc_paths.h"
#include "xlsx/xml_text.h"

namespace corvane::xlsx {
namespace {

constexpr std::string_view kCustomPropertiesRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties";
constexpr std::string_view kCustomPropertiesContentType =
    "application/vnd.openxmlformats-officedocument.custom-properties+xml";
constexpr std::string_view kDefaultPart = "docProps/custom.xml";
// The format id every user-defined property carries.
constexpr std::string_view kUserPropertyFormat = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";

constexpr std::string_view kNewProperties =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
    "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"/>";

// The part the package's relationships name for custom properties, or "".
std::string PropertiesPart(const ZipPackage& package, pugi::xml_document* relationships) {
  pugi::xml_document own;
  pugi::xml_document& rels = relationships ? *relationships : own;
  if (!package.Has("_rels/.rels")) return {};
  ParsePart(rels, package.Read("_rels/.rels"), package.source(), "_rels/.rels");
  for (pugi::xml_node node : rels.document_element().children())
    if (kCustomPropertiesRelationship == node.attribute("Type").value())
      return ResolveTarget("", node.attribute("Target").value());
  return {};
}

pugi::xml_node FindProperty(const pugi::xml_document& properties, std::string_view name) {
  for (pugi::xml_node node : properties.document_element().children())
    if (LocalName(node) == "property" && name == node.attribute("name").value()) return node;
  return {};
}

}  // namespace

std::string Book::CustomProperty(std::string_view name) const {
  try {
    const std::string part = PropertiesPart(package_, nullptr);
    if (part.empty() || !package_.Has(part)) return {};
    pugi::xml_document properties;
    ParsePart(properties, package_.Read(part), path_, part);
    // The value is the property's one element (<vt:lpwstr> for text); blanks around it may be
    // kept as text nodes.
    for (pugi::xml_node value : FindProperty(properties, name).children())
      if (value.type() == pugi::node_element) return value.text().get();
    return {};
  } catch (const Error&) {
    // Someone else's damaged properties say nothing about this program's own.
    return {};
  }
}

bool Book::SetCustomProperty(std::string_view name, std::string_view value) {
  pugi::xml_document relationships, properties;
  std::string part;
  try {
    part = PropertiesPart(package_, &relationships);
    if (!part.empty() && package_.Has(part))
      ParsePart(properties, package_.Read(part), path_, part);
  } catch (const Error&) {
    return false;  // a part we cannot read is kept as it is
  }
  if (part.empty()) {
    if (!relationships.document_element()) return false;
    part = std::string(kDefaultPart);
    // An odd package may already hold a part of that name for another purpose.
    for (int n = 2; package_.Has(part); ++n) part = "docProps/custom" + std::to_string(n) + ".xml";
    pugi::xml_node root = relationships.document_element();
    std::string id;
    for (int n = 1;; ++n) {
      id = "rId" + std::to_string(n);
      const bool taken = std::any_of(root.children().begin(), root.children().end(),
                                     [&](const pugi::xml_node& r) { return id == r.attribute("Id").value(); });
      if (!taken) break;
    }
    pugi::xml_node added = root.append_child((PrefixOf(root) + "Relationship").c_str());
    added.append_attribute("Id") = id.c_str();
    added.append_attribute("Type") = std::string(kCustomPropertiesRelationship).c_str();
    added.append_attribute("Target") = part.c_str();
    package_.Write("_rels/.rels", PrintXml(relationships));
  }
  if (!properties.document_element()) ParsePart(properties, std::string(kNewProperties), path_, part);
  SetOverride(part, kCustomPropertiesContentType);

  pugi::xml_node root = properties.document_element();
  pugi::xml_node property = FindProperty(properties, name);
  if (!property) {
    int pid = 1;  // user properties are numbered from 2
    for (pugi::xml_node node : root.children()) pid = std::max(pid, node.attribute("pid").as_int(1));
    property = root.append_child((PrefixOf(root) + "property").c_str());
    property.append_attribute("fmtid") = std::string(kUserPropertyFormat).c_str();
    property.append_attribute("pid") = pid + 1;
    property.append_attribute("name") = std::string(name).c_str();
  }
  while (property.first_child()) property.remove_child(property.first_child());
  // The prefix the part binds to the variant types' namespace ("vt:" as a rule).
  constexpr std::string_view kVariantTypes =
      "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
  std::string vt;
  for (pugi::xml_attribute a : root.attributes()) {
    const std::string_view attribute = a.name();
    if (attribute.starts_with("xmlns:") && kVariantTypes == a.value())
      vt = std::string(attribute.substr(6)) + ":";
  }
  if (vt.empty()) {
    vt = "vt:";
    root.append_attribute("xmlns:vt") = std::string(kVariantTypes).c_str();
  }
  property.append_child((vt + "lpwstr").c_str()).text() = std::string(value).c_str();
  package_.Write(part, PrintXml(properties));
  return true;
}

}  // namespace corvane::xlsx
