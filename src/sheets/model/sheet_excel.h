// The routines every sheet writer shares: preparing the workbook an export writes to and its
// sheet set, handing the application back at the end, bracket colours and patterns, and the
// border styles drawn on CurrentRange.
//
// An export runs: PrepareExcel for each workbook it meets (it becomes the active one), write
// through ExcelApp, Save each prepared workbook, then ReleaseExcel. Between exports nothing
// stays open.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/model/excel_app.h"
#include "sheets/model/range.h"

namespace corvane {

struct Settings;
class AppWindow;

// The application of the running export; empty between exports.
extern std::unique_ptr<ExcelApplication> ExcelApp;
// The range HairlineBorders and ThinFrame draw on; writers set it first.
extern Range CurrentRange;

inline constexpr std::string_view kTemplateWorkbookName = "Corvane.xlsm";

// Makes `workbookName` the active workbook with the sheet set of `kind` (0: "1R".."12R" and
// "成績"; 1: the eight odds sheets; other kinds: the sheets as they are). An open workbook of
// that name is activated; otherwise the file DirXls/yearFolder/workbookName is opened, or
// created and saved when missing; "Corvane.xlsm" is opened from the program folder.
// On failure it shows "エクセルの起動が出来ません" with the file and the reason, touches no file
// and returns false: the export then has nothing to write into.
bool PrepareExcel(const Settings& settings, AppWindow& window, std::string_view yearFolder,
                  std::string_view workbookName, int kind);
// Makes sure the active workbook holds every worksheet of the set of `kind`, found by name
// wherever it stands; a missing one is added at the end (in a workbook we just created, its
// blank default sheets are named in order instead). Sheets of other names are left alone.
// Selects worksheet 1.
void PrepareSheets(int kind);
// The worksheet of the set of `kind` at `position` (from 1) of the set, by its name: race n
// is SetSheet(book, 0, n) wherever the user moved it. Other kinds: by position.
Worksheet& SetSheet(Workbook& workbook, int kind, int position);
// Ends an export: the application's switches back on, CurrentRange and ExcelApp cleared.
// Unsaved changes are dropped: writers save what they prepared first.
void ReleaseExcel();
// As ReleaseExcel without activating a workbook; nothing when no export is running.
void ResetExcel();
// Nothing to do: the template is read by PrepareExcel itself, and opening it in a desktop
// program first would only lock the file the export must rewrite.
void EnsureTemplateOpen();

// Workbooks the last released export saved (for the window to open when the user wants it);
// the list is handed over once, and the next export starts a new one.
std::vector<std::filesystem::path> TakeSavedWorkbooks();

// Palette index of a bracket's fill: 1 white, 2 black, 3 red, 4 blue, 5 yellow, 6 green,
// 7 orange, 8 rose; 0 for anything else.
int BracketColour(int bracket);
// White text on the black and blue brackets, black elsewhere.
int BracketFontColour(int bracket);
// Horses per bracket 1-8 as eight digits ("22222233" for 18 runners); "" for none.
std::string BracketPattern(int runners);
// On CurrentRange: inside vertical hairlines; mode 0 adds top and bottom edges, mode 2 or
// more the inside horizontal lines.
void HairlineBorders(int mode);
// On CurrentRange: thin left, top, bottom and right edges.
void ThinFrame();

}  // namespace corvane
