// The template workbook Corvane.xlsm beside the program, as the payout, jockey, trainer and
// schedule writers use it: each rewrites one sheet of it and saves it where it lies. Every
// other sheet, the macros, the defined names and the workbook's type stay as they were.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/export_request.h"
#include "sheets/shared/sheet_printing.h"

namespace corvane {

class Worksheet;

// The template's place: the program folder's Corvane.xlsm.
std::filesystem::path TemplateSheetBookPath(const Settings& settings);

// The message of a template workbook without the sheet `sheetName`.
std::string MissingTemplateSheetMessage(std::string_view sheetName);

// How a rewritten template sheet prints (`layout`), its used cells only. Call it when the
// sheet is written.
void PrintTemplateSheet(Worksheet& sheet, const PrintLayout& layout);

// One writer's run on one sheet of the template. The application of the export is handed back
// when the run ends, saved or not.
class TemplateSheetRun {
 public:
  TemplateSheetRun(const ExportRequest& request, std::string_view sheetName);
  ~TemplateSheetRun();
  TemplateSheetRun(const TemplateSheetRun&) = delete;
  TemplateSheetRun& operator=(const TemplateSheetRun&) = delete;

  // Whether the template is there; when not, the user gets `missingMessage` (each writer has
  // its own) and nothing else happens: no template is made in its place.
  bool Present(std::string_view missingMessage) const;

  // Opens the template and gives its sheet with its values and formats cleared, or nullptr
  // once the user has been told why (unreadable workbook, no such sheet). Nothing is saved
  // then.
  Worksheet* Open();

  // Saves the template in place and hands the application back. Not ok when the save failed
  // (the engine has said why, and the file on disk is as it was).
  ExportResult Save();

 private:
  const ExportRequest& request_;
  std::string_view sheetName_;
  bool opened_ = false;
};

}  // namespace corvane
