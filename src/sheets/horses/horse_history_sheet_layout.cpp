/*
 * Holds the horse-history layout as constant tables and applies it. The tables are the column
 * headers with their widths, the fixed labels, the race head cells and the readers of a run row;
 * the block writer reaches the tables through the span getters. LayOutHistorySheet prepares the
 * sheet once and WriteHistoryHead fills its four race rows. For each horse, LayOutHistoryBlock
 * runs before its runs are written and LayOutHistoryRuns after them, since the run formats need
 * the final count.
 */
#include "sheets/horses/horse_history_sheet_layout.h"

#include "records/text_routines.h"
#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

// One entry per column from A, in order: entry i is column i + 1 both for the header text and for
// the width grouping, so inserting an entry shifts every later column. The static_assert ties the
// count to AI.
constexpr ColumnHeader kHistoryHeaders[] = {
    {"出走日", 10}, {"間隔", 6},  {"馬場", 4},   {"発走", 4},       {"外回", 4},       {"状態", 4},  {"条件", 8},
    {"特別", 6},    {"距離", 6},  {"頭数", 5},   {"着順", 4},       {"人気", 4},       {"入線", 4},  {"タイム", 5},
    {"着差", 4},    {"上り", 4},  {"１角", 4},   {"２角", 4},       {"３角", 4},       {"４角", 4},  {"脚質", 4},
    {"異常", 6},    {"DM", 4},    {"ﾏｲﾆﾝｸﾞ", 7}, {"誤差+", 5},      {"誤差-", 5},      {"本題", 20}, {"枠", 4},
    {"馬", 4},      {"騎手", 10}, {"斤量", 5},   {"見習", 4},       {"Ｂ", 4},         {"１(２)着馬", 15},
    {"１(２)着馬", 15},
};
static_assert(std::size(kHistoryHeaders) == kLastHistoryColumn);

// Each entry gives a head row, a column, the member read by name through the RecordReader and a
// text to go with it; one table serves RA and TK alike.
constexpr HistoryHeadCell kHeadCells[] = {
    {1, Col("C"), "Baba", ""},
    {1, Col("D"), "Race", ""},
    {1, Col("E"), "JvDate", "", false, true},
    {2, Col("C"), "Kaiji", "回"},
    {2, Col("D"), "Nichi", "日"},
    {2, Col("E"), "Sara", "", true},
    {3, Col("D"), "HassoTime", "", false, false, true},
    {3, Col("E"), "Hondai", "", true},
    {1, Col("I"), "Class", ""},
    {2, Col("I"), "Kyori", ""},
    {3, Col("I"), "TrackRyaku", ""},
    {4, Col("I"), "TrackRL", ""},
    {1, Col("J"), "Juryo", ""},
    {2, Col("J"), "Course", "", true},
    {3, Col("J"), "Tenki", "", false, false, true},
};

struct FixedLabel {
  int row, column;
  std::string_view text;
};
// Labels that do not depend on the race, written once per sheet by LayOutHistorySheet.
constexpr FixedLabel kHeadLabels[] = {
    {3, Col("C"), "発走"}, {1, Col("H"), "条件"}, {2, Col("H"), "距離"},
    {3, Col("H"), "馬場"}, {4, Col("H"), "廻り"}, {4, Col("J"), "頭数"},
};
// Written to row r - 2 from column N, above the counts WriteHorseBlock puts in N to R of the horse
// line.
constexpr std::string_view kRecordLabels[] = {"戦", "１着", "２着", "３着", "着外"};

// Copied from the run's own SE record. A, B, E and AB are left out because WriteRun fills them
// itself, and F to J and AA are left out because they come from the race.
constexpr RunCell kRunCells[] = {
    {Col("C"), [](const JvSei& s) { return s.Baba(); }},
    {Col("D"), [](const JvSei& s) { return s.Race(); }},
    {Col("K"), [](const JvSei& s) { return s.ChakuKakutei(); }},
    {Col("L"), [](const JvSei& s) { return s.Ninki(); }},
    {Col("M"), [](const JvSei& s) { return s.ChakuNyusen(); }},
    {Col("N"), [](const JvSei& s) { return s.Time(); }},
    {Col("O"), [](const JvSei& s) { return s.TimeDiff(); }},
    {Col("P"), [](const JvSei& s) { return s.HaronTimeL3(); }},
    {Col("Q"), [](const JvSei& s) { return s.Corner(1); }},
    {Col("R"), [](const JvSei& s) { return s.Corner(2); }},
    {Col("S"), [](const JvSei& s) { return s.Corner(3); }},
    {Col("T"), [](const JvSei& s) { return s.Corner(4); }},
    {Col("U"), [](const JvSei& s) { return s.Kyakusitu(); }},
    {Col("V"), [](const JvSei& s) { return s.Ijo(); }},
    {Col("W"), [](const JvSei& s) { return s.DataMiningRank(); }},
    {Col("X"), [](const JvSei& s) { return s.DataMiningTime(); }},
    {Col("Y"), [](const JvSei& s) { return s.DataMiningGosaP(); }},
    {Col("Z"), [](const JvSei& s) { return s.DataMiningGosaM(); }},
    {Col("AC"), [](const JvSei& s) { return s.UmaNo(); }},
    {Col("AD"), [](const JvSei& s) { return s.Kisi(); }},
    {Col("AE"), [](const JvSei& s) { return s.Futan(); }},
    {Col("AF"), [](const JvSei& s) { return s.Minarai(); }},
    {Col("AG"), [](const JvSei& s) { return s.Blinker(); }},
    {Col("AH"), [](const JvSei& s) { return s.ChakuWinName(1); }},
    {Col("AI"), [](const JvSei& s) { return s.ChakuWinName(2); }},
};

// Read from the RA record of the run's race, so these cells stay blank when the cache has no such
// race.
constexpr PastRaceCell kPastRaceCells[] = {
    {Col("F"), [](const JvDen& d) { return d.JotaiSiba() + d.JotaiDirt(); }},
    {Col("G"), [](const JvDen& d) { return d.Class(); }},
    {Col("H"), [](const JvDen& d) { return d.Ryakusyo3(); }},
    {Col("I"), [](const JvDen& d) { return d.TrackRyaku() + d.Kyori(); }},
    {Col("J"), [](const JvDen& d) { return d.Tosu(); }},
    {Col("AA"), [](const JvDen& d) { return d.Ryakusyo10(); }},
};

// Palette indexes of the sheet's fills.
constexpr int kWhite = 2;
constexpr int kRose = 38;
constexpr int kLightTurquoise = 34;
constexpr int kLightYellow = 36;
constexpr int kLavender = 39;
constexpr int kPaleBlue = 40;

}  // namespace

std::span<const ColumnHeader> HistoryHeaders() { return kHistoryHeaders; }
std::span<const HistoryHeadCell> HistoryHeadCells() { return kHeadCells; }
std::span<const RunCell> HistoryRunCells() { return kRunCells; }
std::span<const PastRaceCell> HistoryPastRaceCells() { return kPastRaceCells; }

// Landscape at a scale that keeps the type readable (one page across would print the 210
// characters of columns at under 5 points where the spreadsheet's fonts run wide), the race's
// rows and the run dates on every page.
constexpr PrintLayout kHistoryPrint{true, 55, 1, kHistoryHeadRows, 1, 1};

void FinishHistoryPrinting(Worksheet& sheet, std::span<const RowBlock> horses) {
  FinishPrinting(sheet, kHistoryPrint, horses, kLastHistoryColumn);
}

// The whole sheet is cleared first, so rewriting a race leaves none of an earlier, longer list of
// blocks behind.
void LayOutHistorySheet(Worksheet& sheet) {
  sheet.Cells().Clear();
  sheet.Cells().Interior().SetColorIndex(kWhite);
  sheet.Select();
  SetPrintLayout(sheet, kHistoryPrint);
  sheet.Range("B1:D4,H1:K4").SetHorizontalAlignment(xlCenter);
  for (const FixedLabel& label : kHeadLabels) Put(sheet, label.row, label.column, label.text);
  // Runs of equal widths are set together: the engine keeps columns as runs.
  int first = 1;
  // Widths run 10, 6, 4, 4, 4, 4, 8…, so columns C to F (3 to 6) are set in one call when column 7
  // breaks the run. The loop goes one past AI to flush the last run, and at that step it skips the
  // comparison so it never reads past the table.
  for (int column = 2; column <= kLastHistoryColumn + 1; ++column) {
    if (column <= kLastHistoryColumn && kHistoryHeaders[column - 1].width == kHistoryHeaders[first - 1].width) continue;
    Block(sheet, 1, first, 1, column - 1).SetColumnWidth(kHistoryHeaders[first - 1].width);
    first = column;
  }
}

// raceRecord only decides whether the going goes into K3. The course label in K2 appears only when
// Course is not blank.
void WriteHistoryHead(Worksheet& sheet, const RecordReader& race, bool raceRecord, std::string_view runners) {
  WriteHeadCells(sheet, race, raceRecord, kHeadCells);
  if (!TrimBlanks(race.Get("Course")).empty()) Put(sheet, 2, Col("K"), "ｺｰｽ");
  if (raceRecord) Put(sheet, 3, Col("K"), TrimBlanks(race.Get("JotaiSiba") + race.Get("JotaiDirt")));
  Put(sheet, 4, Col("K"), runners);
}

// Row r - 1 is only centred here; its values come from the sheet's own writer and from
// WriteHorseBlock's totals.
void LayOutHistoryBlock(Worksheet& sheet, int r) {
  for (int column = 1; column <= kLastHistoryColumn; ++column)
    Put(sheet, r, column, kHistoryHeaders[column - 1].text);
  for (std::size_t i = 0; i < std::size(kRecordLabels); ++i)
    Put(sheet, r - 2, Col("N") + static_cast<int>(i), kRecordLabels[i]);
  Range centred = Block(sheet, r - 1, Col("B"), r - 1, Col("F"));
  centred.AddArea(Block(sheet, r - 1, Col("K"), r - 1, Col("M")).AreaAt(0));
  centred.AddArea(Block(sheet, r - 2, Col("N"), r - 2, Col("R")).AreaAt(0));
  centred.SetHorizontalAlignment(xlCenter);

  const Range header = Block(sheet, r, 1, r, kLastHistoryColumn);
  header.SetHorizontalAlignment(xlCenter);
  header.Interior().SetColorIndex(kLavender);
  header.Font().SetColorIndex(kWhite);
  FrameBlock(header, 1);
}

void MarkRun(Worksheet& sheet, int row, int place, bool favourite) {
  // Any place other than 1 to 3 gets no fill; the favourite's fill on L is independent of the
  // place.
  const int fill = place == 1 ? kRose : place == 2 ? kLightTurquoise : place == 3 ? kLightYellow : 0;
  if (fill != 0) sheet.Cells(row, Col("K")).Interior().SetColorIndex(fill);
  if (favourite) sheet.Cells(row, Col("L")).Interior().SetColorIndex(kPaleBlue);
}

void LayOutHistoryRuns(Worksheet& sheet, int r, int runs) {
  // A horse without runs gets no run formats. Otherwise last is r + runs: header row 8 with 5 runs
  // formats rows 9 to 13.
  if (runs <= 0) return;
  const int last = r + runs;
  Block(sheet, r + 1, Col("A"), last, Col("A")).SetNumberFormatLocal("yyyy/mm/dd");
  Block(sheet, r + 1, Col("O"), last, Col("P")).SetNumberFormatLocal("0.0");
  Range centred = Block(sheet, r + 1, Col("A"), last, Col("N"));
  centred.AddArea(Block(sheet, r + 1, Col("Q"), last, Col("X")).AreaAt(0));
  centred.AddArea(Block(sheet, r + 1, Col("AB"), last, Col("AG")).AreaAt(0));
  centred.SetHorizontalAlignment(xlCenter);
  // The frame gets 1 for a single run row and 2 otherwise.
  FrameBlock(Block(sheet, r + 1, 1, last, kLastHistoryColumn), runs == 1 ? 1 : 2);
}

}  // namespace corvane
