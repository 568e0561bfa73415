/*
 * Holds the odds sheet's fixed tables and the routines that format it. Callers read captions,
 * announcement rows and block lists through the span accessors. LayOutOddsSheet clears every cell,
 * so it must run before anything is written to the sheet. FormatOddsTable, FrameOddsMatrix and
 * FrameOddsRange then style what was written, and FinishOddsPrinting comes last. Framing goes
 * through the shared CurrentRange, so each frame replaces the range of the one before.
 */
#include "sheets/odds/odds_sheet_layout.h"

#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"

namespace corvane {
namespace {

// The array is sized by kOddsTableColumns, so a sixteenth caption fails to compile; a missing one
// would be an empty string_view.
constexpr std::string_view kTableCaptions[kOddsTableColumns] = {
    "馬番", "単勝", "複勝L", "複勝H", "単人気", "複人気", "人気", "馬番",
    "単勝", "人気", "馬番", "複勝L", "人気", "馬番", "複勝H",
};

constexpr std::string_view kAnnouncementCaptions[] = {"発表時間", "式別", "票数"};

// Rows 6 to 13, one per bet type. The O1 reader feeds three rows, each with its own vote member;
// every other reader gives its total through HyoUma.
constexpr AnnouncementRow kAnnouncementRows[] = {
    {6, "単勝", OddsSource::Wak, "HyoTan"},
    {7, "複勝", OddsSource::Wak, "HyoFuk"},
    {8, "枠連", OddsSource::Wak, "HyoWak"},
    {9, "馬連", OddsSource::Uma, "HyoUma"},
    {10, "ワイド", OddsSource::Wide, "HyoUma"},
    {11, "馬単", OddsSource::Tan, "HyoUma"},
    {12, "３連複", OddsSource::Fuk, "HyoUma"},
    {13, "３連単", OddsSource::Tan3, "HyoUma"},
};

// Both quinella-place blocks share flag 1 and the Wide reader, so one option writes or omits both.
constexpr PairBlock kPairBlocks[] = {
    {"馬連", 0, OddsSource::Uma, PairValue::Odds, true},
    {"ワイドL", 1, OddsSource::Wide, PairValue::WideLow, false},
    {"ワイドH", 1, OddsSource::Wide, PairValue::WideHigh, true},
    {"馬単", 2, OddsSource::Tan, PairValue::Odds, true},
};

constexpr TripleBlock kTripleBlocks[] = {
    {"３連複", 3, OddsSource::Fuk},
    {"３連単", 4, OddsSource::Tan3},
};

// The odds by horse number (A:F), and the three rankings (rank, horse, odds) with the
// columns centred in their horse rows.
constexpr int kByHorseFirst = Col("A"), kByHorseLast = Col("F");
// Each ranking spans three columns (rank, horse, odds). Only the first two are centred; the odds
// column keeps its number format's alignment.
struct TableGroup {
  int first, last;
  int centreFirst, centreLast;
};
constexpr TableGroup kRankings[] = {
    {Col("G"), Col("I"), Col("G"), Col("H")},
    {Col("J"), Col("L"), Col("J"), Col("K")},
    {Col("M"), Col("O"), Col("M"), Col("N")},
};

void Caption(const Range& range) {
  range.Font().SetColorIndex(kOddsCaptionFont);
  range.Interior().SetColorIndex(kOddsCaptionFill);
}

}  // namespace

std::span<const std::string_view> OddsTableCaptions() { return kTableCaptions; }
std::span<const std::string_view> AnnouncementCaptions() { return kAnnouncementCaptions; }
std::span<const AnnouncementRow> AnnouncementRows() { return kAnnouncementRows; }
std::span<const PairBlock> PairBlocks() { return kPairBlocks; }
std::span<const TripleBlock> TripleBlocks() { return kTripleBlocks; }

// For example, '3' gives 最終. Any kubun not listed, such as '1', gives an empty label.
std::string_view OddsKindLabel(char dataKubun) {
  switch (dataKubun) {
    case '2': return "前日最終";
    case '3': return "最終";
    case '4':
    case '5': return "確定";
    default: return {};
  }
}

void LayOutOddsSheet(Worksheet& sheet) {
  sheet.Cells().Clear();
  sheet.Cells().Interior().SetColorIndex(kOddsSheetFill);
  sheet.Columns().SetColumnWidth(kOddsColumnWidth);
  // Matrices run for hundreds of rows: every printed page names the race and the odds' time.
  SetPrintLayout(sheet, kOddsPrint);
  sheet.Select();
  sheet.Range("A1").Select();
  // One call centres several areas: head cells, both caption groups and the bet-type cells of rows
  // 6 to 13.
  sheet.Range("A1:B1,A5:O5,Q5:R5,P6:Q13").SetHorizontalAlignment(xlCenter);

  for (std::size_t i = 0; i < std::size(kTableCaptions); ++i)
    Put(sheet, kOddsCaptionRow, 1 + static_cast<int>(i), kTableCaptions[i]);
  for (std::size_t i = 0; i < std::size(kAnnouncementCaptions); ++i)
    Put(sheet, kOddsCaptionRow, kAnnouncementTimeColumn + static_cast<int>(i), kAnnouncementCaptions[i]);
  for (const AnnouncementRow& row : kAnnouncementRows) Put(sheet, row.row, kAnnouncementTypeColumn, row.betType);
}

void FrameOddsRange(const Range& range) {
  CurrentRange = range;
  HairlineBorders(2);
  ThinFrame();
}

// For row 20 and size 8, the odds format covers B21:I28, while the frame covers A20:I28, including
// the header row and the number column.
void FrameOddsMatrix(Worksheet& sheet, int row, int size) {
  Block(sheet, row + 1, 2, row + size, size + 1).SetNumberFormatLocal("0.0");
  FrameOddsRange(Block(sheet, row, 1, row + size, size + 1));
}

void FormatOddsTable(Worksheet& sheet, int runners) {
  // For 12 runners, the table runs from row 6 to row 17.
  const int last = OddsTableRow(runners);
  const int first = OddsTableRow(1);
  // Odds read with their decimal (6.0, not 6); popularity and ranks stay whole numbers.
  Range odds = Block(sheet, first, Col("B"), last, Col("D"));
  // Adding the I, L and O columns as extra areas lets one format call cover all four odds areas.
  for (const char* column : {"I", "L", "O"}) odds.AddArea(Block(sheet, first, Col(column), last, Col(column)).AreaAt(0));
  odds.SetNumberFormatLocal("0.0");
  Block(sheet, first, Col("A"), last, Col("A")).SetHorizontalAlignment(xlCenter);
  Block(sheet, first, Col("E"), last, Col("F")).SetHorizontalAlignment(xlCenter);
  Caption(Block(sheet, kOddsCaptionRow, kByHorseFirst, kOddsCaptionRow, kByHorseLast));
  FrameOddsRange(Block(sheet, kOddsCaptionRow, kByHorseFirst, last, kByHorseLast));
  for (const TableGroup& group : kRankings)
    Block(sheet, first, group.centreFirst, last, group.centreLast).SetHorizontalAlignment(xlCenter);
  // One caption fill spans G to O, but the frames below are drawn per group, so each ranking gets
  // its own outline.
  Caption(Block(sheet, kOddsCaptionRow, kRankings[0].first, kOddsCaptionRow, kRankings[2].last));
  for (const TableGroup& group : kRankings) FrameOddsRange(Block(sheet, kOddsCaptionRow, group.first, last, group.last));
}

void FinishOddsPrinting(Worksheet& sheet, std::span<const RowBlock> tables) {
  FinishPrinting(sheet, kOddsPrint, tables);
}

}  // namespace corvane
