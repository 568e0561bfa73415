// A workbook file in memory: its package, its sheet list, styles and shared strings.
// Worksheets are read only when first used; at saving, only what changed is written anew and
// every other part is copied byte for byte (other sheets, drawings, comments, macros, themes,
// custom XML). Saving is atomic.
#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/chart.h"
#include "xlsx/drawing.h"
#include "xlsx/page_setup.h"
#include "xlsx/shared_strings.h"
#include "xlsx/sheet.h"
#include "xlsx/styles.h"
#include "xlsx/zip_package.h"

namespace corvane::xlsx {

class Book {
 public:
  // Reads a .xlsx or .xlsm; throws Error naming the file when it cannot be read or is damaged.
  static std::unique_ptr<Book> Open(const std::filesystem::path& path);
  // A new workbook with one empty worksheet "Sheet1".
  static std::unique_ptr<Book> Create();

  // Writes the workbook to `path` through a temporary file in the same folder; on failure
  // throws Error naming `path`, and the file at `path` is as it was.
  void Save(const std::filesystem::path& path);

  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  const std::string& SheetName(int index) const;
  // False for chart sheets and other sheets without cells.
  bool IsWorksheet(int index) const;
  // Throws std::invalid_argument for a name a spreadsheet refuses or one already taken.
  void RenameSheet(int index, std::string_view name);
  // Rows and columns of sheet `index` that print on every page (the spreadsheet's
  // _xlnm.Print_Titles); none when both are empty.
  void SetPrintTitles(int index, const PrintTitles& titles);
  // The cells of sheet `index` that print (_xlnm.Print_Area); nullptr: the whole sheet.
  void SetPrintArea(int index, const Area* area);
  // Adds an empty worksheet after the last sheet; returns its index.
  int AddSheet(std::string_view name);
  // The worksheet's cells, read on first use; throws Error when its part is damaged.
  Sheet& SheetAt(int index);
  // The sheet with everything on it cleared (SheetAt, then Clear of the whole sheet); a sheet
  // not read yet is read without its cells.
  Sheet& ClearedSheetAt(int index);
  bool SheetLoaded(int index) const;
  // Index of a sheet by name (ASCII case ignored, as a spreadsheet does), or -1.
  int FindSheet(std::string_view name) const;

  int ActiveSheet() const { return activeSheet_; }
  void SetActiveSheet(int index);

  // Lays the line chart over worksheet `index` in a frame called `name`; a frame of that name
  // the sheet already shows is replaced, every other shape of its drawing is kept.
  void PlaceChart(int index, const LineChart& chart, const CellAnchor& anchor, std::string_view name);

  // Custom document properties (docProps/custom.xml), text values: "" when the workbook has
  // no such property or its part cannot be read. Setting adds the part when missing; false
  // (nothing changed) when the workbook's own part cannot be read.
  std::string CustomProperty(std::string_view name) const;
  bool SetCustomProperty(std::string_view name, std::string_view value);

  bool MacroEnabled() const;
  void SetMacroEnabled(bool enabled);

  StyleSheet& styles() { return styles_; }
  SharedStrings& strings();
  const ZipPackage& package() const { return package_; }

 private:
  struct SheetEntry {
    std::string name;
    std::string part;
    std::string relationshipId;
    bool worksheet = true;
    pugi::xml_node node;  // its <sheet> in the workbook part
    std::unique_ptr<Sheet> sheet;
  };

  Book() = default;
  void Initialize();
  void ReadRelationships();
  std::string ContentTypeOf(const std::string& part) const;
  void SetOverride(const std::string& part, std::string_view contentType);
  void RemoveOverride(const std::string& part);
  std::string AddRelationship(std::string_view type, const std::string& target);
  void RemoveRelationship(std::string_view type);
  pugi::xml_node WorkbookView(bool create);
  void CheckSheetName(std::string_view name, int index) const;
  void RenameInDefinedNames(const std::string& from, const std::string& to);
  // A defined name local to sheet `index`; an empty formula removes it.
  void SetSheetDefinedName(int index, std::string_view name, const std::string& formula);
  void Write(const std::string& part, std::string bytes);
  // "xl/charts/chart" + the first free number + ".xml".
  std::string FreePartName(std::string_view stem) const;
  // "xl/" + stem + ".xml" for a part the workbook lacks, unless another part already has that
  // name (an odd or damaged workbook may keep a sheet there): then FreePartName's.
  std::string NewPartName(std::string_view stem) const;

  ZipPackage package_;
  std::filesystem::path path_;
  std::string workbookPart_;
  pugi::xml_document contentTypes_, workbook_, workbookRelationships_;
  bool contentTypesChanged_ = false, workbookChanged_ = false, relationshipsChanged_ = false;
  std::string relationshipPrefix_;  // prefix bound to the relationships namespace, with ":"
  std::vector<SheetEntry> sheets_;
  StyleSheet styles_;
  std::string stylesPart_;
  bool stylesPartNew_ = false;
  SharedStrings strings_;
  std::string stringsPart_;
  bool stringsLoaded_ = false;
  int activeSheet_ = 0;
  int savedActiveSheet_ = 0;
};

}  // namespace corvane::xlsx
