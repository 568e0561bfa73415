/*
 * Runs one export session over shared global state: ExcelApp, CurrentRange and the list of saved
 * workbooks. PrepareExcel creates the application on first use, sets calculation to manual and
 * screen updating off, then activates, opens or creates the named workbook and, in every case
 * except the template, lays out its sheet set with PrepareSheets. ReleaseExcel and ResetExcel
 * switch the application back and end the session through EndExport, which records the workbooks
 * the application saved before destroying it; TakeSavedWorkbooks later hands that list over once.
 * Bracket colours, bracket patterns and the border helpers on CurrentRange complete the shared
 * routines.
 */
#include "sheets/model/sheet_excel.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "core/app_window.h"
#include "core/settings.h"
#include "xlsx/book.h"
#include "xlsx/error.h"
#include "xlsx/zip_package.h"

namespace corvane {

std::unique_ptr<ExcelApplication> ExcelApp;
Range CurrentRange;

namespace {

std::vector<std::filesystem::path> g_savedWorkbooks;

// Position n of set 0 is names[n-1], so this order is what SetSheet(book, 0, n) resolves.
constexpr std::string_view kMeetingSheets[] = {"1R", "2R", "3R", "4R",  "5R",  "6R",  "7R",
                                               "8R", "9R", "10R", "11R", "12R", "成績"};
constexpr std::string_view kOddsSheets[] = {"単複", "枠連", "馬連", "ワイドL", "ワイドH", "馬単", "３連複", "３連単"};

constexpr std::string_view kCannotStart = "エクセルの起動が出来ません";

// Heading, file and reason go on separate lines of one critical message.
void ShowCannotStart(AppWindow& window, const std::string& file, const std::string& reason) {
  window.ShowMessage(std::string(kCannotStart) + "\n" + file + "\n" + reason, MessageIcon::Critical, "");
}

// The year folder and the workbook name come from the race list: they must name a file in
// the year folder and nothing else.
bool SafeYearFolder(std::string_view folder) {
  // Accepts one to eight ASCII digits only, so a separator, dot or drive letter can never reach
  // the path.
  return !folder.empty() && folder.size() <= 8 &&
         std::all_of(folder.begin(), folder.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SafeFileName(std::string_view name) {
  // These checks keep the name a single entry inside the year folder.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:*?\"<>|") == std::string_view::npos &&
         std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::filesystem::path Utf8Path(std::string_view text) {
  // The bytes are taken as UTF-8 code units one for one, rather than through the narrow locale
  // encoding.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

void RestoreApplication(ExcelApplication& application) {
  application.SetScreenUpdating(true);
  application.SetCalculation(xlCalculationAutomatic);
  application.SetVisible(true);
  // Only a minimized window is brought back to normal; a maximized one is left as it is.
  if (application.WindowState() == xlMinimized) application.SetWindowState(xlNormal);
}

void EndExport() {
  // CurrentRange keeps a worksheet pointer, so it is emptied before the application is destroyed.
  CurrentRange = Range();
  // The saved list is copied while ExcelApp still exists; after reset() there is nothing left to
  // ask.
  if (ExcelApp) g_savedWorkbooks = ExcelApp->SavedWorkbooks();
  ExcelApp.reset();
}

}  // namespace

bool PrepareExcel(const Settings& settings, AppWindow& window, std::string_view yearFolder,
                  std::string_view workbookName, int kind) {
  // At least 1 MB; the setting in megabytes is shifted by 20 into bytes, e.g. 50 gives 52,428,800.
  // It is set on every call, not only when a session starts.
  xlsx::ZipPackage::SetPartSizeLimit(static_cast<std::uint64_t>(std::max(settings.MaxPartMB, 1)) << 20);
  if (!ExcelApp) {
    // A new export: what the last one saved is no longer news.
    ExcelApp = std::make_unique<ExcelApplication>(&window);
    // Clearing here rather than in EndExport keeps the last export's list available to
    // TakeSavedWorkbooks until the next export begins.
    g_savedWorkbooks.clear();
  }
  // Set on every call, so the application uses the window passed most recently.
  ExcelApp->SetWindow(&window);
  ExcelApp->SetCalculation(xlCalculationManual);
  ExcelApp->SetScreenUpdating(false);

  // A workbook already open under this name is reused without touching its file.
  if (Workbook* open = ExcelApp->Workbooks().Item(workbookName)) {
    open->Activate();
    PrepareSheets(kind);
    return true;
  }

  // The template comes from the writable folder, skips the year-folder and file-name checks and
  // gets no PrepareSheets call.
  if (workbookName == kTemplateWorkbookName) {
    const std::filesystem::path path = WritableFolder(settings) / Utf8Path(kTemplateWorkbookName);
    if (ExcelApp->Workbooks().Open(path) == nullptr) {
      ShowCannotStart(window, xlsx::PathText(path), ExcelApp->Workbooks().LastError());
      return false;
    }
    ExcelApp->SetCalculation(xlCalculationManual);
    ExcelApp->SetScreenUpdating(false);
    return true;
  }

  // Checked before any path is built, so a bad part never reaches create_directories or Open.
  if (!SafeYearFolder(yearFolder) || !SafeFileName(workbookName)) {
    ShowCannotStart(window, std::string(yearFolder) + "/" + std::string(workbookName), "ファイル名が正しくありません");
    return false;
  }
  const std::filesystem::path folder = FolderPath(settings.DirXls) / Utf8Path(yearFolder);
  std::error_code error;
  // The error_code form does not throw, and an already existing folder is not an error.
  std::filesystem::create_directories(folder, error);
  if (error) {
    ShowCannotStart(window, xlsx::PathText(folder), "フォルダを作れません (" + error.message() + ")");
    return false;
  }
  const std::filesystem::path path = folder / Utf8Path(workbookName);
  // If existence cannot be determined, exists returns false here and the create branch runs.
  if (std::filesystem::exists(path, error)) {
    if (ExcelApp->Workbooks().Open(path) == nullptr) {
      ShowCannotStart(window, xlsx::PathText(path), ExcelApp->Workbooks().LastError());
      return false;
    }
  } else {
    Workbook& added = ExcelApp->Workbooks().Add();
    std::string reason;
    if (!added.TrySaveAs(path, reason)) {
      // A workbook that could not be saved is closed again, so the failed call leaves no new
      // workbook open.
      ExcelApp->Workbooks().Close(added);
      ShowCannotStart(window, xlsx::PathText(path), reason);
      return false;
    }
  }
  PrepareSheets(kind);
  return true;
}

namespace {

std::span<const std::string_view> SheetSetNames(int kind) {
  // Kinds other than 0 and 1 give an empty set, so PrepareSheets only selects sheet 1.
  if (kind == 0) return kMeetingSheets;
  if (kind == 1) return kOddsSheets;
  return {};
}

// "Sheet1", "Sheet2", ...: what a new workbook's sheets are called before we name them.
bool DefaultSheetName(std::string_view name) {
  // Needs at least one digit after "Sheet": "Sheet" and "Sheet1a" fail, "Sheet12" passes.
  if (name.size() <= 5 || name.substr(0, 5) != "Sheet") return false;
  return std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void PrepareSheets(int kind) {
  if (!ExcelApp) return;
  ExcelApp->SetCalculation(xlCalculationManual);
  ExcelApp->SetScreenUpdating(false);
  Workbook* workbook = ExcelApp->ActiveWorkbook();
  if (workbook == nullptr) return;

  const std::span<const std::string_view> names = SheetSetNames(kind);
  WorksheetCollection& sheets = workbook->Worksheets();
  // Sheets are found by name wherever the user has moved them, and a sheet of any other
  // name is never taken over: users keep their own sheets in these workbooks. Only a
  // workbook that holds none of the names yet (one we just created) has its blank default
  // sheets named in order.
  const bool fresh = std::none_of(names.begin(), names.end(),
                                  [&](std::string_view name) { return sheets.Item(name) != nullptr; });
  // position carries over from one name to the next, so each default sheet is claimed once and in
  // workbook order; e.g. with Sheet1..Sheet3 and set 1, the first three odds names rename them and
  // the other five are added.
  int position = 1;
  for (std::string_view name : names) {
    if (sheets.Item(name) != nullptr) continue;
    Worksheet* blank = nullptr;
    if (fresh) {
      for (; position <= sheets.Count() && blank == nullptr; ++position) {
        Worksheet& candidate = sheets.Item(position);
        if (DefaultSheetName(candidate.Name())) blank = &candidate;
      }
    }
    (blank != nullptr ? *blank : sheets.Add()).SetName(name);
  }
  // Sheet 1 by position is selected, whatever its name.
  if (sheets.Count() > 0) sheets.Item(1).Select();
}

Worksheet& SetSheet(Workbook& workbook, int kind, int position) {
  const std::span<const std::string_view> names = SheetSetNames(kind);
  // A position inside the set is resolved by name; outside the set, or when that name is missing,
  // by position instead.
  if (position >= 1 && position <= static_cast<int>(names.size())) {
    if (Worksheet* sheet = workbook.Sheets(names[static_cast<size_t>(position - 1)])) return *sheet;
  }
  return workbook.Worksheets(position);
}

void ReleaseExcel() {
  if (ExcelApp) {
    RestoreApplication(*ExcelApp);
    if (Workbook* active = ExcelApp->ActiveWorkbook()) active->Activate();
  }
  EndExport();
}

void ResetExcel() {
  // Without a session only CurrentRange is cleared; g_savedWorkbooks is left for
  // TakeSavedWorkbooks.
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
  // Swapping leaves the global empty, so a second call returns nothing until another export ends.
  saved.swap(g_savedWorkbooks);
  return saved;
}

int BracketColour(int bracket) {
  // The values are palette indexes for InteriorFormat::SetColorIndex; the default of 0 lies
  // outside the palette, so a fill set from it changes nothing.
  switch (bracket) {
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

// Any bracket other than 2 or 4, including invalid ones, gets black text.
int BracketFontColour(int bracket) { return bracket == 2 || bracket == 4 ? 2 : 1; }

std::string BracketPattern(int runners) {
  if (runners <= 0) return "";
  if (runners <= 8) return "11111111";
  // Horses fill the brackets evenly, the extra ones going to the last brackets. A digit holds
  // at most 9 horses per bracket, far beyond any real field.
  const int capped = std::min(runners, 72);
  // 18 runners: base 2, extra 2, so brackets 7 and 8 (above 6) get 3; 10 runners give "11111122".
  const int base = capped / 8, extra = capped % 8;
  std::string pattern;
  for (int bracket = 1; bracket <= 8; ++bracket) {
    pattern += static_cast<char>('0' + base + (bracket > 8 - extra ? 1 : 0));
  }
  return pattern;
}

void HairlineBorders(int mode) {
  if (CurrentRange.IsNothing()) return;
  // Mode 1 or a negative mode draws only the inside verticals; mode 0 adds top and bottom edges
  // without inside horizontals, and mode 2 or more adds inside horizontals without those edges.
  CurrentRange.Borders(xlInsideVertical).SetWeight(xlHairline);
  if (mode == 0) {
    CurrentRange.Borders(xlEdgeTop).SetWeight(xlHairline);
    CurrentRange.Borders(xlEdgeBottom).SetWeight(xlHairline);
  }
  if (mode >= 2) CurrentRange.Borders(xlInsideHorizontal).SetWeight(xlHairline);
}

void ThinFrame() {
  if (CurrentRange.IsNothing()) return;
  // Each call applies its edge to every area of CurrentRange separately.
  CurrentRange.Borders(xlEdgeLeft).SetWeight(xlThin);
  CurrentRange.Borders(xlEdgeTop).SetWeight(xlThin);
  CurrentRange.Borders(xlEdgeBottom).SetWeight(xlThin);
  CurrentRange.Borders(xlEdgeRight).SetWeight(xlThin);
}

}  // namespace corvane
