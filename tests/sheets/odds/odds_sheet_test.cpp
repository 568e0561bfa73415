// The odds sheets over small stores made with the record builders, read back through the
// object model: head, announcement table, odds table and rankings, the matrix blocks and where
// they start, the time a 速報オッズ run reads, a horse scratched between announcements, race
// numbers without a sheet and the workbooks of a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "records/sjis.h"
#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/odds/odds_sheet.h"
#include "sheets/odds/odds_sheet_layout.h"
#include "tests/sheets/support/odds_records.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

using testing::OddsPath;
using testing::OddsStamp;
using testing::RaceSheetStore;
using testing::ReadBack;

constexpr const char* kKey = "202405260511";  // 東京 11R on 2024/05/26
// The workbook is named by date and course only, so every race of 東京 on that day lands in this one
// file, one sheet per race.
constexpr const char* kBook = "20240526東京.xlsx";

// Turns a row and column into a cell name and reads that cell back as text, so every check
// compares strings and a blank cell reads as "".
std::string Text(Worksheet& sheet, int row, int column) {
  return ReadBack::Text(sheet, xlsx::CellName(row, column));
}
std::string Text(Worksheet& sheet, std::string_view cell) { return ReadBack::Text(sheet, cell); }

// All five ExcelSiki flags start on, so every block is written unless a test replaces
// settings.ExcelSiki before exporting.
struct OddsStore : RaceSheetStore {
  OddsStore() { settings.ExcelSiki = {1, 1, 1, 1, 1}; }

  // The confirmed odds of every type (except `missing`) for a race of `runners` horses.
  void Confirmed(const std::string& key, int runners, std::vector<int> missing = {}) {
    // Writes types 1 to 6 as ".txt" files with data kubun '4' and time "0000"; a type listed in
    // `missing` gets no file at all, which is how tests make a bet type absent.
    for (int type = 1; type <= 6; ++type)
      if (std::find(missing.begin(), missing.end(), type) == missing.end())
        Write(OddsPath(*this, type, key, ".txt"), testing::OddsOf(type, OddsStamp{key, '4', "0000", runners}));
  }
  // The second argument is always 0 here; `timed` is 0 for the confirmed odds and 1 for a 速報オッズ
  // run. Results, progress and ticks are left in store.window.
  ExportResult Export(int timed) { return WriteOddsSheets(ExportRequest{window, settings, ""}, 0, timed); }
};

TEST(OddsSheet, HeadTableAndRankingsWithAScratchedHorse) {
  OddsStore store;
  // Types 1 and 5 are left out here; type 1 is written next with horse 5 scratched, and type 2's
  // file is written again with its own vote total.
  store.Confirmed(kKey, 9, {1, 5});  // no trio odds
  store.Write(OddsPath(store, 1, kKey, ".txt"), testing::O1(OddsStamp{kKey, '4', "0000", 9}, {5}, 987654));
  store.Write(OddsPath(store, 2, kKey, ".txt"), testing::PairRecord("O2", OddsStamp{kKey, '4', "0000", 9}, 123456, {5}));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 9)};
  const ExportResult result = store.Export(0);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(result.saved[0], store.Workbook(kBook));
  EXPECT_FALSE(store.window.rows[0].ticked);
  // The progress maximum for nine runners is 3 * 9 + 12 = 39, counted even though the trio file is
  // missing.
  EXPECT_EQ(store.window.progressMax, 3 * 9 + 12);
  // Every step but the nine trio blocks.
  EXPECT_EQ(store.window.progressValue, 3 * 9 + 12 - 9);
  EXPECT_EQ(store.window.status[1], "東京 11R 2024年 05月 26日 03回 08日");
  EXPECT_THAT(store.window.status[2], ::testing::EndsWith(" 秒"));

  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  // R6 to R8 take the three totals of the single O1 record (987654 counting up), R9 the O2
  // record's 123456, and R12, the ３連複 row, has no file.
  const std::map<std::string, std::string> head = {
      {"A1", "東京"}, {"B1", "11"}, {"C1", "24年05月26日"}, {"E1", "03回"}, {"F1", "08日"},
      {"A2", "確定"}, {"I1", "9"},  {"J1", "登録"},         {"K1", "9"},    {"L1", "出走"},
      {"P5", "発表時間"}, {"Q5", "式別"}, {"R5", "票数"}, {"Q6", "単勝"}, {"Q13", "３連単"},
      // Confirmed odds have no announcement time; a missing file counts no votes.
      {"P6", ""}, {"R6", "987654票"}, {"R7", "987655票"}, {"R8", "987656票"}, {"R9", "123456票"},
      {"P12", ""}, {"R12", "0票"},
  };
  for (const auto& [cell, value] : head) EXPECT_EQ(Text(sheet, cell), value) << cell;
  // Row 5's captions follow OddsTableCaptions in order, starting at column A.
  const auto captions = OddsTableCaptions();
  for (std::size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(Text(sheet, 5, 1 + static_cast<int>(i)), captions[i]);

  // Horse 1 (row 6) and the scratched horse 5 (row 10): cancelled odds keep their blank.
  EXPECT_EQ(Text(sheet, "A6"), "1");
  EXPECT_EQ(Text(sheet, "B6"), "9.5");
  EXPECT_EQ(Text(sheet, "C6"), "1.1");
  EXPECT_EQ(Text(sheet, "D6"), "3.1");
  EXPECT_EQ(Text(sheet, "E6"), "9");
  EXPECT_EQ(Text(sheet, "F6"), "1");
  // The scratched horse sits at row 5 + 5 = 10; its three odds cells hold the text " ﾄﾘｹｼ" with
  // the leading blank.
  for (const char* cell : {"B10", "C10", "D10"}) EXPECT_EQ(Text(sheet, cell), " ﾄﾘｹｼ") << cell;
  EXPECT_EQ(Text(sheet, "E10"), "");
  // Rankings: the favourite (horse 9) first by win odds, horse 1 first by place odds, the
  // scratched horse last everywhere with 9999.
  EXPECT_EQ(Text(sheet, "G6"), "1");
  EXPECT_EQ(Text(sheet, "H6"), "9");
  EXPECT_EQ(Text(sheet, "I6"), "1.5");
  EXPECT_EQ(Text(sheet, "K6"), "1");
  EXPECT_EQ(Text(sheet, "N6"), "1");
  // Row 14 is the ninth and last ranking row for nine runners, so the scratched horse ends every
  // ranking there.
  for (const char* cell : {"H14", "K14", "N14"}) EXPECT_EQ(Text(sheet, cell), "5") << cell;
  for (const char* cell : {"I14", "L14", "O14"}) EXPECT_EQ(Text(sheet, cell), "9999") << cell;
  EXPECT_EQ(Text(sheet, "M14"), "9");

  // Bracket colours on the horse numbers (nine horses: 8 and 9 share bracket 8), the captions
  // white on lavender, the four tables framed.
  EXPECT_EQ(sheet.Range("A6").Interior().ColorIndex(), BracketColour(1));
  EXPECT_EQ(sheet.Range("A7").Interior().ColorIndex(), BracketColour(2));
  EXPECT_EQ(sheet.Range("A7").Font().ColorIndex(), 2);
  EXPECT_EQ(sheet.Range("A14").Interior().ColorIndex(), BracketColour(8));
  EXPECT_EQ(sheet.Range("B6").Interior().ColorIndex(), 2);
  for (const char* cell : {"A5", "F5", "G5", "O5"}) {
    EXPECT_EQ(sheet.Range(cell).Interior().ColorIndex(), 39) << cell;
    EXPECT_EQ(sheet.Range(cell).Font().ColorIndex(), 2) << cell;
  }
  // The announcement table's caption row keeps a white fill, unlike the lavender of the odds table
  // and rankings.
  EXPECT_EQ(sheet.Range("P5").Interior().ColorIndex(), 2);
  EXPECT_EQ(sheet.Range("A5:F14").Borders(xlEdgeRight).Weight(), xlThin);
  EXPECT_EQ(sheet.Range("A5:F14").Borders(xlInsideVertical).Weight(), xlHairline);
  EXPECT_EQ(sheet.Range("G14:I14").Borders(xlEdgeBottom).Weight(), xlThin);
  EXPECT_EQ(sheet.Range("J5:L5").Borders(xlEdgeLeft).Weight(), xlThin);
  EXPECT_EQ(sheet.Range("A1").HorizontalAlignment(), xlCenter);
  EXPECT_EQ(sheet.Range("E6").HorizontalAlignment(), xlCenter);
  EXPECT_EQ(sheet.Range("B6").HorizontalAlignment(), xlGeneral);
  EXPECT_DOUBLE_EQ(sheet.Range("Z1").ColumnWidth(), 6.5);

  // The quinella block (after the bracket block at row 17): the scratched horse's pairs.
  EXPECT_EQ(Text(sheet, 28, 1), "馬連");
  // Row offset is the second horse and column offset the first, so row 33, column B is pair 1-5,
  // cancelled with two blanks.
  EXPECT_EQ(Text(sheet, 28 + 5, 1 + 1), "  ﾄﾘｹｼ");
  EXPECT_EQ(Text(sheet, 28 + 2, 1 + 1), "10.2");
}

// Where each block's title lands, for fields, options and files present.
TEST(OddsSheet, BlockPositionsFollowTheFieldTheOptionsAndTheFiles) {
  // Each title is a row and the expected text of column A there; an empty expected text proves no
  // block starts on that row.
  struct Case {
    const char* what;
    int runners;
    int fixedSize;
    std::array<int, 5> flags;
    std::vector<int> missing;
    std::vector<std::pair<int, std::string>> titles;  // row, column A
  } cases[] = {
      {"16 runners, every flag", 16, 0, {1, 1, 1, 1, 1}, {},
       {{24, "枠連"}, {35, "馬連"}, {54, "ワイドL"}, {73, "ワイドH"}, {92, "馬単"}, {111, "３連複"},
        {112, "No 01"}, {130, "３連複"}, {131, "No 02"}, {396, "３連複"}, {397, "No 16"}, {416, "３連単"}, {417, "No 01"}}},
      {"16 runners, fixed block size", 16, 1, {1, 1, 1, 1, 1}, {},
       {{26, "枠連"}, {37, "馬連"}, {58, "ワイドL"}, {79, "ワイドH"}, {100, "馬単"}, {121, "３連複"}, {122, "No 01"}, {142, "３連複"}}},
      {"18 runners fill a fixed block", 18, 1, {1, 1, 1, 1, 1}, {},
       {{26, "枠連"}, {37, "馬連"}, {58, "ワイドL"}, {79, "ワイドH"}, {100, "馬単"}, {121, "３連複"}, {122, "No 01"}}},
      {"trio only", 16, 0, {0, 0, 0, 1, 0}, {}, {{24, "枠連"}, {35, "３連複"}, {36, "No 01"}, {54, "３連複"}, {34, ""}}},
      {"no quinella file", 16, 0, {1, 1, 1, 1, 1}, {2},
       {{24, "枠連"}, {35, "ワイドL"}, {54, "ワイドH"}, {73, "馬単"}, {92, "３連複"}, {93, "No 01"}}},
      {"eight runners", 8, 0, {1, 1, 1, 0, 0}, {}, {{16, "枠連"}, {27, "馬連"}, {38, "ワイドL"}, {49, "ワイドH"}, {60, "馬単"}, {71, ""}}},
      {"no flags", 10, 0, {0, 0, 0, 0, 0}, {}, {{18, "枠連"}, {29, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OddsStore store;
    store.settings.OdzTosu = c.fixedSize;
    store.settings.ExcelSiki = c.flags;
    store.Confirmed(kKey, c.runners, c.missing);
    store.window.rows = {RaceSheetStore::Row(kKey, "東京", c.runners)};
    ASSERT_TRUE(store.Export(0).ok);
    ReadBack book(store.Workbook(kBook));
    ASSERT_TRUE(book.Ok());
    Worksheet& sheet = book.Sheet("11R");
    for (const auto& [row, title] : c.titles) EXPECT_EQ(Text(sheet, row, 1), title) << "row " << row;
    // The full progress count, 3 * runners + 12, is only checked when no block is switched off or
    // missing.
    if (c.flags == std::array<int, 5>{1, 1, 1, 1, 1} && c.missing.empty()) {
      EXPECT_EQ(store.window.progressValue, 3 * c.runners + 12);
    }
  }
}

// Five horses (bracket = horse): every block read the right way round.
TEST(OddsSheet, MatrixCellsNameTheirCombination) {
  OddsStore store;
  store.Confirmed(kKey, 5);
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 5)};
  ASSERT_TRUE(store.Export(0).ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  // Bracket quinella at row 13: both halves and the diagonal.
  constexpr int kBracket = 13, kQuinella = 24, kWideL = 32, kWideH = 40, kExacta = 48, kTrio = 56;
  EXPECT_EQ(Text(sheet, kBracket, 1), "枠連");
  EXPECT_EQ(Text(sheet, kBracket, 9), "8");
  EXPECT_EQ(Text(sheet, kBracket + 8, 1), "8");
  // Both halves of the bracket matrix hold the same value, so 2-3 and 3-2 read alike.
  EXPECT_EQ(Text(sheet, kBracket + 3, 1 + 2), "20.3");  // brackets 2-3
  EXPECT_EQ(Text(sheet, kBracket + 2, 1 + 3), "20.3");
  EXPECT_EQ(Text(sheet, kBracket + 8, 1 + 8), "80.8");
  EXPECT_EQ(sheet.Cells(kBracket, 1 + 4).Interior().ColorIndex(), BracketColour(4));
  EXPECT_EQ(sheet.Cells(kBracket + 4, 1).Font().ColorIndex(), BracketFontColour(4));
  EXPECT_EQ(sheet.Range("A13:I21").Borders(xlEdgeBottom).Weight(), xlThin);
  EXPECT_EQ(sheet.Range("A13:I21").Borders(xlInsideHorizontal).Weight(), xlHairline);

  // Two-horse blocks: column = first horse, row = second; the diagonal stays empty.
  EXPECT_EQ(Text(sheet, kQuinella + 3, 1 + 1), "10.3");
  EXPECT_EQ(Text(sheet, kQuinella + 1, 1 + 3), "10.3");
  EXPECT_EQ(Text(sheet, kQuinella + 2, 1 + 2), "");
  EXPECT_EQ(Text(sheet, kWideL + 4, 1 + 2), "20.4");
  EXPECT_EQ(Text(sheet, kWideH + 4, 1 + 2), "40.4");
  EXPECT_EQ(Text(sheet, kExacta + 1, 1 + 2), "20.1");  // 2 first, 1 second
  EXPECT_EQ(Text(sheet, kExacta + 2, 1 + 1), "10.2");
  EXPECT_EQ(sheet.Cells(kExacta, 1 + 2).Interior().ColorIndex(), BracketColour(2));
  EXPECT_EQ(sheet.Cells(kExacta + 5, 1).Interior().ColorIndex(), BracketColour(5));
  EXPECT_EQ(sheet.Cells(kExacta + 5, 1).HorizontalAlignment(), xlCenter);

  // Three-horse blocks: one matrix per first horse, second by column, third by row.
  EXPECT_EQ(Text(sheet, kTrio, 1), "３連複");
  EXPECT_EQ(Text(sheet, kTrio + 1, 1), "No 01");
  EXPECT_EQ(Text(sheet, kTrio + 1 + 3, 1 + 2), "1020.3");  // 1, 2, 3
  EXPECT_EQ(Text(sheet, kTrio + 1 + 2, 1 + 3), "1020.3");  // 1, 3, 2: the same trio
  EXPECT_EQ(Text(sheet, kTrio + 1 + 1, 1 + 2), "");        // horse 1 twice
  // Each trio matrix takes 8 rows for five runners, so the second first-horse matrix begins 8 rows
  // after "No 01".
  const int second = kTrio + 1 + 8;                        // "No 02"
  EXPECT_EQ(Text(sheet, second, 1), "No 02");
  EXPECT_EQ(Text(sheet, second + 3, 1 + 1), "1020.3");     // 2, 1, 3
  // 57 + 5 * 8 = 97 holds the ３連単 title and 98 its first "No 01"; trifecta cells keep order, so
  // 1-3-2 and 2-3-1 differ.
  const int trifecta = kTrio + 1 + 5 * 8 + 1;              // after five trio matrices
  EXPECT_EQ(Text(sheet, trifecta - 1, 1), "３連単");
  EXPECT_EQ(Text(sheet, trifecta, 1), "No 01");
  EXPECT_EQ(Text(sheet, trifecta + 2, 1 + 3), "1030.2");   // 1, 3, 2
  EXPECT_EQ(Text(sheet, trifecta + 8 + 1, 1 + 3), "2030.1");  // 2, 3, 1
  EXPECT_EQ(store.window.progressValue, 3 * 5 + 12);
}

// In these cases the hour index adds 7 hours and the minute index counts fives (3, 6 gives 10:30;
// 9, 11 gives 16:55), and the start index counts five-minute steps before the start (18 gives
// 15:40 - 90 = 14:10). Mode 0, or mode 2 with a missing or malformed start time, returns "" for
// the latest odds.
TEST(OddsSheet, ChosenTimeOfEachTimeMode) {
  struct Case {
    int mode, hour, minute, start;
    const char* startTime;
    const char* time;
  } cases[] = {
      {0, 3, 6, 0, "1540", ""},
      {1, 3, 6, 0, "1540", "202405261030"},
      {1, 0, 0, 0, "", "202405260700"},
      {1, 9, 11, 0, "", "202405261655"},
      {2, 0, 0, 0, "1540", "202405261540"},
      {2, 0, 0, 18, "1540", "202405261410"},
      {2, 0, 0, 2, "1005", "202405260955"},
      {2, 0, 0, 12, "1540", "202405261440"},
      {2, 0, 0, 3, "", ""},      // no start time: the latest odds
      {2, 0, 0, 3, "15:4", ""},
  };
  for (const Case& c : cases) {
    Settings s;
    s.OdzTime = c.mode;
    s.OdzHour = c.hour;
    s.OdzMinute = c.minute;
    s.OdzStart = c.start;
    // The result is the race date followed by hhmm, for example "202405261540" when the start
    // index is 0.
    EXPECT_EQ(ChosenOddsTime(s, "20240526", c.startTime), c.time) << c.mode << " " << c.startTime;
  }
}

// Announcements at 08:15, 09:15, 09:45 and 10:05, then the final odds (no time) in the
// collected series; the confirmed file holds Monday's final with other vote totals. The race
// starts at 10:15.
struct TimedStore : OddsStore {
  // The race starts at 10:15; the collected series holds four announcements with vote totals 1000
  // to 1003 and then a final record of 9000, while the confirmed ".txt" files hold 9500.
  TimedStore() {
    RecordBuilder race = testing::Race(kKey, '2', 6);
    race.Set("HassoTime", "1015");
    Save(race);
    const char* times[] = {"0815", "0915", "0945", "1005"};
    for (int type = 1; type <= 6; ++type) {
      std::string series;
      for (int k = 0; k < 4; ++k) series += testing::OddsOf(type, OddsStamp{kKey, '1', times[k], 6}, 1000 + k);
      series += testing::OddsOf(type, OddsStamp{kKey, '4', "0000", 6}, 9000);
      Write(OddsPath(*this, type, kKey, ".odz"), series);
      Write(OddsPath(*this, type, kKey, ".txt"), testing::OddsOf(type, OddsStamp{kKey, '5', "0000", 6}, 9500));
    }
  }
};

TEST(OddsSheet, LiveOddsAreThoseAnnouncedByTheChosenTimeNeverTheFinalOnes) {
  struct Case {
    const char* what;
    int timed, mode, hour, minute, start;
    const char* shown;  // A2
    const char* time;   // P6
    const char* votes;  // R9
  } cases[] = {
      {"確定オッズ: the confirmed file", 0, 2, 0, 0, 1, "確定", "", "9500票"},
      {"速報オッズ, latest: the same", 1, 0, 0, 0, 0, "確定", "", "9500票"},
      {"5 minutes before the start", 1, 2, 0, 0, 1, "10:05現在", "1005", "1003票"},
      {"at the start", 1, 2, 0, 0, 0, "10:05現在", "1005", "1003票"},
      {"90 minutes before", 1, 2, 0, 0, 18, "08:15現在", "815", "1000票"},
      {"35 minutes before", 1, 2, 0, 0, 7, "09:15現在", "915", "1001票"},
      {"10:30 of the day", 1, 1, 3, 6, 0, "10:05現在", "1005", "1003票"},
      {"07:00, before any", 1, 1, 0, 0, 0, "08:15現在", "815", "1000票"},
  };
  // One store serves every case; the window rows are set afresh before each export and the same
  // workbook path is read back.
  TimedStore store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.settings.OdzTime = c.mode;
    store.settings.OdzHour = c.hour;
    store.settings.OdzMinute = c.minute;
    store.settings.OdzStart = c.start;
    store.window.rows = {RaceSheetStore::Row(kKey, "東京", 6)};
    ASSERT_TRUE(store.Export(c.timed).ok);
    ReadBack book(store.Workbook(kBook));
    ASSERT_TRUE(book.Ok());
    Worksheet& sheet = book.Sheet("11R");
    EXPECT_EQ(Text(sheet, "A2"), c.shown);
    // Every bet type's row, 6 to 13, shows the same announcement time, written as hhmm without a
    // leading zero (08:15 is "815").
    for (int row = 6; row <= 13; ++row) EXPECT_EQ(Text(sheet, row, kAnnouncementTimeColumn), c.time) << row;
    EXPECT_EQ(Text(sheet, "R9"), c.votes);
    EXPECT_EQ(Text(sheet, "R13"), c.votes);
  }
}

TEST(OddsSheet, AHorseScratchedBetweenAnnouncementsShowsWhatWasKnownThen) {
  OddsStore store;
  // Horse 3 runs at 09:00 and is scratched by 10:00.
  std::string series = testing::O1(OddsStamp{kKey, '1', "0900", 6}, {}, 1);
  // The second record, at 10:00, scratches horse 3; both records are in the ".odz" series read by
  // the timed run.
  series += testing::O1(OddsStamp{kKey, '1', "1000", 6}, {3}, 2);
  store.Write(OddsPath(store, 1, kKey, ".odz"), series);
  store.settings.OdzTime = 1;
  // Hour index 2 gives 09:30 and reaches only the 09:00 record; index 3 gives 10:30 and reaches
  // the scratch.
  store.settings.OdzMinute = 6;  // hh:30
  for (const auto& [hour, odds, rank] : {std::tuple{2, "4.5", "4"}, std::tuple{3, " ﾄﾘｹｼ", "6"}}) {
    store.settings.OdzHour = hour;  // 09:30, 10:30
    store.window.rows = {RaceSheetStore::Row(kKey, "東京", 6)};
    ASSERT_TRUE(store.Export(1).ok);
    ReadBack book(store.Workbook(kBook));
    ASSERT_TRUE(book.Ok());
    Worksheet& sheet = book.Sheet("11R");
    EXPECT_EQ(Text(sheet, "B8"), odds) << hour;
    // Horse 3's place in the win ranking: fourth by its odds, or last with 9999.
    const int row = OddsTableRow(std::stoi(rank));
    EXPECT_EQ(Text(sheet, row, Col("H")), "3") << hour;
    EXPECT_EQ(Text(sheet, row, Col("I")), hour == 2 ? "4.5" : "9999") << hour;
  }
}

TEST(OddsSheet, RaceNumbersWithoutASheetWriteNothing) {
  OddsStore store;
  // Only race 12 has a sheet; races 13 and 00 are skipped, yet none of the three rows is ticked.
  for (const char* key : {"202405260512", "202405260513", "202405260500"}) store.Confirmed(key, 6);
  store.window.rows = {RaceSheetStore::Row("202405260513", "東京", 6), RaceSheetStore::Row("202405260500", "東京", 6),
                       RaceSheetStore::Row("202405260512", "東京", 6)};
  ASSERT_TRUE(store.Export(0).ok);
  for (const RaceRow& row : store.window.rows) EXPECT_FALSE(row.ticked);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(Text(book.Sheet("成績"), "A1"), "");
  EXPECT_EQ(Text(book.Sheet("成績"), "A5"), "");
  EXPECT_EQ(Text(book.Sheet("12R"), "B1"), "12");
  // The workbook holds 13 sheets: 成績, left empty here, and one per race number.
  EXPECT_EQ(book.Book().Worksheets().Count(), 13);
}

// Workbooks are saved in the order their courses first appear in the window rows.
TEST(OddsSheet, RacesOfACourseShareAWorkbookAndAnotherCourseOpensASecond) {
  OddsStore store;
  store.Confirmed("202405260501", 6);
  store.Confirmed("202405260811", 7);
  // 東京2R has no odds: skipped, unticked, its workbook still written.
  store.window.rows = {RaceSheetStore::Row("202405260501", "東京", 6), RaceSheetStore::Row("202405260502", "東京", 6),
                       RaceSheetStore::Row("202405260811", "京都", 7)};
  const ExportResult result = store.Export(0);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.saved, (std::vector<std::filesystem::path>{store.Workbook(kBook), store.Workbook("20240526京都.xlsx")}));
  for (const RaceRow& row : store.window.rows) EXPECT_FALSE(row.ticked);
  ReadBack tokyo(store.Workbook(kBook));
  ASSERT_TRUE(tokyo.Ok());
  EXPECT_EQ(Text(tokyo.Sheet("1R"), "B1"), "1");
  EXPECT_EQ(Text(tokyo.Sheet("2R"), "B1"), "");
  ReadBack kyoto(store.Workbook("20240526京都.xlsx"));
  ASSERT_TRUE(kyoto.Ok());
  EXPECT_EQ(Text(kyoto.Sheet("11R"), "A1"), "京都");
  // Seven runners put horse 7 on row 5 + 7 = 12.
  EXPECT_EQ(Text(kyoto.Sheet("11R"), "A12"), "7");
}

TEST(OddsSheet, FieldsTooSmallOrUnreadableGetTheHeaderAreaOnly) {
  // The runner count is replaced by "01", "00", "19" and a non-number; every one leaves only the
  // header and announcement table.
  for (const char* tosu : {"01", "00", "19", "ｱｲ"}) {
    SCOPED_TRACE(tosu);
    OddsStore store;
    store.Confirmed(kKey, 6);
    std::string o1 = testing::OddsOf(1, OddsStamp{kKey, '4', "0000", 6});
    // Bytes 35 and 36 of the O1 record carry the runner count; half-width katakana are one byte
    // each in CP932, so substr(0, 2) fills the field exactly.
    o1.replace(35, 2, Utf8ToCp932(tosu).substr(0, 2));
    store.Write(OddsPath(store, 1, kKey, ".txt"), o1);
    store.window.rows = {RaceSheetStore::Row(kKey, "東京", 6)};
    ASSERT_TRUE(store.Export(0).ok);
    ReadBack book(store.Workbook(kBook));
    ASSERT_TRUE(book.Ok());
    Worksheet& sheet = book.Sheet("11R");
    EXPECT_EQ(Text(sheet, "A1"), "東京");
    EXPECT_EQ(Text(sheet, "A5"), "馬番");
    EXPECT_EQ(Text(sheet, "R9"), "123456票");
    for (const char* cell : {"A6", "B6", "H6", "A9", "A14"}) EXPECT_EQ(Text(sheet, cell), "") << cell;
    // Nothing below the announcement table.
    for (const xlsx::Row& row : sheet.Data().rows())
      for (const xlsx::Cell& cell : row.cells)
        EXPECT_TRUE(row.index <= 13 || cell.type == xlsx::CellType::Blank) << xlsx::CellName(row.index, cell.column);
  }
}

}  // namespace
}  // namespace corvane
