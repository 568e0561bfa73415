/*
 * Lays out race sheets and the day's results list. Constant header tables give each column its
 * text and width, and accessors expose them as spans. Head cells are read from a RecordReader by
 * member name. LayOutRaceHeader clears the whole sheet and writes the runner headers and head
 * labels, so it must come before LayOutPastRunHeaders. That function writes the past-run blocks
 * and the horse-record headers, formats and widths. LayOutRunnerArea formats the runner rows and
 * frames each bracket's rows, taken from BracketPattern, and PrintRaceSheet uses the same bracket
 * spans as print blocks. LayOutResultsSheet rewrites only row 1 of the results list.
 */
#include "sheets/race/race_sheet_layout.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/app_window.h"
#include "records/text_routines.h"
#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/shared/sheet_printing.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

// The 33 runner headers, A to AG, padded with full-width blanks that LayOutRaceHeader trims when
// it writes them.
constexpr ColumnHeader kRunnerHeaders[] = {
    {"枠　　", 4},  {"馬　　", 4},  {"馬名　", 15}, {"騎手　", 8},  {"斤量　", 5},  {"性年　", 4},
    {"ローテ", 6},  {"馬体重", 6},  {"増減　", 5},  {"人気　", 4},  {"単勝　", 6},  {"複勝L ", 5},
    {"複勝H ", 5},  {"B 　　", 4},  {"見習　", 4},  {"毛色　", 5},  {"調教師", 10}, {"コード", 8},
    {"コード", 8},  {"着順　", 4},  {"入線　", 4},  {"タイム", 6},  {"着差　", 5},  {"上り　", 5},
    {"脚質　", 4},  {"１角　", 4},  {"２角　", 4},  {"３角　", 4},  {"４角　", 4},  {"馬身差", 10},
    {"異常　", 6},  {"順位　", 4},  {"ﾏｲﾆﾝｸﾞ", 7},
};

// The 20 fields of one past run, indexed by f-1. The first entry is replaced for every run after
// the first, and entries 13 and 14 may be replaced by the extra headers.
constexpr ColumnHeader kPastRunHeaders[] = {
    {"前走", 6}, {"外回", 4}, {"状態", 4}, {"条件", 8}, {"距離", 6}, {"頭数", 4}, {"人気", 4},
    {"着順", 4}, {"入線", 4}, {"タイム", 5}, {"着差", 5}, {"上り", 5}, {"１角", 4}, {"２角", 4},
    {"３角", 4}, {"４角", 4}, {"脚質", 4}, {"異常", 6}, {"ＤＭ", 5}, {"タイム", 8},
};

// The six columns of each past run's extra block, also the replacement texts for fields 13 and 14.
constexpr ColumnHeader kPastRunExtraHeaders[] = {
    {"馬体", 5}, {"増減", 4}, {"騎手", 10}, {"斤量", 4}, {"枠順", 4}, {"馬番", 4},
};

// Results list columns A to Z.
constexpr ColumnHeader kResultsHeaders[] = {
    {"開催日", 10}, {"馬場", 6}, {"発走", 4}, {"回次", 4}, {"日次", 4}, {"出走", 5},
    {"サラ系", 12}, {"本題", 10}, {"記号", 8}, {"条件", 6}, {"馬場", 4}, {"距離", 4},
    {"廻り", 4},   {"斤量", 6}, {"ｺｰｽ", 4}, {"状態", 6}, {"天候", 4}, {"頭数", 4},
    {"前3F", 4},   {"前4F", 4}, {"後3F", 5}, {"後4F", 5}, {"時計", 5}, {"着差", 5},
    {"単勝", 6},   {"人気", 4},
};

// The 17 fields of each place block, each header suffixed with its place digit.
constexpr ColumnHeader kPlaceBlockHeaders[] = {
    {"枠 ", 4},   {"馬 ", 4},  {"馬名", 12}, {"騎手", 8}, {"斤量", 5}, {"性 ", 4},
    {"年 ", 4},   {"タイム", 5}, {"着差", 7}, {"上り", 5}, {"脚質", 4}, {"着順", 4},
    {"入線", 4},  {"3F ", 4},  {"4F ", 4},  {"DM ", 4},  {"DM-Time", 8},
};

// Count group labels in the order GroupCount numbers them, 1 to 27.
constexpr std::string_view kHorseGroupLabels[] = {
    "Total", "中央", "芝直", "芝右", "芝左", "ダ直", "ダ右", "ダ左", "障害",
    "芝良", "芝稍", "芝重", "芝不", "ダ良", "ダ稍", "ダ重", "ダ不", "障良",
    "障稍", "障重", "障不", "芝短", "芝中", "芝長", "ダ短", "ダ中", "ダ長",
};

// The four place captions of a count group and of the interval and date columns.
constexpr std::string_view kPlaceCaptions[] = {"１", "２", "３", "外"};
constexpr std::string_view kRunningStyles[] = {"逃", "先", "差", "追"};
constexpr std::string_view kPedigreeHeaders[] = {"父", "母", "母の父", "母の母", "馬主", "生産者", "産地"};

// A special race's registration list has its own columns D, O and P where a race card has
// the jockey, the apprentice mark and the coat.
struct HeaderOverride {
  int column;
  ColumnHeader header;
};
// Used only when shape.registration. A later entry for the same column would take precedence in
// WriteHeaders.
constexpr HeaderOverride kRegistrationHeaders[] = {
    {Col("D"), {"馬記号", 8}}, {Col("O"), {"交流　", 4}}, {Col("P"), {"所属　", 5}}, {Col("AG"), {"ﾏｲﾆﾝｸﾞ", 6}},
};

// Labels of the head rows that do not depend on the race; `raceOnly` ones label what only a
// race card has (start time, prize money by place, furlong times, jockeys).
struct FixedLabel {
  int row, column;
  std::string_view text;
  bool raceOnly = false;
};
// raceOnly labels are left out of registration sheets.
constexpr FixedLabel kHeadLabels[] = {
    {3, Col("A"), "発走", true}, {1, Col("G"), "条件"},       {2, Col("G"), "距離"},       {3, Col("G"), "馬場"},
    {4, Col("G"), "廻り"},       {1, Col("J"), "頭数"},       {1, Col("N"), "前3F", true}, {2, Col("N"), "前4F", true},
    {3, Col("N"), "後3F", true}, {4, Col("N"), "後4F", true}, {5, Col("R"), "調教師"},     {5, Col("S"), "騎手", true},
    {1, Col("L"), "１着", true}, {2, Col("L"), "２着", true}, {3, Col("L"), "３着", true}, {4, Col("L"), "４着", true},
    {5, Col("L"), "５着", true},
};

// The prize rows M1 to M5 read Honsyokin with indexes 1 to 5, one place per row beside the place
// labels in L.
constexpr RaceHeadCell kHeadCells[] = {
    {1, Col("A"), "Baba"},
    {1, Col("B"), "Race"},
    {1, Col("C"), "JvDate", "", false, true},
    {2, Col("A"), "Kaiji", "回"},
    {2, Col("B"), "Nichi", "日"},
    {3, Col("B"), "HassoTime", "", false, false, true},
    {2, Col("C"), "Sara", "", true},
    {3, Col("C"), "Hondai", "", true},
    {4, Col("C"), "Fukudai", "", true},
    {2, Col("D"), "Kigo", "", true},
    {1, Col("H"), "Class"},
    {2, Col("H"), "Kyori"},
    {3, Col("H"), "TrackRyaku"},
    {4, Col("H"), "TrackRL"},
    {1, Col("I"), "Juryo"},
    {2, Col("I"), "Course", "", true},
    {4, Col("I"), "Tenki", "", false, false, true},
    {1, Col("K"), "Tosu"},
    {1, Col("M"), "Honsyokin", "", false, false, true, 1},
    {2, Col("M"), "Honsyokin", "", false, false, true, 2},
    {3, Col("M"), "Honsyokin", "", false, false, true, 3},
    {4, Col("M"), "Honsyokin", "", false, false, true, 4},
    {5, Col("M"), "Honsyokin", "", false, false, true, 5},
    {1, Col("O"), "HaronTimeS3", "", false, false, true},
    {2, Col("O"), "HaronTimeS4", "", false, false, true},
    {3, Col("O"), "HaronTimeL3", "", false, false, true},
    {4, Col("O"), "HaronTimeL4", "", false, false, true},
};

// Palette indexes of the sheet's fills.
constexpr int kWhite = 2;
constexpr int kLightTurquoise = 34;
constexpr int kLightYellow = 36;
constexpr int kLavender = 39;

// Header cells of one table across a row from `first`, with their widths, `overrides` taking
// the place of the table's entries at their columns; events are let through per column.
void WriteHeaders(Worksheet& sheet, AppWindow* window, int row, int first,
                  std::span<const ColumnHeader> headers, bool trim,
                  std::span<const HeaderOverride> overrides = {}) {
  // Scans all overrides for each column. The last one that matches wins.
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const int column = first + static_cast<int>(i);
    const ColumnHeader* header = &headers[i];
    for (const HeaderOverride& o : overrides)
      if (o.column == column) header = &o.header;
    Put(sheet, row, column, trim ? TrimBlanks(header->text) : header->text);
    sheet.Columns(column).SetColumnWidth(header->width);
    // The window is null for the results list, which writes without letting events through.
    if (window != nullptr) window->LetEventsThrough();
  }
}

void SetWidth(Worksheet& sheet, int first, int last, double width) {
  // A width set on a row-1 block applies to the whole columns.
  Block(sheet, 1, first, 1, last).SetColumnWidth(width);
}

// Example: 1 gives "１着".
std::string PlaceCaption(int place) { return FullWidthDigit(place) + "着"; }

// A weight change shows its sign: "+4", "-8", "0".
constexpr std::string_view kSignedFormat = "+0;-0;0";

// Rows 7 to `last` of the columns from `first` to `end` (nothing when there are no rows).
void FormatRows(Worksheet& sheet, int last, int first, int end, std::string_view format) {
  // Row 7 is the first runner row, so a `last` below 7 means there are no runners to format.
  if (last >= 7) Block(sheet, 7, first, last, end).SetNumberFormatLocal(format);
}

// Example: k 3 and f 1 give "３走". `scratch` holds the built text, so the returned view is valid
// only until the next call that rewrites scratch.
std::string_view PastRunHeader(int k, int f, const PastRunOptions& options, std::string& scratch) {
  if (f == 1) {
    if (k == 1) return kPastRunHeaders[0].text;
    scratch = FullWidthDigit(k) + "走";
    return scratch;
  }
  // With the option set, field 13 is headed 馬体 and field 14 is headed 増減.
  if (f == 13 && options.weightForFirstCorner) return kPastRunExtraHeaders[0].text;
  if (f == 14 && options.changeForSecondCorner) return kPastRunExtraHeaders[1].text;
  return kPastRunHeaders[f - 1].text;
}

}  // namespace

std::span<const ColumnHeader> RunnerHeaders() { return kRunnerHeaders; }
std::span<const ColumnHeader> PastRunHeaders() { return kPastRunHeaders; }
std::span<const ColumnHeader> PastRunExtraHeaders() { return kPastRunExtraHeaders; }
std::span<const ColumnHeader> ResultsHeaders() { return kResultsHeaders; }
std::span<const ColumnHeader> PlaceBlockHeaders() { return kPlaceBlockHeaders; }
std::span<const std::string_view> HorseGroupLabels() { return kHorseGroupLabels; }

void WriteHeadCells(Worksheet& sheet, const RecordReader& record, bool raceRecord, std::span<const RaceHeadCell> cells) {
  for (const RaceHeadCell& cell : cells) {
    // A raceOnly cell is skipped when the record is not a race record.
    if (cell.raceOnly && !raceRecord) continue;
    std::string value = record.Get(cell.member, cell.index);
    if (cell.trim) value = std::string(TrimBlanks(value));
    if (cell.shortDate) value = ShortJapaneseDate(value);
    // The suffix is appended after trimming and date shortening. Example: Kaiji "3" becomes "3回".
    value += cell.suffix;
    Put(sheet, cell.row, cell.column, value);
  }
}

void WriteRaceHead(Worksheet& sheet, const RecordReader& record, bool raceRecord) {
  WriteHeadCells(sheet, record, raceRecord, kHeadCells);
  // The ｺｰｽ label appears only when the course field holds more than blanks.
  if (!TrimBlanks(record.Get("Course")).empty()) Put(sheet, 2, Col("J"), "ｺｰｽ");
  // Turf and dirt conditions are joined and trimmed, so the one the record holds shows in I3.
  if (raceRecord) Put(sheet, 3, Col("I"), TrimBlanks(record.Get("JotaiSiba") + record.Get("JotaiDirt")));
}

void LayOutRaceHeader(Worksheet& sheet, AppWindow& window, const RaceSheetShape& shape) {
  window.SetStatusText(1, std::string(kRaceSheetStatus));
  sheet.Select();
  // Clears every cell, which is why this layout must run before the head and past-run writers.
  sheet.Cells().Clear();
  sheet.Cells().Interior().SetColorIndex(kWhite);
  sheet.Rows(kHeaderRow).SetHorizontalAlignment(xlCenter);

  // A registration sheet swaps in its own texts at D, O, P and AG.
  WriteHeaders(sheet, &window, kHeaderRow, 1, kRunnerHeaders, true,
               shape.registration ? std::span<const HeaderOverride>(kRegistrationHeaders)
                                  : std::span<const HeaderOverride>());

  for (const FixedLabel& label : kHeadLabels)
    if (!label.raceOnly || !shape.registration) Put(sheet, label.row, label.column, label.text);

  sheet.Range("A1:B5,C1:C2,H1:I5,K1").SetHorizontalAlignment(xlCenter);
  sheet.Range("A6:AD6").SetHorizontalAlignment(xlCenter);
  sheet.Range("L1:L5").Font().SetSize(10);
  // Prize money shows with thousands separators.
  sheet.Range("M1:M5").SetNumberFormatLocal("#,##0");  // the prize money of places 1 to 5
  const Range names = sheet.Range("A6:S6");
  names.Font().SetColorIndex(kWhite);
  names.Interior().SetColorIndex(kLavender);
  // Only registration sheets frame the runner columns A to S here.
  if (shape.registration) FrameBlock(Block(sheet, kHeaderRow, 1, shape.runners + kHeaderRow, Col("S")), 2);
}

void LayOutPastRunHeaders(Worksheet& sheet, AppWindow& window, const RaceSheetShape& shape) {
  // The last runner row.
  const int last = shape.runners + kHeaderRow;
  window.SetStatusText(1, std::string(kPastRunStatus));
  std::string scratch;
  for (int k = 1; k <= kPastRuns; ++k) {
    for (int f = 1; f <= kPastRunColumns; ++f) {
      const int column = PastRunColumn(k, f);
      Put(sheet, kHeaderRow, column, PastRunHeader(k, f, shape.options, scratch));
      // The width comes from kPastRunHeaders even when the header text was replaced.
      sheet.Columns(column).SetColumnWidth(kPastRunHeaders[f - 1].width);
      window.LetEventsThrough();
    }
    // Past-run blocks alternate fills: even runs yellow, odd runs turquoise. The extra blocks
    // below use the opposite order.
    Block(sheet, kHeaderRow, PastRunColumn(k, 1), kHeaderRow, PastRunColumn(k, kPastRunColumns))
        .Interior()
        .SetColorIndex(k % 2 == 0 ? kLightYellow : kLightTurquoise);
    // Jump races caption field 3 with 芝ダ.
    if (shape.jump) Put(sheet, kCaptionRow, PastRunColumn(k, 3), "芝ダ");
    // Fields 11 and 12 (margin and last furlongs) show one decimal, and the centring below leaves
    // them out.
    Block(sheet, kHeaderRow, PastRunColumn(k, 11), last, PastRunColumn(k, 12)).SetNumberFormatLocal("0.0");
    Range centred = Block(sheet, kHeaderRow, PastRunColumn(k, 1), last, PastRunColumn(k, 10));
    centred.AddArea(Block(sheet, kHeaderRow, PastRunColumn(k, 13), last, PastRunColumn(k, 20)).AreaAt(0));
    centred.SetHorizontalAlignment(xlCenter);
    if (shape.registration) {
      FrameBlock(Block(sheet, kHeaderRow, PastRunColumn(k, 1), last, PastRunColumn(k, kPastRunColumns)), 2);
    } else {
      // Race cards caption field 19 with Ｄマイニング instead of framing the block.
      Put(sheet, kCaptionRow, PastRunColumn(k, 19), "Ｄマイニング");
    }
  }
  for (int k = 1; k <= kPastRuns; ++k) {
    // Extra headers are written untrimmed, followed by a "１走"-style caption above each block.
    WriteHeaders(sheet, &window, kHeaderRow, PastRunExtraColumn(k, 1), kPastRunExtraHeaders, false);
    Put(sheet, kCaptionRow, PastRunExtraColumn(k, 1), FullWidthDigit(k) + "走");
    const int first = PastRunExtraColumn(k, 1), end = PastRunExtraColumn(k, kPastRunExtraColumns);
    Block(sheet, kHeaderRow, first, kHeaderRow, end)
        .Interior()
        .SetColorIndex(k % 2 == 0 ? kLightTurquoise : kLightYellow);
    FrameBlock(Block(sheet, kHeaderRow, first, last, end), 2);
    // Column 2 of each extra block, the weight change, gets the signed format.
    FormatRows(sheet, last, PastRunExtraColumn(k, 2), PastRunExtraColumn(k, 2), kSignedFormat);
  }

  window.SetStatusText(1, std::string(kHorseSheetStatus));
  for (int i = 0; i < 4; ++i) {
    Put(sheet, kHeaderRow, kIntervalColumn + i, kPlaceCaptions[i]);
    Put(sheet, kHeaderRow, kRunDateColumn + i, kPlaceCaptions[i]);
  }
  Put(sheet, kCaptionRow, kIntervalColumn, "ローテション間隔");
  Put(sheet, kCaptionRow, kRunDateColumn, "ローテション間隔");
  // Example: group 1 with place 4 gives "Total外".
  for (std::size_t g = 0; g < std::size(kHorseGroupLabels); ++g) {
    for (int p = 1; p <= 4; ++p) {
      std::string header(kHorseGroupLabels[g]);
      header += kPlaceCaptions[p - 1];
      Put(sheet, kHeaderRow, HorseGroupColumn(static_cast<int>(g) + 1, p), header);
    }
  }
  for (int i = 0; i < 4; ++i) Put(sheet, kHeaderRow, kRunningStyleColumn + i, kRunningStyles[i]);
  Put(sheet, kHeaderRow, kPrizeColumn, "総賞金");
  Put(sheet, kHeaderRow, kPrizeColumn + 1, "本賞金");
  Put(sheet, kHeaderRow, kBirthDayColumn, "BirthDay");
  Put(sheet, kCaptionRow, kLuckyNumberColumn, "LuckeyNumber");
  for (std::size_t i = 0; i < std::size(kPedigreeHeaders); ++i)
    Put(sheet, kHeaderRow, kPedigreeColumn + static_cast<int>(i), kPedigreeHeaders[i]);

  // Groups 1-27 of counts and the running styles as group 28.
  for (int i = 1; i <= 28; ++i)
    Block(sheet, kHeaderRow, 4 * i + 168, kHeaderRow, 4 * i + 171)
        .Interior()
        .SetColorIndex(i % 2 == 1 ? kLightYellow : kLightTurquoise);
  sheet.Cells(kHeaderRow, kPrizeColumn).Interior().SetColorIndex(kLightTurquoise);

  SetWidth(sheet, Col("FH"), Col("FK"), 8);
  SetWidth(sheet, Col("FL"), Col("FO"), 12);
  SetWidth(sheet, Col("FP"), Col("JS"), 5.5);
  SetWidth(sheet, Col("JT"), Col("JW"), 5);
  // Wide enough for an amount with its separators ("147,000"), also in the wider fonts other
  // programs substitute: a narrower cell shows "###".
  SetWidth(sheet, Col("JX"), Col("JY"), 9);
  SetWidth(sheet, Col("JZ"), Col("JZ"), 12);
  SetWidth(sheet, Col("KA"), Col("KA"), 4);
  SetWidth(sheet, Col("KB"), Col("KH"), 20);

  // Centres the lucky-number and date headers in row 1 and the running-style columns JU to JV in
  // the runner rows.
  sheet.Range("JZ1:KA1").SetHorizontalAlignment(xlCenter);
  Block(sheet, kHeaderRow, Col("JU"), last, Col("JV")).SetHorizontalAlignment(xlCenter);
  Block(sheet, kHeaderRow, Col("JZ"), last, Col("KA")).SetHorizontalAlignment(xlCenter);
  // A registration sheet formats and frames rows down to `last`. A race card formats rows 7 to
  // runners+7.
  if (shape.registration) {
    // The amounts are the prize money; the registration's formats end at its last horse.
    FormatRows(sheet, last, Col("JX"), Col("JY"), "#,##0");
    FormatRows(sheet, last, Col("JZ"), Col("JZ"), "yyyy/mm/dd");
    FrameBlock(Block(sheet, kHeaderRow, kIntervalColumn, last, Col("FO")), 2);
    FrameBlock(Block(sheet, kHeaderRow, kHorseGroupColumn, last, kLastSheetColumn), 2);
  } else {
    // The prize money: amounts, as on the special race sheet.
    Block(sheet, 7, Col("JX"), shape.runners + 7, Col("JY")).SetNumberFormatLocal("#,##0");
    Block(sheet, 7, Col("JZ"), shape.runners + 7, Col("JZ")).SetNumberFormatLocal("yyyy/mm/dd");
  }
}

BracketSpan BracketOf(int runners, int bracket) {
  // One digit per bracket giving its horse count, so a bracket holds 0 to 9 horses.
  const std::string pattern = BracketPattern(runners);
  // A bracket outside 1 to min(runners, 8), or past the pattern's end, returns an empty span.
  if (bracket < 1 || bracket > std::min(runners, 8) || bracket > static_cast<int>(pattern.size()))
    return {};
  // The first horse of a bracket follows the horses of the brackets before it, whatever the
  // runners' files hold.
  int first = 1;
  // Example: for a pattern reading 1,1,2,2, bracket 3 starts at 1+1+1 = 3 and holds 2 horses.
  for (int b = 1; b < bracket; ++b) first += pattern[static_cast<std::size_t>(b - 1)] - '0';
  return {first, pattern[static_cast<std::size_t>(bracket - 1)] - '0'};
}

void LayOutRunnerArea(Worksheet& sheet, int runners) {
  LayOutRunnerColumns(sheet, runners + 7);
  // Dates in JZ are formatted even when there are no runners, because a block from 7 to 6 still
  // reaches row 7.
  Block(sheet, 7, Col("JZ"), runners + 6, Col("JZ")).SetNumberFormatLocal("yyyy/mm/dd");
  // The signed and decimal formats are applied only when there are runners.
  if (runners > 0) {
    // The weight change with its sign, the win and place odds with their decimal.
    Block(sheet, 7, Col("I"), runners + 6, Col("I")).SetNumberFormatLocal(kSignedFormat);
    Block(sheet, 7, Col("K"), runners + 6, Col("M")).SetNumberFormatLocal("0.0");
  }

  FrameBlock(Block(sheet, kHeaderRow, 1, kHeaderRow, kLastSheetColumn), 1);
  for (int bracket = 1; bracket <= 8; ++bracket) {
    const BracketSpan span = BracketOf(runners, bracket);
    // Empty brackets get no frame. Each other bracket is framed across every sheet column from its
    // first to its last horse row.
    if (span.horses <= 0) continue;
    FrameBlock(Block(sheet, RunnerRow(span.first), 1, RunnerRow(span.first + span.horses - 1),
                     kLastSheetColumn),
               span.horses);
  }
}

void LayOutRunnerColumns(Worksheet& sheet, int last) {
  sheet.Range("T6:AG6").Interior().SetColorIndex(kLightYellow);
  // The T6:AG6 fill is applied even with no runner rows. Everything below needs at least row 7.
  if (last < 7) return;
  Range small = Block(sheet, 7, Col("C"), last, Col("D"));
  small.AddArea(Block(sheet, 7, Col("P"), last, Col("Q")).AreaAt(0));
  small.Font().SetSize(10);
  Range centred = Block(sheet, 7, Col("A"), last, Col("B"));
  for (const auto& [from, to] : {std::pair{"D", "J"}, {"N", "S"}, {"T", "AC"}, {"AE", "AF"}, {"ED", "FO"}})
    centred.AddArea(Block(sheet, 7, Col(from), last, Col(to)).AreaAt(0));
  centred.SetHorizontalAlignment(xlCenter);
  Block(sheet, 7, Col("AD"), last, Col("AD")).SetHorizontalAlignment(xlRight);
  Block(sheet, 7, Col("W"), last, Col("X")).SetNumberFormatLocal("0.0");
}

// Type of 9 to 11 points prints at 5.4 to 6.6 points: small, but readable on paper.
constexpr PrintLayout kRaceSheetPrint{true, 60, 1, kHeaderRow, Col("A"), Col("C")};
// The results list runs to 142 columns: one page across would print it at under 2 points, so
// it prints as the race sheets do, with the header row and the race's date, course and start
// time on every page.
constexpr PrintLayout kResultsPrint{true, 60, 1, 1, Col("A"), Col("C")};

void PrintRaceSheet(Worksheet& sheet, int rows, bool brackets) {
  SetPrintLayout(sheet, kRaceSheetPrint);
  std::vector<RowBlock> blocks;
  // With brackets, there is one print block per non-empty bracket. Without them, there is one
  // block per runner row. `rows` is taken as the runner count.
  for (int b = 1; brackets && b <= 8; ++b) {
    const BracketSpan span = BracketOf(rows, b);
    if (span.horses > 0) blocks.push_back({RunnerRow(span.first), RunnerRow(span.first + span.horses - 1)});
  }
  for (int n = 1; !brackets && n <= rows; ++n) blocks.push_back({RunnerRow(n), RunnerRow(n)});
  FinishPrinting(sheet, kRaceSheetPrint, blocks, kLastSheetColumn);
}

void PrintResultsSheet(Worksheet& sheet) {
  SetPrintLayout(sheet, kResultsPrint);
  // The results list gives no blocks to keep together.
  FinishPrinting(sheet, kResultsPrint, {});
}

void LayOutResultsSheet(Worksheet& sheet) {
  // Only the header row is cleared, so results rows already written stay.
  sheet.Rows(1).Clear();
  SetPrintLayout(sheet, kResultsPrint);
  WriteHeaders(sheet, nullptr, 1, 1, kResultsHeaders, false);
  sheet.Columns("A:A").SetHorizontalAlignment(xlLeft);
  sheet.Range("B:F,J:R,W:W,Z:Z").SetHorizontalAlignment(xlCenter);

  // Formats reach the results row of race 12, the highest race number that has a sheet.
  const int lastRow = ResultsRow(12);
  for (int p = 1; p <= kPlaces; ++p) {
    // Fields 1 to 2, 4 to 8 and 10 to 17 are centred. Field 3 (the name) and field 9 (the margin)
    // are not.
    Range centred = Block(sheet, 1, PlaceBlockColumn(p, 1), lastRow, PlaceBlockColumn(p, 2));
    centred.AddArea(Block(sheet, 1, PlaceBlockColumn(p, 4), lastRow, PlaceBlockColumn(p, 8)).AreaAt(0));
    centred.AddArea(Block(sheet, 1, PlaceBlockColumn(p, 10), lastRow, PlaceBlockColumn(p, 17)).AreaAt(0));
    for (std::size_t i = 0; i < std::size(kPlaceBlockHeaders); ++i)
      sheet.Columns(PlaceBlockColumn(p, static_cast<int>(i) + 1)).SetColumnWidth(kPlaceBlockHeaders[i].width);
    centred.SetHorizontalAlignment(xlCenter);
    for (std::size_t i = 0; i < std::size(kPlaceBlockHeaders); ++i) {
      std::string header(kPlaceBlockHeaders[i].text);
      // One digit suffix, so the header text is right only for places 1 to 9.
      header += static_cast<char>('0' + p);
      Put(sheet, 1, PlaceBlockColumn(p, static_cast<int>(i) + 1), header);
    }
  }

  // Captions AA to AE with the place numbers, as in "１着".
  for (int p = 1; p <= kPlaces; ++p) Put(sheet, 1, kPlaceHorseColumn + p - 1, PlaceCaption(p));
  const Range places = sheet.Columns("AA:AE");
  places.SetColumnWidth(4);
  places.SetHorizontalAlignment(xlCenter);

  Put(sheet, 1, kJumpMileColumn, "障害1600m");
  sheet.Columns(kJumpMileColumn).SetColumnWidth(8);

  // Lap headers read "F1", "F2" and so on, up to kLaps.
  for (int lap = 1; lap <= kLaps; ++lap) Put(sheet, 1, kLapColumn + lap - 1, Joined("F", std::to_string(lap)));
  const Range laps = Block(sheet, 1, kLapColumn, 1, kLapColumn + kLaps - 1);
  laps.SetColumnWidth(5);
  sheet.Columns("DN:EL").SetHorizontalAlignment(xlCenter);
}

}  // namespace corvane
