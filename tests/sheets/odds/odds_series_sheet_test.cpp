// The time-series odds workbooks from small series files made with the record builders: the
// shown window of announcements, the rows of every table, values kept with their
// combination when a later announcement holds other cells, which files each button reads, and
// when no workbook is written at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/odds_common.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/odds/odds_series_sheet.h"
#include "sheets/odds/odds_series_sheet_layout.h"
#include "tests/sheets/support/sheet_store.h"
#include "tools/series_records.h"
#include "xlsx/cell_address.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::RaceSheetStore;
using testing::ReadBack;

constexpr const char* kKey = "202612120511";
constexpr const char* kBook = "20261212東京11.xlsx";

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// mmddhhmm of announcement s: one a minute from 10:00.
std::string Announced(int s) {
  const int minutes = 10 * 60 + s - 1;
  return "1212" + Two(minutes / 60) + Two(minutes % 60);
}
std::string Header(int s) {
  const int minutes = 10 * 60 + s - 1;
  return " " + Two(minutes / 60) + ":" + Two(minutes % 60);
}
std::string OddsText10(int odds10) {
  std::string text = std::to_string(odds10 / 10);
  if (odds10 % 10 != 0) text += "." + std::to_string(odds10 % 10);
  return text;
}

class SeriesStore : public RaceSheetStore {
 public:
  SeriesStore() { settings.ExcelSiki = {1, 1, 1, 1, 1}; }

  fs::path SeriesFile(const std::string& prefix, const std::string& extension) const {
    return fs::path(settings.DirOdz) / "2026" / "20261212" / (prefix + kKey + extension);
  }
  // A series of `slots` intermediate announcements of type `type`.
  void Series(int type, int slots, int runners, const std::string& extension = ".odz", int cancelledFrom = 0) {
    std::string bytes;
    for (int s = 1; s <= slots; ++s) bytes += Slot(type, s, runners, cancelledFrom && s >= cancelledFrom ? 3 : 0);
    Write(SeriesFile(Prefix(type), extension), bytes);
  }
  static std::string Slot(int type, int s, int runners, int cancelled = 0, char kubun = '1') {
    SeriesRecordFields fields;
    fields.type = type;
    fields.key = kKey;
    fields.runners = runners;
    fields.slot = s;
    fields.announced = Announced(s);
    fields.kubun = kubun;
    fields.cancelled = cancelled;
    return SeriesOddsRecord(fields);
  }
  static std::string Prefix(int type) {
    static const char* kPrefixes[] = {"ZO", "UO", "WO", "SO", "YO", "QO"};
    return kPrefixes[type - 1];
  }
  ExportResult Run(int source) {
    window.rows = {Row(kKey, "東京", 10)};
    return WriteOddsTimeSeries(ExportRequest{window, settings, ""}, source);
  }
};

std::string Text(Worksheet& sheet, int row, int column) {
  return ReadBack::Text(sheet, xlsx::CellName(row, column));
}

TEST(SeriesLayout, WindowShowsTheLast250Announcements) {
  EXPECT_EQ(WindowOf(5).first, 1);
  EXPECT_EQ(WindowOf(5).shown, 5);
  EXPECT_EQ(WindowOf(250).shown, 250);
  EXPECT_EQ(WindowOf(300).first, 51);
  EXPECT_EQ(WindowOf(300).shown, 250);
  EXPECT_EQ(SlotColumn(1, 2), xlsx::ColumnNumber("C"));
  EXPECT_EQ(SlotColumn(250, 2), xlsx::ColumnNumber("IR"));
  EXPECT_EQ(SlotColumn(250, 3), xlsx::ColumnNumber("IS"));
  EXPECT_EQ(SlotStatus(" 単複枠 ", 1, 250), " 単複枠   1 / 250");
  EXPECT_EQ(AnnouncementHeader("1", "10:05"), " 10:05");
  EXPECT_EQ(AnnouncementHeader("4", "00:00"), " 確定");
  EXPECT_EQ(AnnouncementHeader("3", "00:00"), " 最終");
  EXPECT_EQ(AnnouncementHeader("2", "00:00"), " 前日最終");
}

TEST(SeriesLayout, RowsComeFromTheFirstSlotInCellOrder) {
  const SeriesRows rows(10, [](int c) { return c == 2 || c == 5 || c == 9; });
  EXPECT_EQ(rows.Count(), 3);
  EXPECT_EQ(rows.RowOf(2), 4);
  EXPECT_EQ(rows.RowOf(5), 5);
  EXPECT_EQ(rows.RowOf(9), 6);
  EXPECT_EQ(rows.RowOf(3), 0);   // absent from the first slot: not shown
  EXPECT_EQ(rows.RowOf(11), 0);  // no such cell
  EXPECT_EQ(rows.LastRow(), 6);
}

// 300 announcements: the 51st in column C, the 300th in IR; ten runners in three sections.
TEST(OddsSeriesSheet, ThreeHundredAnnouncementsShowTheLast250InTenRunnerSections) {
  SeriesStore store;
  store.Series(1, 300, 10);
  const ExportResult result = store.Run(kCollectedSeries);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(result.saved[0], store.Workbook(kBook));
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("単複");
  EXPECT_EQ(Text(sheet, 1, 1), "11R");
  EXPECT_EQ(Text(sheet, 1, 2), "東京");
  EXPECT_EQ(Text(sheet, 1, 3), "2026年 12月 12日 03回 08日");
  EXPECT_EQ(Text(sheet, 3, 3), Header(51));
  EXPECT_EQ(Text(sheet, 3, xlsx::ColumnNumber("IR")), Header(300));
  EXPECT_EQ(Text(sheet, 3, xlsx::ColumnNumber("IS")), "");
  EXPECT_EQ(Text(sheet, 4, 3), OddsText10(SeriesOdds10(1, 51)));
  EXPECT_EQ(Text(sheet, 13, xlsx::ColumnNumber("IR")), OddsText10(SeriesOdds10(10, 300)));
  // Captions and horse rows: 単勝 4-13, 複勝L in A15 and 17-26, 複勝H in A28 and 30-39.
  const std::pair<int, std::string> captions[] = {{2, "単勝"}, {15, "複勝L"}, {28, "複勝H"}};
  for (const auto& [row, caption] : captions) {
    EXPECT_EQ(Text(sheet, row, 1), caption);
    EXPECT_EQ(Text(sheet, row + 1, 1), "枠番");
    EXPECT_EQ(Text(sheet, row + 1, 2), "馬番");
    EXPECT_EQ(Text(sheet, row + 1, 3), Header(51));
    EXPECT_EQ(Text(sheet, row + 2, 2), "1");
    EXPECT_EQ(Text(sheet, row + 11, 2), "10");
    EXPECT_EQ(Text(sheet, row + 11, 1), "8");  // horse 10 of ten runs in bracket 8
    EXPECT_EQ(Text(sheet, row + 12, 2), "");
  }
  EXPECT_EQ(Text(sheet, 17, 3), OddsText10(SeriesOdds10(21, 51)));
  EXPECT_EQ(Text(sheet, 39, 3), OddsText10(SeriesOdds10(50, 51)));
  // Header rows filled up to the last shown column, the table framed, bracket colours.
  EXPECT_EQ(sheet.Range("IR3").Interior().ColorIndex(), 35);
  EXPECT_EQ(sheet.Range("IS3").Interior().ColorIndex(), 2);
  EXPECT_EQ(sheet.Range("IR13").Borders(xlEdgeRight).Weight(), xlThin);
  EXPECT_EQ(sheet.Range("IR13").Borders(xlEdgeBottom).Weight(), xlThin);
  EXPECT_EQ(sheet.Range("D5").Borders(xlEdgeLeft).Weight(), xlHairline);
  EXPECT_EQ(sheet.Range("A5").Interior().ColorIndex(), BracketColour(2));
  EXPECT_EQ(sheet.Range("A5").Font().ColorIndex(), 2);
  // The bracket sheet from the same series, the later sheets heading only (no file).
  Worksheet& brackets = book.Sheet("枠連");
  EXPECT_EQ(Text(brackets, 3, 1), "枠番");
  EXPECT_EQ(Text(brackets, 4, 1), "1");
  EXPECT_EQ(Text(brackets, 4, 2), "2");  // ten runners: one horse in bracket 1, no 1-1
  EXPECT_EQ(Text(brackets, 4, 3), OddsText10(SeriesOdds10(BracketPairCell(1, 2), 51)));
  EXPECT_EQ(Text(book.Sheet("馬連"), 1, 1), "11R");
  EXPECT_EQ(Text(book.Sheet("馬連"), 3, 1), "");
  EXPECT_EQ(store.window.progressMax, 10 + 36 + 10);
}

// Fault: rows were counted again in every slot, so one cell more or less than in the first
// slot moved every later value one row. Rows now stay with their combination.
TEST(OddsSeriesSheet, ValuesStayWithTheirCombinationWhenALaterSlotHoldsOtherCells) {
  SeriesStore store;
  store.Series(1, 3, 10);
  std::string quinella = SeriesStore::Slot(2, 1, 10);
  quinella += SeriesStore::Slot(2, 2, 11);  // one runner more: pairs with horse 11 appear
  std::string third = SeriesStore::Slot(2, 3, 10);
  for (int other = 1; other <= 10; ++other) {  // horse 2's pairs blank in the third slot
    if (other == 2) continue;
    third.replace(40 + static_cast<std::size_t>(QuinellaCell(2, other) - 1) * 13, 13, std::string(13, ' '));
  }
  quinella += third;
  RaceSheetStore::Write(store.SeriesFile("UO", ".odz"), quinella);
  ASSERT_TRUE(store.Run(kCollectedSeries).ok);

  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("馬連");
  // Rows of the first slot: the 45 pairs of ten horses in cell order.
  int row = 3;
  for (int a = 1; a <= 10; ++a)
    for (int b = a + 1; b <= 10; ++b) {
      ++row;
      SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
      EXPECT_EQ(Text(sheet, row, 1), std::to_string(a));
      EXPECT_EQ(Text(sheet, row, 2), std::to_string(b));
      const int cell = QuinellaCell(a, b);
      EXPECT_EQ(Text(sheet, row, 3), OddsText10(SeriesOdds10(cell, 1)));
      EXPECT_EQ(Text(sheet, row, 4), OddsText10(SeriesOdds10(cell, 2)));
      EXPECT_EQ(Text(sheet, row, 5), a == 2 || b == 2 ? "" : OddsText10(SeriesOdds10(cell, 3)));
    }
  EXPECT_EQ(Text(sheet, row + 1, 1), "");  // the pairs of horse 11 are not shown
  EXPECT_EQ(Text(sheet, row + 1, 4), "");
}

TEST(OddsSeriesSheet, FinalRecordSaysWhatItIsAndSwitchedOffBetTypesKeepTheirHeading) {
  SeriesStore store;
  store.settings.ExcelSiki = {1, 0, 1, 1, 1};
  RaceSheetStore::Write(store.SeriesFile("ZO", ".odz"),
                        SeriesStore::Slot(1, 1, 8) + SeriesStore::Slot(1, 2, 8, 0, '4'));
  store.Series(3, 2, 8);  // quinella place: its flag is off
  store.Series(6, 2, 8, ".odz", 2);  // trifecta: horse 3 scratched in the second slot
  ASSERT_TRUE(store.Run(kCollectedSeries).ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("単複");
  EXPECT_EQ(Text(sheet, 3, 3), Header(1));
  EXPECT_EQ(Text(sheet, 3, 4), " 確定");
  for (const char* name : {"ワイドL", "ワイドH"}) {
    EXPECT_EQ(Text(book.Sheet(name), 1, 1), "11R");
    EXPECT_EQ(Text(book.Sheet(name), 3, 1), "");
  }
  Worksheet& trifecta = book.Sheet("３連単");
  EXPECT_EQ(Text(trifecta, 3, 3), "馬番");
  EXPECT_EQ(Text(trifecta, 3, 4), Header(1));
  EXPECT_EQ(Text(trifecta, 4, 1), "1");
  EXPECT_EQ(Text(trifecta, 4, 2), "2");
  EXPECT_EQ(Text(trifecta, 4, 3), "3");
  EXPECT_EQ(Text(trifecta, 4, 4), OddsText10(SeriesOdds10(TrifectaCell(1, 2, 3), 1)));
  EXPECT_EQ(Text(trifecta, 4, 5), "   ﾄﾘｹｼ");
  EXPECT_EQ(Text(trifecta, 3 + 8 * 7 * 6, 5), OddsText10(SeriesOdds10(TrifectaCell(8, 7, 6), 2)));
  EXPECT_EQ(Text(trifecta, 4 + 8 * 7 * 6, 1), "");
}

TEST(OddsSeriesSheet, DeliveredSeriesAreReadForWinAndQuinellaOnly) {
  SeriesStore store;
  store.Series(1, 5, 8);          // collected: five announcements
  store.Series(1, 3, 8, ".jra");  // delivered: three
  store.Series(4, 2, 8);          // exacta: collected only
  ASSERT_TRUE(store.Run(kDeliveredSeries).ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("単複");
  EXPECT_EQ(Text(sheet, 3, 5), Header(3));
  EXPECT_EQ(Text(sheet, 3, 6), "");
  EXPECT_EQ(Text(book.Sheet("枠連"), 4, 5), OddsText10(SeriesOdds10(BracketPairCell(1, 2), 3)));
  for (const char* name : {"馬連", "馬単"}) EXPECT_EQ(Text(book.Sheet(name), 3, 1), "") << name;
  EXPECT_EQ(store.window.progressMax, 10 + 36 + 10);
}

TEST(OddsSeriesSheet, WithoutACountedFileNothingIsWritten) {
  SeriesStore store;
  store.Series(1, 5, 8);  // collected only
  const ExportResult result = store.Run(kDeliveredSeries);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.saved.empty());
  EXPECT_FALSE(fs::exists(store.Workbook(kBook)));
  EXPECT_TRUE(store.window.rows[0].ticked);
}

TEST(OddsSeriesSheet, ARaceWithoutItsWinSeriesGetsAnEmptyWorkbook) {
  SeriesStore store;
  store.Series(2, 3, 8);
  const ExportResult result = store.Run(kCollectedSeries);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(book.Book().Worksheets().Count(), 8);
  EXPECT_EQ(Text(book.Sheet("単複"), 1, 1), "");
  EXPECT_EQ(Text(book.Sheet("馬連"), 4, 3), "");
  EXPECT_FALSE(store.window.rows[0].ticked);
}

}  // namespace
}  // namespace corvane
