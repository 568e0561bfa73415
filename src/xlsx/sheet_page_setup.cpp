// How a worksheet prints: the page setup elements of the worksheet part. Whatever else the
// sheet's page setup holds (a printer settings link, header and footer texts) is kept.
#include <string>

#include "xlsx/sheet.h"
#include "xlsx/xml_text.h"

namespace corvane::xlsx {
namespace {

void SetAttribute(pugi::xml_node node, const char* name, const std::string& value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute.set_value(value.c_str());
}

std::string Decimal(double value) {
  std::string text = std::to_string(value);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

void Sheet::SetPageSetup(const PageSetup& setup) {
  // Fitting to pages takes the sheet property as well as the page setup's counts.
  pugi::xml_node properties = PartChild("sheetPr", setup.fitToPage);
  if (properties) {
    pugi::xml_node fit = Child(properties, "pageSetUpPr");
    if (!fit) fit = properties.append_child((prefix_ + "pageSetUpPr").c_str());
    SetAttribute(fit, "fitToPage", setup.fitToPage ? "1" : "0");
  }

  pugi::xml_node options = PartChild("printOptions", setup.centreHorizontally);
  if (options) SetAttribute(options, "horizontalCentered", setup.centreHorizontally ? "1" : "0");

  pugi::xml_node margins = PartChild("pageMargins", true);
  for (const auto& [name, value] : {std::pair{"left", setup.margins.left}, {"right", setup.margins.right},
                                     {"top", setup.margins.top}, {"bottom", setup.margins.bottom},
                                     {"header", setup.margins.header}, {"footer", setup.margins.footer}}) {
    SetAttribute(margins, name, Decimal(value));
  }

  pugi::xml_node page = PartChild("pageSetup", true);
  if (!page.attribute("paperSize")) SetAttribute(page, "paperSize", "9");  // A4
  SetAttribute(page, "orientation", setup.landscape ? "landscape" : "portrait");
  SetAttribute(page, "scale", std::to_string(setup.scale));
  SetAttribute(page, "fitToWidth", std::to_string(setup.fitWidth));
  SetAttribute(page, "fitToHeight", std::to_string(setup.fitHeight));
  modified_ = true;
}

void Sheet::SetPageBreaks(const PageBreaks& breaks) {
  // A break element names the last row (column) before the break, counted from 0 for the
  // first; max spans the whole other dimension.
  const auto write = [&](const char* element, const std::vector<int>& before, int span) {
    if (pugi::xml_node old = PartChild(element, false)) old.parent().remove_child(old);
    if (before.empty()) return;
    pugi::xml_node list = PartChild(element, true);
    SetAttribute(list, "count", std::to_string(before.size()));
    SetAttribute(list, "manualBreakCount", std::to_string(before.size()));
    for (int first : before) {
      pugi::xml_node brk = list.append_child((prefix_ + "brk").c_str());
      SetAttribute(brk, "id", std::to_string(first - 1));
      SetAttribute(brk, "max", std::to_string(span - 1));
      SetAttribute(brk, "man", "1");
    }
  };
  write("rowBreaks", breaks.beforeRows, kMaxColumns);
  write("colBreaks", breaks.beforeColumns, kMaxRows);
  modified_ = true;
}

}  // namespace corvane::xlsx
