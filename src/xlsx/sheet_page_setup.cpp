// How a worksheet prints: the page setup elements of the worksheet part. Whatever else the
// sheet's page setup holds (a printer settings link, margins the user chose) is kept.
#include "xlsx/sheet.h"
#include "xlsx/xml_text.h"

namespace corvane::xlsx {
namespace {

void SetAttribute(pugi::xml_node node, const char* name, const char* value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute.set_value(value);
}

}  // namespace

void Sheet::SetPrintLayout(std::string_view orientation, int pagesWide) {
  // Fitting to pages takes the sheet property as well as the page setup's counts.
  pugi::xml_node properties = PartChild("sheetPr", true);
  pugi::xml_node fit = Child(properties, "pageSetUpPr");
  if (!fit) fit = properties.append_child((prefix_ + "pageSetUpPr").c_str());
  SetAttribute(fit, "fitToPage", "1");

  if (!PartChild("pageMargins", false)) {
    // Excel's normal margins, which it writes into every sheet.
    pugi::xml_node margins = PartChild("pageMargins", true);
    for (const auto& [name, value] : {std::pair{"left", "0.7"}, {"right", "0.7"}, {"top", "0.75"},
                                       {"bottom", "0.75"}, {"header", "0.3"}, {"footer", "0.3"}}) {
      SetAttribute(margins, name, value);
    }
  }
  pugi::xml_node setup = PartChild("pageSetup", true);
  if (!setup.attribute("paperSize")) SetAttribute(setup, "paperSize", "9");
  SetAttribute(setup, "orientation", std::string(orientation).c_str());
  SetAttribute(setup, "fitToWidth", std::to_string(pagesWide).c_str());
  SetAttribute(setup, "fitToHeight", "0");
  modified_ = true;
}

}  // namespace corvane::xlsx
