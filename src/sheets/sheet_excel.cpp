/*
 * Drives the spreadsheet application during an export. ExcelApp holds the one application object
 * across calls, and CurrentRange is the range the border helpers draw on. PrepareExcel creates the
 * application on first use, switches off recalculation and screen updates, and opens or creates
 * the target workbook before PrepareSheets names its sheets for the export kind. ReleaseExcel or
 * ResetExcel turns those settings back on and ends the export, keeping the saved-workbook list
 * until TakeSavedWorkbooks collects it. Colour and pattern helpers for the eight brackets sit
 * alongside.
 */
#include "sheets/sheet_excel.h"

#include <algorithm>
#include <system_error>

#include "core/app_window.h"
#include "core/settings.h"
#include "xlsx/book.h"
#include "xlsx/error.h"

namespace corvane {

std::unique_ptr<ExcelApplication> ExcelApp;
Range CurrentRange;

namespace {

// Filled by EndExport from the application before the application is released, and emptied by a
// new export or by TakeSavedWorkbooks.
std::vector<std::filesystem::path> g_savedWorkbooks;

constexpr std::string_view kMeetingSheets[] = {"1R", "2R", "3R", "4R",  "5R",  "6R",  "7R",
                                               "8R", "9R", "10R", "11R", "12R", "成績"};
constexpr std::string_view kOddsSheets[] = {"単複", "枠連", "馬連", "ワイドL", "ワイドH", "馬単", "３連複", "３連単"};

constexpr std::string_view kCannotStart = "エクセルの起動が出来ません";

void ShowCannotStart(AppWindow& window, const std::string& file, const std::string& reason) {
  window.ShowMessage(std::string(kCannotStart) + "\n" + file + "\n" + reason, MessageIcon::Critical, "");
}

// The year folder and the workbook name come from the race list: they must name a file in
// the year folder and nothing else.
bool SafeYearFolder(std::string_view folder) {
  // One to eight ASCII digits, so the folder name can hold no separator or dot segment.
  return !folder.empty() && folder.size() <= 8 &&
         std::all_of(folder.begin(), folder.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SafeFileName(std::string_view name) {
  // Rejects ".", "..", path separators, reserved file-name characters and control bytes, so the
  // name stays a single file inside the year folder.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:*?\"<>|") == std::string_view::npos &&
         std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::filesystem::path Utf8Path(std::string_view text) {
  // Building the path from a u8string makes it read the bytes as UTF-8 rather than in the local
  // code page.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

void RestoreApplication(ExcelApplication& application) {
  application.SetScreenUpdating(true);
  application.SetCalculation(xlCalculationAutomatic);
  application.SetVisible(true);
  if (application.WindowState() == xlMinimized) application.SetWindowState(xlNormal);
}

void EndExport() {
  CurrentRange = Range();
  // Read before reset, because the list comes from the application object that reset destroys.
  if (ExcelApp) g_savedWorkbooks = ExcelApp->SavedWorkbooks();
  ExcelApp.reset();
}

}  // namespace

bool PrepareExcel(const Settings& settings, AppWindow& window, std::string_view yearFolder,
                  std::string_view workbookName, int kind) {
  if (!ExcelApp) {
    // A new export: what the last one saved is no longer news.
    ExcelApp = std::make_unique<ExcelApplication>(&window);
    g_savedWorkbooks.clear();
  }
  ExcelApp->SetWindow(&window);
  ExcelApp->SetCalculation(xlCalculationManual);
  ExcelApp->SetScreenUpdating(false);

  // A workbook already open under this name is reused as it is, without touching the disk.
  if (Workbook* open = ExcelApp->Workbooks().Item(workbookName)) {
    open->Activate();
    PrepareSheets(kind);
    return true;
  }

  // The template opens from the program folder and skips PrepareSheets, so its sheets keep their
  // own names.
  if (workbookName == kTemplateWorkbookName) {
    const std::filesystem::path path = settings.ProgramDir / Utf8Path(kTemplateWorkbookName);
    if (ExcelApp->Workbooks().Open(path) == nullptr) {
      ShowCannotStart(window, xlsx::PathText(path), ExcelApp->Workbooks().LastError());
      return false;
    }
    ExcelApp->SetCalculation(xlCalculationManual);
    ExcelApp->SetScreenUpdating(false);
    return true;
  }

  // Names from the race list are checked before any folder is made.
  if (!SafeYearFolder(yearFolder) || !SafeFileName(workbookName)) {
    ShowCannotStart(window, std::string(yearFolder) + "/" + std::string(workbookName), "ファイル名が正しくありません");
    return false;
  }
  const std::filesystem::path folder = FolderPath(settings.DirXls) / Utf8Path(yearFolder);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    ShowCannotStart(window, xlsx::PathText(folder), "フォルダを作れません (" + error.message() + ")");
    return false;
  }
  const std::filesystem::path path = folder / Utf8Path(workbookName);
  if (std::filesystem::exists(path, error)) {
    if (ExcelApp->Workbooks().Open(path) == nullptr) {
      ShowCannotStart(window, xlsx::PathText(path), ExcelApp->Workbooks().LastError());
      return false;
    }
  } else {
    // A new workbook is saved at once so that the file exists; if the save fails, the workbook is
    // closed again.
    Workbook& added = ExcelApp->Workbooks().Add();
    std::string reason;
    if (!added.TrySaveAs(path, reason)) {
      ExcelApp->Workbooks().Close(added);
      ShowCannotStart(window, xlsx::PathText(path), reason);
      return false;
    }
  }
  PrepareSheets(kind);
  return true;
}

void PrepareSheets(int kind) {
  if (!ExcelApp) return;
  ExcelApp->SetCalculation(xlCalculationManual);
  ExcelApp->SetScreenUpdating(false);
  Workbook* workbook = ExcelApp->ActiveWorkbook();
  if (workbook == nullptr) return;

  const std::string_view* names = nullptr;
  size_t count = 0;
  // Kind 0 is a meeting book (twelve races and results) and kind 1 an odds book; any other kind
  // renames nothing.
  if (kind == 0) {
    names = kMeetingSheets;
    count = std::size(kMeetingSheets);
  } else if (kind == 1) {
    names = kOddsSheets;
    count = std::size(kOddsSheets);
  }
  WorksheetCollection& sheets = workbook->Worksheets();
  while (sheets.Count() < static_cast<int>(count)) sheets.Add();
  for (size_t i = 0; i < count; ++i) {
    Worksheet& sheet = sheets.Item(static_cast<int>(i) + 1);
    if (sheet.Name() == names[i]) continue;
    // A later sheet may already carry the name (sheets in another order): it gives the name
    // up for a free one, and gets its own when its position comes.
    if (Worksheet* holder = sheets.Item(names[i]); holder != nullptr && holder != &sheet) {
      int number = 2;
      std::string spare;
      do {
        spare = std::string(names[i]) + " (" + std::to_string(number++) + ")";
      } while (sheets.Item(spare) != nullptr);
      holder->SetName(spare);
    }
    sheet.SetName(names[i]);
  }
  if (sheets.Count() > 0) sheets.Item(1).Select();
}

void ReleaseExcel() {
  if (ExcelApp) {
    RestoreApplication(*ExcelApp);
    if (Workbook* active = ExcelApp->ActiveWorkbook()) active->Activate();
  }
  EndExport();
}

void ResetExcel() {
  if (!ExcelApp) {
    CurrentRange = Range();
    return;
  }
  RestoreApplication(*ExcelApp);
  EndExport();
}

void EnsureTemplateOpen() {}

std::vector<std::filesystem::path> TakeSavedWorkbooks() {
  std::vector<std::filesystem::path> saved;
  // Swapping hands the list over once; a second call gets an empty list until another export ends.
  saved.swap(g_savedWorkbooks);
  return saved;
}

int BracketColour(int bracket) {
  switch (bracket) {
    // Palette colour indices of the eight brackets; any other bracket gives 0.
    case 1: return 2;   // white
    case 2: return 1;   // black
    case 3: return 3;   // red
    case 4: return 5;   // blue
    case 5: return 6;   // yellow
    case 6: return 4;   // green
    case 7: return 45;  // orange
    case 8: return 38;  // rose
    default: return 0;
  }
}

// Brackets 2 and 4 get index 2, the index BracketColour gives to bracket 1; every other bracket
// gets 1.
int BracketFontColour(int bracket) { return bracket == 2 || bracket == 4 ? 2 : 1; }

std::string BracketPattern(int runners) {
  if (runners <= 0) return "";
  if (runners <= 8) return "11111111";
  // Horses fill the brackets evenly, the extra ones going to the last brackets. A digit holds
  // at most 9 horses per bracket, far beyond any real field.
  const int capped = std::min(runners, 72);
  // Example: 10 runners give base 1 and extra 2, so brackets 7 and 8 get two horses each:
  // "11111122".
  const int base = capped / 8, extra = capped % 8;
  std::string pattern;
  for (int bracket = 1; bracket <= 8; ++bracket) {
    pattern += static_cast<char>('0' + base + (bracket > 8 - extra ? 1 : 0));
  }
  return pattern;
}

void HairlineBorders(int mode) {
  // Does nothing when no range is set. Mode 0 adds the top and bottom edges, mode 2 and up adds
  // inside horizontals, and any other mode draws inside verticals only.
  if (CurrentRange.IsNothing()) return;
  CurrentRange.Borders(xlInsideVertical).SetWeight(xlHairline);
  if (mode == 0) {
    CurrentRange.Borders(xlEdgeTop).SetWeight(xlHairline);
    CurrentRange.Borders(xlEdgeBottom).SetWeight(xlHairline);
  }
  if (mode >= 2) CurrentRange.Borders(xlInsideHorizontal).SetWeight(xlHairline);
}

void ThinFrame() {
  if (CurrentRange.IsNothing()) return;
  CurrentRange.Borders(xlEdgeLeft).SetWeight(xlThin);
  CurrentRange.Borders(xlEdgeTop).SetWeight(xlThin);
  CurrentRange.Borders(xlEdgeBottom).SetWeight(xlThin);
  CurrentRange.Borders(xlEdgeRight).SetWeight(xlThin);
}

}  // namespace corvane
