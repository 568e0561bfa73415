// The vote-count sheets over small stores made with the record builders, read back through
// the object model: the blocks of a field, vacant slots holding zeros, quinella not sold, the
// options, missing files, race numbers without a sheet and the progress bar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/vote/vote_sheet.h"
#include "tests/sheets/support/sheet_store.h"
#include "tests/sheets/support/vote_records.h"

namespace corvane {
namespace {

using testing::RaceRecord;
using testing::RaceSheetStore;
using testing::ReadBack;
using testing::H1;
using testing::H6;

constexpr const char* kKey = "202405260511";  // 東京 11R on 2024/05/26
constexpr const char* kBook = "20240526東京HY.xlsx";

std::string Text(Worksheet& sheet, std::string_view cell) { return ReadBack::Text(sheet, cell); }
std::string Cell(int row, std::string_view column) { return std::string(column) + std::to_string(row); }

// A window that remembers the highest progress value and every status text of panel 2.
class WatchingWindow : public RecordingWindow {
 public:
  int highest = 0;
  std::vector<std::string> slotStatus;
  void SetProgressValue(int value) override {
    highest = std::max(highest, value);
    RecordingWindow::SetProgressValue(value);
  }
  void SetStatusText(int panel, const std::string& text) override {
    if (panel == 1) slotStatus.push_back(text);
    RecordingWindow::SetStatusText(panel, text);
  }
};

struct VoteStore : RaceSheetStore {
  VoteStore() {
    settings.ExcelSiki = {1, 1, 1, 1, 1};
  }
  ExportResult Export() { return WriteVoteCountSheets(ExportRequest{window, settings, ""}); }
  ExportResult Export(AppWindow& other) { return WriteVoteCountSheets(ExportRequest{other, settings, ""}); }
};

TEST(VoteSheet, AFieldOfTenListsOnlyTheCombinationsOfItsHorses) {
  VoteStore store;
  store.Save(H1(kKey, 10));
  store.Save(H6(kKey, 10));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 10)};
  const ExportResult result = store.Export();
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(result.saved[0], store.Workbook(kBook));
  EXPECT_FALSE(store.window.rows[0].ticked);
  EXPECT_TRUE(store.window.messages.empty());

  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  // Head and totals.
  EXPECT_EQ(Text(sheet, "A1"), "東京");
  EXPECT_EQ(Text(sheet, "B1"), "11");
  EXPECT_EQ(Text(sheet, "C1"), "24年05月26日");
  EXPECT_EQ(sheet.Range("C1").Value().kind, CellContent::Kind::Text);
  EXPECT_EQ(Text(sheet, "A2"), "03回");
  EXPECT_EQ(Text(sheet, "B2"), "08日");
  EXPECT_EQ(Text(sheet, "A3"), "票数合計");
  EXPECT_EQ(Text(sheet, "A4"), "返還合計");
  const std::pair<const char*, const char*> totals[] = {{"C", "1000"}, {"D", "2000"}, {"H", "3000"}, {"L", "4000"},
                                                        {"M", "5000"}, {"Q", "6000"}, {"V", "7000"}, {"AA", "8000"}};
  for (const auto& [column, total] : totals) EXPECT_EQ(Text(sheet, Cell(3, column)), total) << column;
  EXPECT_EQ(Text(sheet, "V4"), "7");
  EXPECT_EQ(Text(sheet, "AA4"), "8");
  // Headers.
  const char* headers[] = {"馬番", "人気", "単勝", "複勝", "No", "枠番", "枠番", "枠連", "No", "馬番", "馬番",
                           "馬連", "ワイド", "No", "馬番", "馬番", "馬単", "No", "馬番", "馬番", "馬番", "３連複",
                           "No", "馬番", "馬番", "馬番", "３連単"};
  for (int c = 1; c <= 27; ++c) EXPECT_EQ(Text(sheet, xlsx::CellName(5, c)), headers[c - 1]) << c;

  // Win block: one row per horse, counts as numbers.
  EXPECT_EQ(Text(sheet, "A6"), "1");
  EXPECT_EQ(Text(sheet, "C15"), "910");
  EXPECT_EQ(Text(sheet, "D15"), "911");
  EXPECT_EQ(Text(sheet, "B15"), "10");
  EXPECT_EQ(Text(sheet, "A16"), "");
  // Quinella: the 45 pairs of ten horses, none with horse 11 to 18.
  EXPECT_EQ(Text(sheet, "I6") + " " + Text(sheet, "J6") + " " + Text(sheet, "K6") + " " + Text(sheet, "L6") + " " + Text(sheet, "M6"),
            "1 1 2 90102 90103");
  EXPECT_EQ(Text(sheet, "I50") + " " + Text(sheet, "J50") + "-" + Text(sheet, "K50"), "45 9-10");
  EXPECT_EQ(Text(sheet, "I51"), "");
  // Exacta 90, trio 120, trifecta 720 rows.
  EXPECT_EQ(Text(sheet, "N95") + " " + Text(sheet, "O95") + "-" + Text(sheet, "P95") + " " + Text(sheet, "Q95"), "90 10-9 91009");
  EXPECT_EQ(Text(sheet, "N96"), "");
  EXPECT_EQ(Text(sheet, "R125") + " " + Text(sheet, "V125"), "120 9080910");
  EXPECT_EQ(Text(sheet, "R126"), "");
  EXPECT_EQ(Text(sheet, "W725") + " " + Text(sheet, "X725") + Text(sheet, "Y725") + Text(sheet, "Z725"), "720 1098");
  EXPECT_EQ(Text(sheet, "W726"), "");
  // Bracket block: all 36 numbers; pairs only of brackets 1 to 8 (ten runners use all 8).
  EXPECT_EQ(Text(sheet, "E41"), "36");
  EXPECT_EQ(Text(sheet, "F41") + "-" + Text(sheet, "G41") + " " + Text(sheet, "H41"), "8-8 90808");

  // Horses coloured by their bracket in a field of ten: 9 and 10 in bracket 8.
  EXPECT_EQ(sheet.Range("K50").Interior().ColorIndex(), BracketColour(8));
  EXPECT_EQ(sheet.Range("J50").Interior().ColorIndex(), BracketColour(8));
  EXPECT_EQ(sheet.Range("K6").Interior().ColorIndex(), BracketColour(2));
  EXPECT_EQ(sheet.Range("K6").Font().ColorIndex(), BracketFontColour(2));
  EXPECT_EQ(sheet.Range("G6").Interior().ColorIndex(), BracketColour(1));
  EXPECT_EQ(sheet.Range("G7").Interior().ColorIndex(), BracketColour(2));

  // Formats: fills, widths, frames.
  EXPECT_EQ(sheet.Range("A5").Interior().ColorIndex(), 39);
  EXPECT_EQ(sheet.Range("A5").Font().ColorIndex(), 2);
  EXPECT_EQ(sheet.Range("E5").Interior().ColorIndex(), 35);
  EXPECT_EQ(sheet.Range("N5").Interior().ColorIndex(), 36);
  EXPECT_EQ(sheet.Range("R5").Interior().ColorIndex(), 35);
  EXPECT_EQ(sheet.Range("W5").Interior().ColorIndex(), 36);
  EXPECT_EQ(sheet.Range("Z900").Interior().ColorIndex(), 2);
  const std::pair<const char*, double> widths[] = {{"A1", 4}, {"C1", 10}, {"E1", 4}, {"H1", 10}, {"I1", 5}, {"J1", 4},
                                                   {"L1", 10}, {"N1", 6}, {"Q1", 10}, {"U1", 6}, {"Z1", 6}, {"AA1", 10}};
  for (const auto& [cell, width] : widths) EXPECT_EQ(sheet.Range(cell).ColumnWidth(), width) << cell;
  EXPECT_EQ(sheet.Range("I6").HorizontalAlignment(), xlCenter);
  EXPECT_EQ(sheet.Range("E41").HorizontalAlignment(), xlCenter);
  const auto weight = [&](const char* cell, int edge) { return sheet.Range(cell).Borders(edge).Weight(); };
  EXPECT_EQ(weight("A15", xlEdgeBottom), xlThin);
  EXPECT_EQ(weight("A14", xlEdgeBottom), xlHairline);
  EXPECT_EQ(weight("H41", xlEdgeBottom), xlThin);
  EXPECT_EQ(weight("M50", xlEdgeBottom), xlThin);
  EXPECT_EQ(weight("M50", xlEdgeRight), xlThin);
  EXPECT_EQ(weight("L49", xlEdgeBottom), xlHairline);
  EXPECT_EQ(weight("AA725", xlEdgeBottom), xlThin);
  EXPECT_EQ(weight("AA726", xlEdgeBottom), 0);
}

TEST(VoteSheet, QuinellaNotSoldListsBracketPairsOfTheField) {
  VoteStore store;
  // Seven runners: one horse a bracket, brackets 1 to 7 only.
  store.Save(H1(kKey, 7, "0"));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 7)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  // Bracket pairs a-b with a <= b <= 7: 28 rows, numbers in I:K, nothing in L:M.
  EXPECT_EQ(Text(sheet, "I6") + " " + Text(sheet, "J6") + "-" + Text(sheet, "K6"), "1 1-1");
  EXPECT_EQ(Text(sheet, "I33") + " " + Text(sheet, "J33") + "-" + Text(sheet, "K33"), "28 7-7");
  EXPECT_EQ(Text(sheet, "I34"), "");
  for (int row = 6; row <= 33; ++row) {
    EXPECT_EQ(Text(sheet, Cell(row, "L")), "") << row;
    EXPECT_EQ(Text(sheet, Cell(row, "M")), "") << row;
  }
  EXPECT_EQ(sheet.Range("K7").Interior().ColorIndex(), BracketColour(2));
  // The bracket block keeps its counts, without bracket 8.
  EXPECT_EQ(Text(sheet, "F12") + "-" + Text(sheet, "G12") + " " + Text(sheet, "H12"), "1-7 90107");
  EXPECT_EQ(Text(sheet, "F13"), "");  // 1-8
  EXPECT_EQ(Text(sheet, "E13"), "8");
  // No trifecta file: no trifecta block, no total.
  EXPECT_EQ(Text(sheet, "W5"), "");
  EXPECT_EQ(Text(sheet, "AA3"), "");
}

TEST(VoteSheet, CountFieldsShowTheirNumberAndAnythingElseItsText) {
  VoteStore store;
  RecordBuilder h1 = H1(kKey, 6);
  // Win counts of horses 1-4 and the place count of horse 1 as the service might leave them.
  h1.Set("HyoTan", 1, "00000000042").Set("HyoTan", 2, "").Set("HyoTan", 3, "12a").Set("HyoTan", 4, "  7");
  h1.Set("HyoFuk", 1, "-1");
  store.Save(h1);
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 6)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  struct Shown {
    const char* cell;
    CellContent::Kind kind;
    const char* text;
  };
  // Digits with blanks around read as numbers, as typed into a cell; a blank field stays its
  // blanks and a field with other characters its text (a sign still makes a number).
  for (const Shown& shown : {Shown{"C6", CellContent::Kind::Number, "42"}, Shown{"C7", CellContent::Kind::Text, "           "},
                             Shown{"C8", CellContent::Kind::Text, "12a        "}, Shown{"C9", CellContent::Kind::Number, "7"},
                             Shown{"D6", CellContent::Kind::Number, "-1"}, Shown{"C10", CellContent::Kind::Number, "905"}}) {
    EXPECT_EQ(sheet.Range(shown.cell).Value().kind, shown.kind) << shown.cell;
    EXPECT_EQ(Text(sheet, shown.cell), shown.text) << shown.cell;
  }
}

TEST(VoteSheet, SixteenRunnersColourTheLastPairAsBracketEight) {
  VoteStore store;
  store.Save(H1(kKey, 16));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 16)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  const int last = 5 + 16 * 15 / 2;  // 120 pairs
  EXPECT_EQ(Text(sheet, Cell(last, "J")) + "-" + Text(sheet, Cell(last, "K")), "15-16");
  EXPECT_EQ(sheet.Range(Cell(last, "J")).Interior().ColorIndex(), BracketColour(8));
  EXPECT_EQ(sheet.Range(Cell(last, "K")).Interior().ColorIndex(), BracketColour(8));
  EXPECT_EQ(Text(sheet, Cell(last + 1, "I")), "");
}

TEST(VoteSheet, TheProgressBarNeverGoesPastItsMaximum) {
  VoteStore store;
  // Seven runners with quinella sold: the total counts 36 quinella steps, the loop looks at 153.
  store.Save(H1(kKey, 7));
  store.Save(H6(kKey, 7));
  WatchingWindow window;
  window.rows = {RaceSheetStore::Row(kKey, "東京", 7)};
  ASSERT_TRUE(store.Export(window).ok);
  EXPECT_EQ(window.progressMax, 7 + 36 + 36);
  EXPECT_LE(window.highest, window.progressMax);
  EXPECT_EQ(window.progressValue, window.progressMax);
  // The slot loops' status: every hundred slots and at the end, not at every slot.
  const long exacta = std::count_if(window.slotStatus.begin(), window.slotStatus.end(),
                                    [](const std::string& s) { return s.starts_with("馬単 票数 "); });
  const long trifecta = std::count_if(window.slotStatus.begin(), window.slotStatus.end(),
                                      [](const std::string& s) { return s.starts_with("３連単 票数 "); });
  EXPECT_EQ(exacta, 4);     // 100, 200, 300, 306
  EXPECT_EQ(trifecta, 49);  // 100 ... 4800, 4896
  EXPECT_NE(std::find(window.slotStatus.begin(), window.slotStatus.end(), "３連単 票数 4896 / 4896"),
            window.slotStatus.end());
}

TEST(VoteSheet, OptionsOffLeaveTrioAndTrifectaOutAndAReExportClearsThem) {
  VoteStore store;
  store.Save(H1(kKey, 8));
  store.Save(H6(kKey, 8));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 8)};
  ASSERT_TRUE(store.Export().ok);
  {
    ReadBack book(store.Workbook(kBook));
    ASSERT_TRUE(book.Ok());
    EXPECT_EQ(Text(book.Sheet("11R"), "R6"), "1");
    EXPECT_EQ(Text(book.Sheet("11R"), "W6"), "1");
  }
  store.settings.ExcelSiki[3] = 0;
  store.settings.ExcelSiki[4] = 0;
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 8)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  for (const char* cell : {"R5", "R6", "V3", "V4", "V6", "W5", "W6", "AA3", "AA4"}) EXPECT_EQ(Text(sheet, cell), "") << cell;
  EXPECT_EQ(sheet.Range("R1").ColumnWidth(), 10);
  EXPECT_EQ(Text(sheet, "N6"), "1");  // exacta stays
}

TEST(VoteSheet, RacesWithoutASheetOrFilesLeaveTheWorkbookAsItWas) {
  VoteStore store;
  const std::string r10 = "202405260510", r12 = "202405260512", kyoto = "202405260811";
  store.Save(H1(r10, 8));
  store.Save(H1(kyoto, 8));
  // A race numbered 13 and one numbered 00 have H1 files, but no worksheet of their own.
  store.Save(H1("202405260513", 8));
  store.Save(H1("202405260500", 8));
  RaceSheetStore::Row(r12, "東京", 8);
  store.window.rows = {RaceSheetStore::Row(r10, "東京", 8), RaceSheetStore::Row("202405260513", "東京", 8),
                       RaceSheetStore::Row("202405260500", "東京", 8), RaceSheetStore::Row(r12, "東京", 8),
                       RaceSheetStore::Row(kyoto, "京都", 8), RaceSheetStore::Row("2024052605A1", "東京", 8)};
  // The key of the last row fails the store's checks: it names no file.
  store.window.rows[5].columns[1] = "11";
  const ExportResult result = store.Export();
  ASSERT_TRUE(result.ok);
  // 東京 is met again after 京都: prepared again, saved once.
  ASSERT_EQ(result.saved.size(), 2u);
  for (const RaceRow& row : store.window.rows) EXPECT_FALSE(row.ticked) << row.columns[8];

  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(book.Book().Worksheets().Count(), 13);
  EXPECT_EQ(Text(book.Sheet("10R"), "B1"), "10");
  EXPECT_EQ(Text(book.Sheet("成績"), "A1"), "");
  EXPECT_EQ(Text(book.Sheet("12R"), "A5"), "");  // no H1 file
  EXPECT_EQ(Text(book.Sheet("11R"), "A5"), "");  // the bad key
  EXPECT_EQ(Text(book.Sheet("1R"), "A5"), "");
  ReadBack kyotoBook(store.Workbook("20240526京都HY.xlsx"));
  ASSERT_TRUE(kyotoBook.Ok());
  EXPECT_EQ(Text(kyotoBook.Sheet("11R"), "A1"), "京都");

  // The H1 file of 10R gone: its sheet keeps what an earlier export wrote.
  std::filesystem::remove(store.folders.den / "2024" / "20240526" / ("HY" + r10 + ".txt"));
  store.window.rows = {RaceSheetStore::Row(r10, "東京", 8)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack again(store.Workbook(kBook));
  ASSERT_TRUE(again.Ok());
  EXPECT_EQ(Text(again.Sheet("10R"), "B1"), "10");
}

TEST(VoteSheet, AFieldOfOneGetsOnlyItsHeadRows) {
  VoteStore store;
  store.Save(H1(kKey, 1));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  EXPECT_EQ(Text(sheet, "A5"), "馬番");
  EXPECT_EQ(Text(sheet, "C3"), "1000");
  EXPECT_EQ(Text(sheet, "A6"), "");
  EXPECT_EQ(Text(sheet, "E6"), "");
}

TEST(VoteSheet, NothingTickedWritesNothing) {
  VoteStore store;
  store.Save(H1(kKey, 8));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 8)};
  store.window.rows[0].ticked = false;
  const ExportResult result = store.Export();
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.saved.empty());
  EXPECT_FALSE(std::filesystem::exists(store.Workbook(kBook)));
}

}  // namespace
}  // namespace corvane
