// The foal sheet over small stores made with the record builders, read back through the
// object model: the four-line cells of a runner, a missing horse master, a missing runner
// file, past runs whose race file is gone, jump races, distance bands, prize lines, the
// course record, wrapping and frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "records/jv_den.h"
#include "sheets/foal/foal_sheet.h"
#include "sheets/foal/foal_sheet_layout.h"
#include "sheets/foal/foal_sheet_lines.h"
#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "tests/sheets/support/sheet_store.h"

namespace corvane {
namespace {

using ::testing::StartsWith;
using testing::Ketto;
using testing::RaceRecord;
using testing::RaceSheetStore;
using testing::ReadBack;

constexpr const char* kKey = "202405260511";  // 東京 11R on 2024/05/26
constexpr const char* kBook = "20240526東京仔馬.xlsx";

std::string Text(Worksheet& sheet, std::string_view cell) { return ReadBack::Text(sheet, cell); }

struct FoalStore : RaceSheetStore {
  ExportResult Export() { return WriteFoalSheets(ExportRequest{window, settings, ""}); }
};

// A horse master: sire, dam and dam's sire, and finishing counts that tell the groups apart.
RecordBuilder Master(const std::string& ketto) {
  RecordBuilder b("UM");
  b.Set("DataKubun", "1").Set("KettoNo", ketto);
  b.SetKanji("KettoBamei", "チチウマ", 1).SetKanji("KettoBamei", "ハハウマ", 2).SetKanji("KettoBamei", "ハハノチチ", 5);
  b.Set("ChakuSogo", 1, 5).Set("ChakuSogo", 4, 2);
  b.Set("ChakuChuo", 1, 4);
  b.Set("ChakuBaba", 2 * 6 + 1, 3);  // 芝左: turf and left-handed
  b.Set("ChakuBaba", 6 * 6 + 2, 6);  // 障: jumps
  b.Set("ChakuJotai", 3 * 6 + 3, 1);  // 芝重
  b.Set("ChakuJotai", 11 * 6 + 1, 9);  // 障重
  b.Set("ChakuKyori", 1 * 6 + 1, 2);  // 芝中
  return b;
}

// An earlier run of a horse (its per-horse SE copy) and, unless `withRace` is false, its race.
void PastRun(RaceSheetStore& store, const std::string& ketto, const std::string& key, int place, bool withRace = true) {
  RecordBuilder se = testing::Runner(key, '7', 3, 2, ketto);
  testing::Result(se, place);
  se.SetKanji("ChakuWinName", "ハヤテミラクル", 1).Set("DataMiningRank", 4);
  store.SaveHorseCopy(se);
  if (!withRace) return;
  RecordBuilder ra = testing::Race(key, '7', 12);
  ra.SetKanji("Ryakusyo3", "テスト");
  store.Save(ra);
}

TEST(FoalSheet, ARunnerRowStacksPedigreeOddsStableRecordsAndPastRuns) {
  FoalStore store;
  RecordBuilder race = testing::Race(kKey, '2', 9);
  race.SetAt(714, 8, "00150000").SetAt(722, 8, "00060000").SetAt(730, 8, "00038000");
  race.Set("TrackCD", "12");  // turf, left-handed
  store.Save(race);
  for (int uma = 1; uma <= 9; ++uma) {
    RecordBuilder se = testing::Runner(kKey, '2', uma, uma <= 7 ? uma : 8, Ketto(uma));
    se.SetKanji("Banusi", "テスト馬主");
    store.Save(se);
    store.Save(Master(Ketto(uma)));
  }
  RecordBuilder odds = RaceRecord("O1", kKey, '1');
  odds.Set("Tosu", 9).Set("SyussoTosu", 9);
  for (int uma = 1; uma <= 9; ++uma) odds.Set("Uma", uma, uma).Set("Tan", uma, 90 + uma).Set("TanNinki", uma, 10 - uma);
  store.Save(odds);
  RecordBuilder weights = RaceRecord("WH", kKey, '1');
  for (int uma = 1; uma <= 9; ++uma)
    weights.Set("UmaNo", uma, uma).Set("Batai", uma, 470 + uma).Set("ZogenFugo", uma, "-").Set("ZogenSa", uma, "006");
  store.Save(weights);
  RecordBuilder forecast = RaceRecord("DM", kKey, '1');
  for (int uma = 1; uma <= 9; ++uma) forecast.Set("UmaNo", uma, uma).Set("DataMiningTime", uma, 13400 + uma);
  store.Save(forecast);
  // Horse 7 has no result yet and a jockey change.
  RecordBuilder change = RaceRecord("JC", kKey, '1');
  change.Set("UmaNo", "07").Set("Futan", 550).Set("KisiCode", "01234").SetKanji("Kisi", "新人騎手").Set("Minarai", "1");
  store.Save(change);
  // Horse 1: three earlier runs; the RA file of the middle one is gone.
  PastRun(store, Ketto(1), "202405190811", 3);
  PastRun(store, Ketto(1), "202405120511", 12, false);
  PastRun(store, Ketto(1), "202404280511", 1);

  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 9)};
  const ExportResult result = store.Export();
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(result.saved[0], store.Workbook(kBook));
  EXPECT_EQ(store.window.progressMax, 9);
  EXPECT_EQ(store.window.progressValue, 9);
  EXPECT_FALSE(store.window.rows[0].ticked);

  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(book.Book().Worksheets().Count(), 13);
  EXPECT_EQ(Text(book.Sheet("成績"), "A1"), "");  // no results list
  Worksheet& sheet = book.Sheet("11R");

  // Heading.
  EXPECT_EQ(Text(sheet, "A1"), "11R");
  EXPECT_EQ(Text(sheet, "A2"), "東京");
  EXPECT_THAT(Text(sheet, "C2"), StartsWith("テストステークス"));
  EXPECT_EQ(Text(sheet, "F1"), "1540");
  EXPECT_EQ(Text(sheet, "G1"), "24年 05月 26日 03回 08日");
  EXPECT_EQ(Text(sheet, "G2") + Text(sheet, "H2") + Text(sheet, "K2"), "前走前々走５走");
  // Captions.
  EXPECT_EQ(Text(sheet, "A3"), "枠番");
  EXPECT_EQ(Text(sheet, "C3"), "　父\n　馬　名\n　母\n　母の父  馬主");
  EXPECT_EQ(Text(sheet, "D3"), "単勝\n人気(ＤＭ)\n馬体重\n増減");
  EXPECT_EQ(Text(sheet, "E3"), "毛色 調教師\n騎手 斤量\n芝成績\n重成績");
  EXPECT_EQ(Text(sheet, "F3"), "全成績\n中央成績\n短距離\n左成績");
  EXPECT_EQ(Text(sheet, "G3"), "馬場 月日 ﾚｰｽ ｸﾗｽ 頭数 着順\n距離 ﾀｲﾑ 騎手 斤量 人気\n1(2)着馬 着差 馬体重 増減\n天候 馬場状態 上り ｺｰﾅｰ位置");
  EXPECT_EQ(Text(sheet, "J3"), Text(sheet, "G3"));  // no course record
  EXPECT_EQ(Text(sheet, "K3"), "賞    金\n①              1500万\n②               600万\n③               380万");

  // Horse 1: pedigree with half-width names, odds, stable, records.
  EXPECT_EQ(Text(sheet, "A4"), "1");
  EXPECT_EQ(Text(sheet, "B4"), "1");
  const std::string pedigree = Text(sheet, "C4");
  EXPECT_THAT(pedigree, StartsWith("ﾁﾁｳﾏ\nテストホース1"));
  EXPECT_THAT(pedigree, ::testing::HasSubstr("\nﾊﾊｳﾏ            牡 4\nﾊﾊﾉﾁﾁ           テスト馬主"));
  EXPECT_EQ(Text(sheet, "D4"), "  9.1\n9 ( 1)\n471\n-6");
  EXPECT_EQ(Text(sheet, "E4"), "鹿毛(調教師)\n騎手1 57.0\n 3- 0- 0- 0\n 0- 0- 1- 0");
  EXPECT_EQ(Text(sheet, "F4"), " 5- 0- 0-  2\n 4- 0- 0-  0\n 0- 0- 0- 0\n 3- 0- 0- 0");
  // Horse 7: the jockey line from its jockey change.
  EXPECT_THAT(Text(sheet, "E10"), ::testing::HasSubstr("\n☆新人騎手 55.0\n"));

  // Past runs of horse 1: newest first; the run without its race file keeps its column empty
  // and the next run goes one column right.
  EXPECT_EQ(Text(sheet, "G4"),
            "京都05/19テスト ３勝1600 12ﾄ ３\n1600芝1333 騎手3　57.0  3人\nﾊﾔﾃﾐﾗｸﾙ +0.3  480 (+2) \n晴良 3F34.3 03-03-03 DM4");
  EXPECT_EQ(Text(sheet, "H4"), "");
  EXPECT_THAT(Text(sheet, "I4"), StartsWith("東京04/28テスト ３勝1600 12ﾄ １\n"));
  EXPECT_EQ(Text(sheet, "J4"), "");
  EXPECT_EQ(Text(sheet, "G5"), "");  // horse 2 never ran

  // Layout: widths, heights, merges, fonts, alignment, wrapping, fills and frames.
  const std::pair<const char*, double> widths[] = {{"A1", 2.5}, {"B1", 2.5}, {"C1", 21}, {"D1", 8}, {"E1", 13},
                                                   {"F1", 10},  {"G1", 23.5}, {"K1", 23.5}, {"L1", 5}};
  for (const auto& [cell, width] : widths) EXPECT_EQ(sheet.Range(cell).ColumnWidth(), width) << cell;
  EXPECT_EQ(sheet.Range("A1").RowHeight(), 15);
  // Four lines of 10 points with the line spacing of the fonts a spreadsheet substitutes.
  EXPECT_EQ(sheet.Range("A3").RowHeight(), 64);
  EXPECT_EQ(sheet.Range("A12").RowHeight(), 64);
  EXPECT_EQ(sheet.Range("A13").RowHeight(), 15);
  EXPECT_TRUE(sheet.Range("A1").MergeCells());
  EXPECT_TRUE(sheet.Range("B2").MergeCells());
  EXPECT_EQ(sheet.Range("A1").Font().Size(), 14);
  EXPECT_EQ(sheet.Range("A3").Orientation(), xlVertical);
  EXPECT_EQ(sheet.Range("K3").Font().Name(), "ＭＳ ゴシック");
  EXPECT_EQ(sheet.Range("K3").HorizontalAlignment(), xlRight);
  EXPECT_EQ(sheet.Range("C3").Font().Size(), 9);
  EXPECT_EQ(sheet.Range("K3").Font().Size(), 10);
  EXPECT_EQ(sheet.Range("C4").Font().Size(), 10);
  EXPECT_EQ(sheet.Range("C4").VerticalAlignment(), xlTop);
  EXPECT_EQ(sheet.Range("D4").HorizontalAlignment(), xlRight);
  // Every four-line cell wraps, the runner columns C to F too.
  for (const char* cell : {"C3", "F3", "K3", "C4", "D4", "E12", "F12", "K12"}) EXPECT_TRUE(sheet.Range(cell).WrapText()) << cell;
  EXPECT_FALSE(sheet.Range("C13").WrapText());
  EXPECT_EQ(sheet.Range("A3").Interior().ColorIndex(), 39);
  EXPECT_EQ(sheet.Range("K3").Font().ColorIndex(), 2);
  EXPECT_EQ(sheet.Range("A10").Interior().ColorIndex(), BracketColour(7));
  const auto weight = [&](const char* cell, int edge) { return sheet.Range(cell).Borders(edge).Weight(); };
  EXPECT_EQ(weight("A3", xlEdgeTop), xlThin);
  EXPECT_EQ(weight("B3", xlEdgeRight), xlHairline);
  EXPECT_EQ(weight("A11", xlEdgeTop), xlThin);  // bracket 8: horses 8 and 9
  EXPECT_EQ(weight("A11", xlEdgeBottom), xlHairline);
  EXPECT_EQ(weight("K12", xlEdgeBottom), xlThin);
  EXPECT_EQ(weight("K12", xlEdgeRight), xlThin);
}

TEST(FoalSheet, MissingFilesLeaveTheirCellsEmptyAndTheFramesInPlace) {
  FoalStore store;
  store.Save(testing::Race(kKey, '2', 9));
  for (int uma = 1; uma <= 9; ++uma) {
    // Horse 2 has no SE file; horse 3 no horse master.
    if (uma != 2) store.Save(testing::Runner(kKey, '2', uma, uma <= 7 ? uma : 8, Ketto(uma)));
    if (uma != 3) store.Save(Master(Ketto(uma)));
  }
  // Horse 1's master and runs would be written into any row that looked them up with the
  // number of another runner.
  PastRun(store, Ketto(1), "202405190811", 3);
  PastRun(store, Ketto(3), "202405190811", 5);
  RecordBuilder odds = RaceRecord("O1", kKey, '1');
  odds.Set("Tosu", 9);
  for (int uma = 1; uma <= 9; ++uma) odds.Set("Uma", uma, uma).Set("Tan", uma, 90 + uma).Set("TanNinki", uma, uma);
  store.Save(odds);

  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 9)};
  ASSERT_TRUE(store.Export().ok);
  EXPECT_EQ(store.window.progressValue, 9);  // the missing runner still counts
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");

  // Horse 2: nothing at all, not even a bracket colour.
  for (const char* cell : {"A5", "B5", "C5", "D5", "E5", "F5", "G5", "H5", "K5"}) EXPECT_EQ(Text(sheet, cell), "") << cell;
  EXPECT_EQ(sheet.Range("A5").Interior().ColorIndex(), 2);
  // Horse 3: A, B and its past run, but no C to F although odds exist.
  EXPECT_EQ(Text(sheet, "B6"), "3");
  for (const char* cell : {"C6", "D6", "E6", "F6"}) EXPECT_EQ(Text(sheet, cell), "") << cell;
  EXPECT_THAT(Text(sheet, "G6"), StartsWith("京都05/19"));
  EXPECT_EQ(sheet.Range("A6").Interior().ColorIndex(), BracketColour(3));
  // The odds column without weights or forecasts: their lines empty, the separators stay.
  EXPECT_EQ(Text(sheet, "D4"), "  9.1\n1 (  )\n\n");

  // Frames follow the bracket pattern of nine: brackets 1 to 7 one row each, the missing
  // horse's row framed as its bracket, bracket 8 over rows 11 and 12.
  const auto weight = [&](const char* cell, int edge) { return sheet.Range(cell).Borders(edge).Weight(); };
  for (const char* cell : {"A4", "A5", "A6", "A10", "A11"}) EXPECT_EQ(weight(cell, xlEdgeTop), xlThin) << cell;
  EXPECT_EQ(weight("A5", xlEdgeBottom), xlThin);
  EXPECT_EQ(weight("A11", xlEdgeBottom), xlHairline);
  EXPECT_EQ(weight("A12", xlEdgeBottom), xlThin);
}

TEST(FoalSheet, JumpRacesUseJumpRecordsAndCourseRecordsGoAboveThePastRuns) {
  FoalStore store;
  RecordBuilder race = testing::Race(kKey, '2', 1);
  race.Set("TrackCD", "54").Set("Kyori", 2750).Set("G1_Number", "0123");
  store.Save(race);
  store.Save(testing::Runner(kKey, '2', 1, 1, Ketto(1)));
  store.Save(Master(Ketto(1)));
  RecordBuilder record("RC");
  record.Set("DataKubun", "1").Set("RecInfoKubun", "1").Set("BabaNo", "05").Set("Kyori", 2750).Set("TrackCD", "54");
  record.Set("G1_Number", "0123").Set("RecKubun", "1").Set("Time", "2591");
  record.SetKanji("Bamei", "レコードホース", 1).Set("Futan", 1, 600).SetKanji("Kisi", "記録騎手", 1);
  record.Set("Year", "2019").Set("Month", "04").Set("Day", "13");
  store.Save(record);

  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  EXPECT_EQ(Text(sheet, "E3"), "毛色 調教師\n騎手 斤量\n障害成績\n重成績");
  EXPECT_EQ(Text(sheet, "F3"), "全成績\n中央成績\n長距離\n成績");
  EXPECT_THAT(Text(sheet, "E4"), ::testing::EndsWith("\n 0- 6- 0- 0\n 9- 0- 0- 0"));
  // The record was set in this very special race: it is both the race's and the course's.
  const std::string lines = Text(sheet, "J3");
  EXPECT_THAT(lines, StartsWith("基準タイム 2591\nレコードホース"));
  EXPECT_THAT(lines, ::testing::EndsWith("\n記録騎手 60.0\n2019/04/13"));
  EXPECT_EQ(Text(sheet, "I3"), lines);
}

TEST(FoalSheetLines, DistanceBandsAndPrizeLines) {
  const std::pair<int, const char*> bands[] = {{1000, "短距離"}, {1600, "短距離"}, {1601, "中距離"},
                                               {2200, "中距離"}, {2201, "長距離"}, {3600, "長距離"}};
  for (const auto& [metres, band] : bands) EXPECT_EQ(DistanceBand(metres), band) << metres;

  RecordBuilder b = testing::Race(kKey, '2', 16);
  b.Set("Kyori", 2201).SetAt(714, 8, "00150000").SetAt(722, 8, "00000000").SetAt(730, 8, "12345600");
  JvDen race;
  race.SetRecord(b.Bytes());
  EXPECT_EQ(RecordsCaption(race), "全成績\n中央成績\n長距離\n右成績");
  EXPECT_EQ(PrizeCaption(race), "賞    金\n①              1500万\n②                 0万\n③            123456万");

  EXPECT_EQ(NarrowName("ハヤテミラクル　　　　"), "ﾊﾔﾃﾐﾗｸﾙ");
  EXPECT_EQ(Lines({"a", "", "c"}), "a\n\nc");
}

TEST(FoalSheet, ANumberWithoutASheetAndAWorkbookPerCourse) {
  FoalStore store;
  const std::string kyoto = "202405260811";
  for (const std::string& key : {std::string(kKey), kyoto}) {
    store.Save(testing::Race(key, '2', 1));
    store.Save(testing::Runner(key, '2', 1, 1, Ketto(1)));
  }
  RecordBuilder thirteen = testing::Race("202405260513", '2', 1);
  store.Save(thirteen);
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1), RaceSheetStore::Row("202405260513", "東京", 1),
                       RaceSheetStore::Row(kyoto, "京都", 1)};
  const ExportResult result = store.Export();
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 2u);
  EXPECT_EQ(result.saved[1], store.Workbook("20240526京都仔馬.xlsx"));
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(Text(book.Sheet("11R"), "A1"), "11R");
  EXPECT_EQ(Text(book.Sheet("成績"), "A1"), "");
  EXPECT_EQ(Text(book.Sheet("成績"), "A2"), "");
}

}  // namespace
}  // namespace corvane
