#include "sheets/template/template_sheet.h"

#include <system_error>

#include "sheets/model/sheet_excel.h"
#include "sheets/model/workbook.h"
#include "sheets/model/worksheet.h"

namespace corvane {

std::filesystem::path TemplateSheetBookPath(const Settings& settings) {
  const std::string_view name = kTemplateWorkbookName;
  return WritableFolder(settings) / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string MissingTemplateSheetMessage(std::string_view sheetName) {
  return std::string(kTemplateWorkbookName) + " に「" + std::string(sheetName) + "」シートがありません";
}

TemplateSheetRun::TemplateSheetRun(const ExportRequest& request, std::string_view sheetName)
    : request_(request), sheetName_(sheetName) {}

TemplateSheetRun::~TemplateSheetRun() {
  // A run that ends early (a refusal or an exception) leaves nothing open and saves nothing.
  if (opened_) ResetExcel();
}

bool TemplateSheetRun::Present(std::string_view missingMessage) const {
  std::error_code error;
  if (std::filesystem::is_regular_file(TemplateSheetBookPath(request_.settings), error)) return true;
  request_.window.ShowMessage(std::string(missingMessage), MessageIcon::Critical, "");
  return false;
}

Worksheet* TemplateSheetRun::Open() {
  opened_ = true;
  if (!PrepareExcel(request_.settings, request_.window, "", kTemplateWorkbookName, 9)) return nullptr;
  Workbook* book = ExcelApp->ActiveWorkbook();
  Worksheet* sheet = book != nullptr ? book->Sheets(sheetName_) : nullptr;
  if (sheet == nullptr) {
    // A user's own template without the sheet: adding one silently would change their
    // workbook behind their back.
    request_.window.ShowMessage(MissingTemplateSheetMessage(sheetName_), MessageIcon::Critical, "");
    return nullptr;
  }
  // The sheet is not selected: the workbook part and the other sheets' views stay as the user
  // left them, byte for byte.
  sheet->Cells().Clear();
  return sheet;
}

void PrintTemplateSheet(Worksheet& sheet, const PrintLayout& layout) {
  SetPrintLayout(sheet, layout);
  FinishPrinting(sheet, layout, {});
}

ExportResult TemplateSheetRun::Save() {
  ExportResult result;
  Workbook* book = ExcelApp ? ExcelApp->Workbooks().Item(kTemplateWorkbookName) : nullptr;
  if (book != nullptr && book->Save()) result.saved.push_back(book->FullName());
  else result.ok = false;
  ReleaseExcel();
  opened_ = false;
  return result;
}

}  // namespace corvane
