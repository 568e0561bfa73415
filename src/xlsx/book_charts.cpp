// Charts over a worksheet: the chart part, the sheet's drawing that frames it and the
// relationships that tie sheet, drawing and chart together.
#include <algorithm>

#include "xlsx/book.h"
#include "xlsx/opc_paths.h"
#include "xlsx/xml_text.h"

namespace corvane::xlsx {
namespace {

// Written as the default namespace of a relationships part that the package does not yet hold.
constexpr const char* kRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";

// A relationships part read from the package, or a new empty one.
class Relationships {
 public:
  Relationships(const ZipPackage& package, std::string part, const std::filesystem::path& file)
      : part_(std::move(part)) {
    if (package.Has(part_)) {
      ParsePart(document_, package.Read(part_), file, part_);
    } else {
      document_.append_child("Relationships").append_attribute("xmlns") = kRelationshipsNamespace;
    }
  }
  pugi::xml_node Find(std::string_view id) const {
    for (pugi::xml_node node : document_.document_element().children())
      if (id == node.attribute("Id").value()) return node;
    return {};
  }
  // Picks the lowest free "rId" number: with rId1 and rId3 present the new relationship is rId2.
  std::string Add(std::string_view type, const std::string& target) {
    pugi::xml_node root = document_.document_element();
    std::string id;
    for (int number = 1;; ++number) {
      id = "rId" + std::to_string(number);
      if (!Find(id)) break;
    }
    // The new element uses the prefix that PrefixOf gives for the root, so it is written the same
    // way as the root element.
    pugi::xml_node node = root.append_child((PrefixOf(root) + "Relationship").c_str());
    node.append_attribute("Id") = id.c_str();
    node.append_attribute("Type") = std::string(type).c_str();
    node.append_attribute("Target") = target.c_str();
    return id;
  }
  void Remove(std::string_view id) {
    if (pugi::xml_node node = Find(id)) document_.document_element().remove_child(node);
  }
  void WriteTo(ZipPackage& package) const {
    std::string out(kXmlDeclaration);
    AppendXml(out, document_.document_element());
    package.Write(part_, std::move(out));
  }

 private:
  std::string part_;
  pugi::xml_document document_;
};

}  // namespace

// Tries numbered names under the workbook part's folder from 1 up and returns the first name the
// package lacks: with chart1 and chart2 present it returns chart3.
std::string Book::FreePartName(std::string_view stem) const {
  for (int number = 1;; ++number) {
    std::string part = FolderOf(workbookPart_) + std::string(stem) + std::to_string(number) + ".xml";
    if (!package_.Has(part)) return part;
  }
}

std::string Book::NewPartName(std::string_view stem) const {
  std::string part = FolderOf(workbookPart_) + std::string(stem) + ".xml";
  // The plain name is tried first; only when it is taken does numbering start, beginning with
  // "stem1.xml".
  return package_.Has(part) ? FreePartName(stem) : part;
}

void Book::PlaceChart(int index, const LineChart& chart, const CellAnchor& anchor, std::string_view name) {
  // The part name is copied out of the list of sheets; at() throws when the index is out of range.
  const std::string sheetPart = sheets_.at(static_cast<size_t>(index)).part;
  Sheet& sheet = SheetAt(index);
  Relationships sheetRelationships(package_, RelationshipsPartOf(sheetPart), path_);

  // The sheet's own drawing when it has one, else a new one.
  std::string drawingPart;
  if (const pugi::xml_node link = sheetRelationships.Find(sheet.DrawingLink())) {
    drawingPart = ResolveTarget(sheetPart, link.attribute("Target").value());
  }
  DrawingPart drawing;
  // A new drawing is made both when the sheet has no drawing link and when the link points to a
  // part the package does not hold.
  if (!drawingPart.empty() && package_.Has(drawingPart)) {
    drawing.Load(package_.Read(drawingPart), path_, drawingPart);
  } else {
    drawingPart = FreePartName("drawings/drawing");
    // Writing an empty part here means that FreePartName cannot give this name out again before
    // the real drawing is written at the end.
    package_.Write(drawingPart, std::string());  // reserves the name
    sheet.SetDrawingLink(sheetRelationships.Add(relationship::kDrawing, RelativeTarget(sheetPart, drawingPart)));
    SetOverride(drawingPart, content_type::kDrawing);
    // The sheet's relationships are written only on this branch, the only one that adds to them.
    sheetRelationships.WriteTo(package_);
  }
  Relationships drawingRelationships(package_, RelationshipsPartOf(drawingPart), path_);

  // The chart this frame showed before goes with it.
  for (const std::string& id : drawing.RemoveFramesNamed(name)) {
    if (const pugi::xml_node old = drawingRelationships.Find(id)) {
      const std::string oldPart = ResolveTarget(drawingPart, old.attribute("Target").value());
      package_.Remove(oldPart);
      package_.Remove(RelationshipsPartOf(oldPart));
      RemoveOverride(oldPart);
      drawingRelationships.Remove(id);
    }
  }
  // The name is chosen after the removals, so it may reuse the name just freed; the override set
  // after RemoveOverride then stays in place.
  const std::string chartPart = FreePartName("charts/chart");
  package_.Write(chartPart, LineChartXml(chart));
  SetOverride(chartPart, content_type::kChart);
  // The relationship is added before the drawing is serialised, so the new frame holds a valid id.
  drawing.AddChartFrame(anchor, name, drawingRelationships.Add(relationship::kChart, RelativeTarget(drawingPart, chartPart)));
  package_.Write(drawingPart, drawing.ToXml());
  drawingRelationships.WriteTo(package_);
  sheet.MarkModified();
}

}  // namespace corvane::xlsx
