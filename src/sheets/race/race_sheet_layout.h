// The layout of the race sheet and the results list as data: column positions, header texts
// and widths, fills, alignments, number formats, borders and frames. Nothing here reads the
// store, so the same routines lay out a sheet for the writer and for the benchmark baseline.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "records/record_reader.h"
#include "sheets/model/worksheet.h"
#include "sheets/shared/sheet_grid.h"

namespace corvane {

class AppWindow;

// The race sheet's rows: header row 6, captions above it in row 5, horse number n in row n + 6.
inline constexpr int kCaptionRow = 5;
inline constexpr int kHeaderRow = 6;
constexpr int RunnerRow(int horse) { return horse + kHeaderRow; }
inline constexpr int kLastSheetColumn = Col("KH");

// Past-run block k (1-5): twenty columns from 20k + 14; six further columns from 6k + 128.
inline constexpr int kPastRuns = 5;
inline constexpr int kPastRunColumns = 20;
inline constexpr int kPastRunExtraColumns = 6;
constexpr int PastRunColumn(int k, int f) { return 20 * k + 14 + (f - 1); }
constexpr int PastRunExtraColumn(int k, int d) { return 6 * k + 128 + (d - 1); }

// Horse-record columns right of the past runs.
inline constexpr int kIntervalColumn = Col("FH");  // FH:FK intervals between past runs
inline constexpr int kRunDateColumn = Col("FL");   // FL:FO dates of past runs 1-4
inline constexpr int kHorseGroupColumn = Col("FP");  // 27 groups of four from FP
inline constexpr int kRunningStyleColumn = Col("JT");
inline constexpr int kPrizeColumn = Col("JX");
inline constexpr int kBirthDayColumn = Col("JZ");
inline constexpr int kLuckyNumberColumn = Col("KA");
inline constexpr int kPedigreeColumn = Col("KB");  // KB:KH
constexpr int HorseGroupColumn(int group, int place) { return 4 * group + 167 + place; }

// The results list "成績": race r in row r + 1; place block p (1-5) from column 17p + 15.
inline constexpr int kResultsSheet = 13;
inline constexpr int kPlaces = 5;
inline constexpr int kPlaceBlockColumns = 17;
constexpr int ResultsRow(int race) { return race + 1; }
constexpr int PlaceBlockColumn(int p, int item) { return 17 * p + 15 + (item - 1); }
inline constexpr int kPlaceHorseColumn = Col("AA");  // AA:AE horse numbers of places 1-5
inline constexpr int kJumpMileColumn = Col("DM");
inline constexpr int kLapColumn = Col("DN");         // DN:EL laps 1-25
inline constexpr int kLaps = 25;
inline constexpr int kLastResultsColumn = Col("DL");

// Race-sheet columns A to AG.
std::span<const ColumnHeader> RunnerHeaders();
// One past-run block (the first header is replaced per block) and one six-column block.
std::span<const ColumnHeader> PastRunHeaders();
std::span<const ColumnHeader> PastRunExtraHeaders();
// Results-list columns A to Z, and one place block (labels take the place digit).
std::span<const ColumnHeader> ResultsHeaders();
std::span<const ColumnHeader> PlaceBlockHeaders();
// The 27 group labels of the horse-record counts.
std::span<const std::string_view> HorseGroupLabels();

// Which corner columns of the past-run blocks show the horse weight and its change instead
// (the export's options).
struct PastRunOptions {
  bool weightForFirstCorner = false;   // RaceBatai
  bool changeForSecondCorner = false;  // RaceZogen
};

// What the layout of one race sheet depends on.
struct RaceSheetShape {
  int runners = 0;
  bool jump = false;  // a jump race: "芝ダ" captions
  PastRunOptions options;
  // The horses registered for a special race (one row per registration slot) instead of a
  // race's runners: the registration's own columns (horse symbol, local or overseas, east or
  // west) in D, O and P, no race-day labels in the head rows, every column group framed down
  // to the last horse, and the prize-money columns formatted as amounts.
  bool registration = false;
};

// The sheet cleared and whitened, header row 6 of every column group with its widths and
// fills, the fixed labels of the head rows and their formats (WriteRaceHeader's layout).
// Events are let through per header column.
void LayOutRaceHeader(Worksheet& sheet, AppWindow& window, const RaceSheetShape& shape);
// Header rows 5 and 6 of the past runs and the horse record, with their widths, fills,
// formats and the frames of the six-column blocks.
void LayOutPastRunHeaders(Worksheet& sheet, AppWindow& window, const RaceSheetShape& shape);
// Status texts shown while the header is laid out.
inline constexpr std::string_view kRaceSheetStatus = "レースシート。。。";
inline constexpr std::string_view kPastRunStatus = "過去５走シート。。。";
inline constexpr std::string_view kHorseSheetStatus = "馬毎シート。。。";

// Fonts, alignments and formats of the runner rows, the hairlines and frame of the header
// row and the frames of the brackets (WriteRunnerRows' layout, after the rows are written).
void LayOutRunnerArea(Worksheet& sheet, int runners);
// The fonts, alignments and number formats of columns A to AG of the rows 7 to `lastRow` and
// the fill of T6:AG6, which the race sheet and the special race sheet share.
void LayOutRunnerColumns(Worksheet& sheet, int lastRow);

// A cell of the head rows from the race's record: an RA record, or a TK record for the cells
// it names alike (`raceOnly` cells are left out for it).
struct RaceHeadCell {
  int row, column;
  std::string_view member;
  std::string_view suffix = "";  // text after the value
  bool trim = false;             // half-width blanks trimmed
  bool shortDate = false;        // "yy年mm月dd日"
  bool raceOnly = false;         // only from a race's RA record
  int index = 0;                 // of an indexed member
};
// `cells` of `record` into the head rows (`raceRecord`: an RA record, else a TK record).
void WriteHeadCells(Worksheet& sheet, const RecordReader& record, bool raceRecord, std::span<const RaceHeadCell> cells);
// The head rows of a race sheet from the race's record (`raceRecord`: an RA record), or of a
// special race sheet from its TK record: names, conditions, the course division with "ｺｰｽ"
// beside it when there is one, and for a race the start time, weather, going, prize money
// and furlong times.
void WriteRaceHead(Worksheet& sheet, const RecordReader& record, bool raceRecord);
// The first horse number of each bracket 1-8 by the bracket pattern of `runners` (0 where
// the bracket is empty).
struct BracketSpan {
  int first = 0;
  int horses = 0;
};
BracketSpan BracketOf(int runners, int bracket);

// How a race sheet of `rows` runners (or registered horses) prints: landscape at a scale that
// keeps the type readable, the head rows and the bracket, number and name columns on every
// page; a race's brackets (a registration list's horses) stay on one page.
void PrintRaceSheet(Worksheet& sheet, int rows, bool brackets);

// Header row and formats of the results list (PrepareResultsSheet).
void LayOutResultsSheet(Worksheet& sheet);
// The results list prints at a readable scale with its header row and the columns that name
// the race on every page.
void PrintResultsSheet(Worksheet& sheet);

}  // namespace corvane
