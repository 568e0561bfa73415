/*
 * Holds a worksheet drawing as a pugixml tree, either a new empty one or one loaded from the
 * package, and edits it in place before writing it out. Frames are found by the name on their
 * cNvPr element. Removing frames returns the relationship ids of the charts they showed. New chart
 * frames are appended as two-cell anchors that take the next free shape id.
 */
#include "xlsx/drawing.h"

#include <algorithm>

#include "xlsx/xml_text.h"

namespace corvane::xlsx {
namespace {

constexpr const char* kDrawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* kMainNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kChartNamespace = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr const char* kRelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The frame's graphic: its chart element, wherever the file put its namespaces.
pugi::xml_node ChartOf(const pugi::xml_node& anchor) {
  pugi::xml_node frame = Child(anchor, "graphicFrame");
  pugi::xml_node data = Child(Child(frame, "graphic"), "graphicData");
  return Child(data, "chart");
}

std::string_view FrameName(const pugi::xml_node& anchor) {
  // Tries these shape kinds in order and takes the first the anchor has; within it, the first
  // child holding a cNvPr supplies the name.
  for (const char* kind : {"graphicFrame", "sp", "pic", "grpSp", "cxnSp"}) {
    pugi::xml_node shape = Child(anchor, kind);
    if (!shape) continue;
    for (pugi::xml_node properties : shape.children()) {
      const pugi::xml_node names = Child(properties, "cNvPr");
      // The view points into the document's own text and stays valid only while the anchor is in
      // the tree; RemoveFramesNamed compares it before removing.
      if (names) return names.attribute("name").value();
    }
  }
  return {};
}

// The relationship id an element carries in the relationships namespace (r:id).
std::string RelationshipIdOf(const pugi::xml_node& node) {
  // Any prefix matches, so "r:id" and "rel:id" both count, and the prefix's namespace is not
  // checked; the first such attribute wins.
  for (pugi::xml_attribute attribute : node.attributes()) {
    const std::string_view name = attribute.name();
    if (name.size() > 3 && name.substr(name.size() - 3) == ":id") return attribute.value();
  }
  return {};
}

void AppendCorner(pugi::xml_node anchor, const char* name, int row, int column) {
  pugi::xml_node corner = anchor.append_child(name);
  // CellAnchor counts from 1 and the file from 0: row 3, column 2 is written as row 2, col 1, with
  // zero offsets so the corner sits exactly on the cell's top-left corner.
  corner.append_child("xdr:col").text() = column - 1;
  corner.append_child("xdr:colOff").text() = 0;
  corner.append_child("xdr:row").text() = row - 1;
  corner.append_child("xdr:rowOff").text() = 0;
}

}  // namespace

DrawingPart::DrawingPart() {
  pugi::xml_node declaration = document_.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  declaration.append_attribute("standalone") = "yes";
  pugi::xml_node root = document_.append_child("xdr:wsDr");
  root.append_attribute("xmlns:xdr") = kDrawingNamespace;
  root.append_attribute("xmlns:a") = kMainNamespace;
}

void DrawingPart::Load(const std::string& xml, const std::filesystem::path& file, const std::string& part) {
  ParsePart(document_, xml, file, part);
}

std::vector<std::string> DrawingPart::RemoveFramesNamed(std::string_view name) {
  std::vector<std::string> charts;
  pugi::xml_node root = document_.document_element();
  for (pugi::xml_node anchor = root.first_child(); anchor;) {
    // Taken before any removal, since a removed anchor has no sibling left to step to.
    pugi::xml_node next = anchor.next_sibling();
    if (anchor.type() == pugi::node_element && FrameName(anchor) == name) {
      // A chart with no ...:id attribute adds an empty string.
      if (const pugi::xml_node chart = ChartOf(anchor)) charts.push_back(RelationshipIdOf(chart));
      root.remove_child(anchor);
    }
    anchor = next;
  }
  return charts;
}

void DrawingPart::AddChartFrame(const CellAnchor& where, std::string_view name, std::string_view chartId) {
  pugi::xml_node root = document_.document_element();
  // Our elements use the "xdr" and "a" prefixes: bind them where the file bound others.
  if (!root.attribute("xmlns:xdr")) root.append_attribute("xmlns:xdr") = kDrawingNamespace;
  if (!root.attribute("xmlns:a")) root.append_attribute("xmlns:a") = kMainNamespace;
  // The new id is one above the largest cNvPr id anywhere inside the anchors, starting from 1. Ids
  // 2 and 5 give 6, and an empty drawing gives 2; a missing id reads as 0.
  unsigned id = 1;
  for (pugi::xml_node anchor : root.children())
    for (pugi::xpath_node found : anchor.select_nodes(".//*[local-name()='cNvPr']"))
      id = std::max(id, found.node().attribute("id").as_uint());

  pugi::xml_node anchor = root.append_child("xdr:twoCellAnchor");
  AppendCorner(anchor, "xdr:from", where.row1, where.column1);
  AppendCorner(anchor, "xdr:to", where.row2, where.column2);
  pugi::xml_node frame = anchor.append_child("xdr:graphicFrame");
  frame.append_attribute("macro") = "";
  pugi::xml_node properties = frame.append_child("xdr:nvGraphicFramePr");
  pugi::xml_node names = properties.append_child("xdr:cNvPr");
  names.append_attribute("id") = id + 1;
  // pugixml takes null-terminated text, so each view is copied into a string first.
  names.append_attribute("name") = std::string(name).c_str();
  properties.append_child("xdr:cNvGraphicFramePr");
  // Offset and extent are zeros; the two corners above carry the frame's placement.
  pugi::xml_node transform = frame.append_child("xdr:xfrm");
  pugi::xml_node offset = transform.append_child("a:off");
  offset.append_attribute("x") = 0;
  offset.append_attribute("y") = 0;
  pugi::xml_node extent = transform.append_child("a:ext");
  extent.append_attribute("cx") = 0;
  extent.append_attribute("cy") = 0;
  pugi::xml_node data = frame.append_child("a:graphic").append_child("a:graphicData");
  data.append_attribute("uri") = kChartNamespace;
  pugi::xml_node chart = data.append_child("c:chart");
  // The c and r prefixes are bound on the chart element itself, since only xdr and a are bound on
  // the root above.
  chart.append_attribute("xmlns:c") = kChartNamespace;
  chart.append_attribute("xmlns:r") = kRelationshipNamespace;
  chart.append_attribute("r:id") = std::string(chartId).c_str();
  anchor.append_child("xdr:clientData");
}

std::string DrawingPart::ToXml() const {
  std::string out(kXmlDeclaration);
  AppendXml(out, document_.document_element());
  return out;
}

}  // namespace corvane::xlsx
