// The race sheet over small stores made with the record builders, read back through the
// object model: runner rows before and after the result, jockey changes, cancelled odds,
// bracket frames, past runs, horse records, the results list and the workbook handling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "records/text_routines.h"
#include "sheets/model/excel_constants.h"
#include "sheets/race/race_sheet_layout.h"
#include "sheets/shared/record_paths.h"
#include "tests/sheets/support/sheet_store.h"

namespace corvane {
namespace {

using ::testing::StartsWith;
using testing::Ketto;
using testing::RaceRecord;
using testing::RaceSheetStore;
using testing::ReadBack;
using testing::Serial;

constexpr const char* kKey = "202405260511";  // 東京 11R on 2024/05/26
constexpr const char* kBook = "20240526東京RA.xlsx";

// Brackets of a field of nine: one horse each, two in bracket 8.
int WakOfNine(int uma) { return uma <= 7 ? uma : 8; }

std::string Text(Worksheet& sheet, std::string_view cell) { return ReadBack::Text(sheet, cell); }

TEST(RaceSheet, RunnerRowsBeforeTheResultComeFromTheRaceDayFiles) {
  RaceSheetStore store;
  store.Save(testing::Race(kKey, '2', 9));
  for (int uma = 1; uma <= 9; ++uma) store.Save(testing::Runner(kKey, '2', uma, WakOfNine(uma), Ketto(uma)));

  RecordBuilder odds = RaceRecord("O1", kKey, '1');
  odds.Set("Tosu", 9).Set("SyussoTosu", 9);
  for (int uma = 1; uma <= 9; ++uma) {
    odds.Set("Uma", uma, uma).Set("Tan", uma, 90 + uma).Set("TanNinki", uma, 10 - uma);
    odds.Set("FukUma", uma, uma).Set("FukL", uma, 20 + uma).Set("FukH", uma, 30 + uma);
  }
  odds.Fill("Tan", '-', 4);  // horse 4 scratched: its win odds cancelled
  store.Save(odds);

  RecordBuilder weights = RaceRecord("WH", kKey, '1');
  for (int uma = 1; uma <= 9; ++uma)
    weights.Set("UmaNo", uma, uma).Set("Batai", uma, 470 + uma).Set("ZogenFugo", uma, "-").Set("ZogenSa", uma, "006");
  store.Save(weights);

  RecordBuilder forecast = RaceRecord("DM", kKey, '1');
  for (int uma = 1; uma <= 9; ++uma) forecast.Set("UmaNo", uma, uma).Set("DataMiningTime", uma, 13400 + uma);
  store.Save(forecast);

  RecordBuilder change = RaceRecord("JC", kKey, '1');
  change.Set("UmaNo", "07").Set("Futan", 550).Set("KisiCode", "01234").SetKanji("Kisi", "新人騎手");
  store.Save(change);

  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 9)};
  const ExportResult result = store.Export();
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(result.saved[0], store.Workbook(kBook));
  EXPECT_FALSE(store.window.rows[0].ticked);
  EXPECT_EQ(store.window.progressMax, 9);
  EXPECT_EQ(store.window.progressValue, 9);
  EXPECT_THAT(store.window.status[1], ::testing::EndsWith(" 秒"));
  EXPECT_TRUE(store.window.messages.empty());

  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  // Horse 1: popularity, win and place odds from the odds file, weight from the weights file,
  // forecast rank and time; nothing of a result.
  EXPECT_EQ(Text(sheet, "A7"), "1");
  EXPECT_EQ(Text(sheet, "B7"), "1");
  EXPECT_THAT(Text(sheet, "C7"), StartsWith("テストホース1"));
  EXPECT_EQ(Text(sheet, "F7"), "牡 4");
  EXPECT_EQ(Text(sheet, "H7"), "471");
  EXPECT_EQ(Text(sheet, "I7"), "-6");
  EXPECT_EQ(Text(sheet, "J7"), "9");
  EXPECT_EQ(Text(sheet, "K7"), "9.1");
  EXPECT_EQ(Text(sheet, "L7"), "2.1");
  EXPECT_EQ(Text(sheet, "M7"), "3.1");
  EXPECT_EQ(Text(sheet, "R7"), "C01001");
  EXPECT_EQ(Text(sheet, "S7"), "K00666");
  EXPECT_EQ(Text(sheet, "AF7"), "1");
  EXPECT_EQ(Text(sheet, "AG7"), "1.34.01 ");
  for (const char* cell : {"T7", "U7", "V7", "W7", "X7", "Y7", "Z7", "AC7", "AD7", "AE7"})
    EXPECT_EQ(Text(sheet, cell), "") << cell;

  // Horse 4: cancelled win odds, nothing else of the odds.
  EXPECT_EQ(Text(sheet, "K10"), "  ﾄﾘｹｼ");
  EXPECT_EQ(Text(sheet, "AC10"), "取消");
  for (const char* cell : {"J10", "L10", "M10"}) EXPECT_EQ(Text(sheet, cell), "") << cell;
  EXPECT_EQ(Text(sheet, "H10"), "474");

  // Horse 7: the jockey change replaces jockey, weight and jockey code.
  EXPECT_THAT(Text(sheet, "D13"), StartsWith("新人騎手"));
  EXPECT_EQ(Text(sheet, "E13"), "55");
  EXPECT_EQ(Text(sheet, "S13"), "K01234");
  EXPECT_THAT(Text(sheet, "D12"), StartsWith("騎手6"));

  // Head rows and header row.
  EXPECT_EQ(Text(sheet, "A1"), "東京");
  EXPECT_EQ(Text(sheet, "B1"), "11");
  EXPECT_EQ(Text(sheet, "C1"), "24年05月26日");
  EXPECT_EQ(Text(sheet, "A2"), "03回");
  EXPECT_EQ(Text(sheet, "H1"), "３勝1600");
  EXPECT_EQ(Text(sheet, "H3"), "芝");
  EXPECT_EQ(Text(sheet, "H4"), "右");
  EXPECT_EQ(Text(sheet, "L1"), "１着");
  EXPECT_EQ(Text(sheet, "L6"), "複勝L");
  EXPECT_EQ(Text(sheet, "N6"), "B 　　");
  EXPECT_EQ(Text(sheet, "A6"), "枠　　");
  EXPECT_EQ(sheet.Range("C6").ColumnWidth(), 15);
  EXPECT_EQ(sheet.Range("A6").Interior().ColorIndex(), 39);
  EXPECT_EQ(sheet.Range("T6").Interior().ColorIndex(), 36);
  // No final result: the results list holds only its header.
  Worksheet& results = book.Sheet("成績");
  EXPECT_EQ(Text(results, "A1"), "開催日");
  EXPECT_EQ(Text(results, "A12"), "");
}

TEST(RaceSheet, FinalResultAndTheResultsListPutAScratchedHorseLast) {
  RaceSheetStore store;
  store.Save(testing::Race(kKey, '7', 10));
  // Finishing places by horse number; 3 scratched, 9 did not finish.
  const int place[] = {0, 4, 2, 0, 1, 3, 5, 6, 7, 0, 8};
  const int wak[] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 8};
  for (int uma = 1; uma <= 10; ++uma) {
    RecordBuilder se = testing::Runner(kKey, '7', uma, wak[uma], Ketto(uma));
    if (uma != 3) testing::Result(se, place[uma], 100 + uma);
    if (uma == 9) se.Set("ChakuKakutei", 0).Set("ChakuNyusen", 0).Set("Ijo", "4");
    store.Save(se);
  }
  RecordBuilder odds = RaceRecord("O1", kKey, '4');
  odds.Set("Tosu", 10);
  for (int uma = 1; uma <= 10; ++uma) odds.Set("FukL", uma, 20 + uma).Set("FukH", uma, 30 + uma);
  store.Save(odds);

  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 10)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");

  // The winner, horse 4: everything from its SE record but the place odds.
  EXPECT_EQ(Text(sheet, "H10"), "480");
  EXPECT_EQ(Text(sheet, "I10"), "2");
  EXPECT_EQ(Text(sheet, "J10"), "1");
  EXPECT_EQ(Text(sheet, "K10"), "10.4");
  EXPECT_EQ(Text(sheet, "L10"), "2.4");
  EXPECT_EQ(Text(sheet, "M10"), "3.4");
  EXPECT_EQ(Text(sheet, "T10"), "1");
  EXPECT_EQ(Text(sheet, "V10"), "1331");
  EXPECT_EQ(Text(sheet, "W10"), "0.1");
  EXPECT_EQ(sheet.Range("W10").NumberFormatLocal(), "0.0");
  EXPECT_EQ(Text(sheet, "X10"), "34.1");
  EXPECT_EQ(Text(sheet, "Z10"), "1");
  // The scratched horse: the cancelled mark in K and nothing else of the result.
  EXPECT_EQ(Text(sheet, "K9"), "  ﾄﾘｹｼ");
  for (const char* cell : {"H9", "J9", "L9", "T9", "V9"}) EXPECT_EQ(Text(sheet, cell), "") << cell;

  // Race 11 goes to row 12 of the results list.
  Worksheet& results = book.Sheet("成績");
  EXPECT_EQ(Text(results, "A12"), Serial("2024/05/26"));
  EXPECT_EQ(Text(results, "B12"), "東京");
  EXPECT_EQ(Text(results, "C12"), "11");
  EXPECT_EQ(Text(results, "L12"), "1600");
  EXPECT_EQ(Text(results, "W12"), "1331");  // the winner's time
  EXPECT_EQ(Text(results, "Y12"), "10.4");  // the winner's odds
  // First to fifth: 4, 2, 5, 1, 6; neither the scratched 3 nor the non-finisher 9.
  EXPECT_EQ(Text(results, "AA12") + Text(results, "AB12") + Text(results, "AC12") +
                Text(results, "AD12") + Text(results, "AE12"),
            "42516");
  EXPECT_EQ(Text(results, "AF12"), "4");  // bracket of the winner
  EXPECT_EQ(Text(results, "AG12"), "4");
  EXPECT_THAT(Text(results, "AH12"), StartsWith("ﾃｽﾄﾎｰｽ4"));
  EXPECT_EQ(Text(results, "AQ12"), "1");  // its position, "01"
  EXPECT_EQ(Text(results, "AW12"), "2");  // place block 2 starts with the runner-up's bracket
  EXPECT_EQ(Text(results, "A1"), "開催日");
  EXPECT_EQ(Text(results, "AF1"), "枠 1");
  EXPECT_EQ(Text(results, "DN1"), "F1");
  EXPECT_EQ(Text(results, "A11"), "");  // no other race
}

TEST(RaceSheet, BracketFramesFollowThePatternWhenARunnerFileIsMissing) {
  RaceSheetStore store;
  store.Save(testing::Race(kKey, '2', 9));
  for (int uma = 1; uma <= 9; ++uma)
    if (uma != 2) store.Save(testing::Runner(kKey, '2', uma, WakOfNine(uma), Ketto(uma)));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 9)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");

  const auto weight = [&](const char* cell, int edge) { return sheet.Range(cell).Borders(edge).Weight(); };
  // Brackets 1 to 7 one row each (rows 7 to 13), bracket 8 over rows 14 and 15 with a
  // hairline between them; the missing horse 2 leaves its row empty but framed.
  for (int row = 7; row <= 13; ++row) {
    const std::string a = "A" + std::to_string(row), kh = "KH" + std::to_string(row);
    EXPECT_EQ(weight(a.c_str(), xlEdgeTop), xlThin) << row;
    EXPECT_EQ(weight(a.c_str(), xlEdgeBottom), xlThin) << row;
    EXPECT_EQ(weight(a.c_str(), xlEdgeLeft), xlThin) << row;
    EXPECT_EQ(weight(kh.c_str(), xlEdgeRight), xlThin) << row;
  }
  EXPECT_EQ(weight("A14", xlEdgeTop), xlThin);
  EXPECT_EQ(weight("A14", xlEdgeBottom), xlHairline);
  EXPECT_EQ(weight("A15", xlEdgeBottom), xlThin);
  EXPECT_EQ(weight("C14", xlEdgeRight), xlHairline);
  // Header row: thin frame, hairlines between columns.
  EXPECT_EQ(weight("A6", xlEdgeTop), xlThin);
  EXPECT_EQ(weight("B6", xlEdgeRight), xlHairline);

  EXPECT_EQ(Text(sheet, "B8"), "");
  EXPECT_EQ(Text(sheet, "B9"), "3");
  // Bracket colours and their text colours.
  EXPECT_EQ(sheet.Range("A7").Interior().ColorIndex(), 2);
  EXPECT_EQ(sheet.Range("A10").Interior().ColorIndex(), 5);
  EXPECT_EQ(sheet.Range("A10").Font().ColorIndex(), 2);
  EXPECT_EQ(sheet.Range("A9").Font().ColorIndex(), 1);
  EXPECT_EQ(sheet.Range("A15").Interior().ColorIndex(), 38);
}

// Writes an earlier run of a horse: its per-horse SE copy and the RA file of its race.
void PastRun(RaceSheetStore& store, const std::string& ketto, const std::string& key, char kubun,
             const std::string& track, int place) {
  RecordBuilder se = testing::Runner(key, kubun, 3, 2, ketto);
  testing::Result(se, place);
  store.SaveHorseCopy(se);
  RecordBuilder ra = testing::Race(key, '7', 12);
  ra.Set("TrackCD", track).Set("JotaiSiba", "2");
  store.Save(ra);
}

TEST(RaceSheet, PastRunsAreTheFiveNewestEarlierFinalResults) {
  RaceSheetStore store;
  RecordBuilder race = testing::Race(kKey, '2', 3);
  store.Save(race);
  for (int uma = 1; uma <= 3; ++uma) store.Save(testing::Runner(kKey, '2', uma, uma, Ketto(uma)));

  // Horse 1: eight earlier files, one of them dated after this race (a sheet written again
  // later), one an entry without a result, one of another horse.
  const std::string h1 = Ketto(1);
  PastRun(store, h1, "202405190811", '7', "18", 3);  // 京都, outer course
  PastRun(store, h1, "202406020511", '7', "17", 1);  // after the race: passed over
  PastRun(store, h1, "202404280511", '7', "18", 5);  // 東京: no inner/outer mark
  PastRun(store, h1, "202404210511", '2', "17", 9);  // entry only: passed over
  PastRun(store, h1, "202404070611", '7', "17", 2);
  PastRun(store, h1, "202403170611", '7', "17", 4);
  PastRun(store, h1, "202402250911", '7', "17", 6);
  PastRun(store, h1, "202401070611", '7', "17", 7);  // the sixth earlier run: not shown
  {
    // Filed in horse 1's folder under its name, but another horse's record.
    RecordBuilder other = testing::Runner("202405120511", '7', 4, 2, Ketto(2));
    testing::Result(other, 1);
    const std::string bytes = other.Bytes();
    const StorePath copy = HorseEntryCopyPath(bytes, store.folders);
    ASSERT_TRUE(copy.Built());
    const std::string name = "SE" + h1 + "202405120511" + "04.txt";
    RaceSheetStore::Write(copy.file.parent_path().parent_path() / h1 / name, bytes);
  }
  // Horse 2 ran six days ago; horse 3 never ran.
  PastRun(store, Ketto(2), "202405200511", '7', "17", 1);

  RecordBuilder master("UM");
  master.Set("DataKubun", "1").Set("KettoNo", Ketto(3)).Set("BirthDateYear", "2020");
  master.Set("BirthDateMonth", "03").Set("BirthDateDay", "15");
  master.SetKanji("KettoBamei", "チチウマ", 1).SetKanji("KettoBamei", "ハハウマ", 2);
  master.Set("ChakuSogo", 1, 3).Set("ChakuSogo", 2, 1).Set("ChakuSogo", 3, 0);
  master.Set("ChakuSogo", 4, 2).Set("ChakuSogo", 5, 0).Set("ChakuSogo", 6, 5);
  master.Set("RuikeiHonsyoHeiti", 1234).Set("RuikeiHonsyoSyogai", 99);
  master.Set("Kyakusitu", 2, 7);
  store.Save(master);

  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 3)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");

  EXPECT_EQ(Text(sheet, "G7"), "1週");
  EXPECT_EQ(Text(sheet, "FH7") + "," + Text(sheet, "FI7") + "," + Text(sheet, "FJ7") + "," + Text(sheet, "FK7"),
            "2週,2週,2週,2週");
  EXPECT_EQ(Text(sheet, "FL7"), Serial("2024/05/19"));
  EXPECT_EQ(Text(sheet, "FM7"), Serial("2024/04/28"));
  EXPECT_EQ(Text(sheet, "FN7"), Serial("2024/04/07"));
  EXPECT_EQ(Text(sheet, "FO7"), Serial("2024/03/17"));
  // Block 1: the run at 京都 on an outer course, its race's details and its own result.
  EXPECT_EQ(Text(sheet, "AH7"), "京都");
  EXPECT_EQ(Text(sheet, "AI7"), "外");
  EXPECT_EQ(Text(sheet, "AJ7"), "稍");
  EXPECT_EQ(Text(sheet, "AK7"), "３勝1600");
  EXPECT_EQ(Text(sheet, "AL7"), "芝1600");
  EXPECT_EQ(Text(sheet, "AM7"), "12");
  EXPECT_EQ(Text(sheet, "AO7"), "3");
  EXPECT_EQ(Text(sheet, "ED7"), "480");  // its six-column block
  EXPECT_EQ(Text(sheet, "EI7"), "3");
  // Block 2 (東京): no inner/outer mark.
  EXPECT_EQ(Text(sheet, "BB7"), "東京");
  EXPECT_EQ(Text(sheet, "BC7"), "");
  EXPECT_EQ(Text(sheet, "BI7"), "5");
  // Block 5 is the fifth earlier run (2024/02/25 at 阪神); the sixth is not shown anywhere.
  EXPECT_EQ(Text(sheet, "DJ7"), "阪神");
  EXPECT_EQ(Text(sheet, "DQ7"), "6");

  EXPECT_EQ(Text(sheet, "G8"), "連闘");
  // The first starter: no past runs, but its horse record.
  EXPECT_EQ(Text(sheet, "G9"), "");
  EXPECT_EQ(Text(sheet, "AH9"), "");
  EXPECT_EQ(Text(sheet, "FP9") + "," + Text(sheet, "FQ9") + "," + Text(sheet, "FR9") + "," + Text(sheet, "FS9"),
            "3,1,0,7");
  EXPECT_EQ(Text(sheet, "JU9"), "7");
  EXPECT_EQ(Text(sheet, "JX9"), "1234");
  EXPECT_EQ(Text(sheet, "JZ9"), Serial("2020/03/15"));
  EXPECT_EQ(Text(sheet, "KA9"), "4");  // 2+0+2+0+0+3+1+5 = 13 -> 4
  EXPECT_THAT(Text(sheet, "KB9"), StartsWith("チチウマ"));
  EXPECT_EQ(Text(sheet, "KA6"), "3");  // the race's own lucky number: 2+0+2+4+0+5+2+6 = 21 -> 3
  // Headers of the past runs.
  EXPECT_EQ(Text(sheet, "AH6"), "前走");
  EXPECT_EQ(Text(sheet, "BB6"), "２走");
  EXPECT_EQ(Text(sheet, "AT6"), "１角");
  EXPECT_EQ(Text(sheet, "AZ5"), "Ｄマイニング");
  EXPECT_EQ(Text(sheet, "ED5"), "１走");
  EXPECT_EQ(Text(sheet, "FP6"), "Total１");
  EXPECT_EQ(Text(sheet, "JS6"), "ダ長外");
  EXPECT_EQ(Text(sheet, "AJ5"), "");  // not a jump race
}

TEST(RaceSheet, RunnersWhoMetInAnEarlierRaceBothShowItsDetails) {
  RaceSheetStore store;
  store.Save(testing::Race(kKey, '2', 3));
  for (int uma = 1; uma <= 3; ++uma) store.Save(testing::Runner(kKey, '2', uma, uma, Ketto(uma)));
  // Horses 1 and 2 ran in the same race at 京都 on an outer course.
  PastRun(store, Ketto(1), "202405190811", '7', "18", 3);
  PastRun(store, Ketto(2), "202405190811", '7', "18", 5);
  // Horse 3's earlier race: its RA file holds another race, so its details stay empty.
  PastRun(store, Ketto(3), "202405120811", '7', "18", 2);
  RecordBuilder stray = testing::Race("202405120812", '7', 12);
  RaceSheetStore::Write(RaceFilePath(store.folders, "RA", SplitRaceKey("202405120811")), stray.Bytes());

  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 3)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  for (const char* row : {"7", "8"}) {
    const std::string r = row;
    EXPECT_EQ(Text(sheet, "AH" + r) + Text(sheet, "AI" + r) + Text(sheet, "AJ" + r), "京都外稍") << r;
    EXPECT_EQ(Text(sheet, "AL" + r) + "," + Text(sheet, "AM" + r), "芝1600,12") << r;
  }
  EXPECT_EQ(Text(sheet, "AO7") + "," + Text(sheet, "AO8"), "3,5");
  EXPECT_EQ(Text(sheet, "AH9"), "京都");  // the run itself is shown
  EXPECT_EQ(Text(sheet, "AI9") + Text(sheet, "AJ9") + Text(sheet, "AK9") + Text(sheet, "AL9") + Text(sheet, "AM9"), "");
}

TEST(RaceSheet, JumpRaceShowsJumpPrizeMoneyAndSurfaceCaptions) {
  RaceSheetStore store;
  RecordBuilder race = testing::Race(kKey, '2', 1);
  race.Set("TrackCD", "54");
  store.Save(race);
  store.Save(testing::Runner(kKey, '2', 1, 1, Ketto(1)));
  RecordBuilder master("UM");
  master.Set("DataKubun", "1").Set("KettoNo", Ketto(1));
  master.Set("RuikeiHonsyoHeiti", 1234).Set("RuikeiHonsyoSyogai", 99);
  master.Set("RuikeiSyutokuHeichi", 600).Set("RuikeiSyutokuSyogai", 45);
  store.Save(master);
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  EXPECT_EQ(Text(sheet, "JX7"), "99");
  EXPECT_EQ(Text(sheet, "JY7"), "45");
  for (int k = 1; k <= kPastRuns; ++k)
    EXPECT_EQ(ReadBack::Text(sheet, xlsx::CellName(kCaptionRow, PastRunColumn(k, 3))), "芝ダ") << k;
}

TEST(RaceSheet, OptionsPutWeightAndChangeInTheFirstTwoCornerColumnsOfPastRuns) {
  RaceSheetStore store;
  store.settings.RaceBatai = 1;
  store.settings.RaceZogen = 1;
  store.Save(testing::Race(kKey, '2', 1));
  store.Save(testing::Runner(kKey, '2', 1, 1, Ketto(1)));
  PastRun(store, Ketto(1), "202405120511", '7', "17", 2);
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  EXPECT_EQ(Text(sheet, "AT6"), "馬体");
  EXPECT_EQ(Text(sheet, "AU6"), "増減");
  EXPECT_EQ(Text(sheet, "AT7"), "480");
  EXPECT_EQ(Text(sheet, "AU7"), "2");
  EXPECT_EQ(Text(sheet, "AV6"), "３角");  // the other corners stay
  EXPECT_EQ(Text(sheet, "AV7"), "2");
  EXPECT_EQ(Text(sheet, "Z6"), "１角　");  // the runner columns do not change
}

TEST(RaceSheet, FieldsThatFailTheStoreChecksReadAsMissingFiles) {
  RaceSheetStore store;
  RecordBuilder race = testing::Race(kKey, '2', 1);
  store.Save(race);
  // A pedigree number with a letter: its horse folder and UM file are never looked at, even
  // though files lie where a plain join of the pieces would lead.
  const std::string bad = "20201000A1";
  RecordBuilder se = testing::Runner(kKey, '2', 1, 1, "2020100001");
  se.Set("KettoNo", bad);
  StoreFolders folders = store.folders;
  RaceSheetStore::Write(folders.den / "2024" / "20240526" / "SE20240526051101.txt", se.Bytes());
  RecordBuilder master("UM");
  master.Set("DataKubun", "1").Set("KettoNo", bad).Set("ChakuSogo", 1, 9);
  const std::filesystem::path folder = folders.uma / "UM" / "2020" / bad;
  RaceSheetStore::Write(folder / ("UM" + bad + ".txt"), master.Bytes());
  RecordBuilder run = testing::Runner("202405190511", '7', 1, 1, "2020100001");
  testing::Result(run.Set("KettoNo", bad), 1);
  RaceSheetStore::Write(folder / ("SE" + bad + "20240519051101.txt"), run.Bytes());

  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  EXPECT_EQ(Text(sheet, "B7"), "1");  // the runner itself is written
  EXPECT_EQ(Text(sheet, "FP7"), "");
  EXPECT_EQ(Text(sheet, "AH7"), "");
  EXPECT_EQ(Text(sheet, "G7"), "");
}

TEST(RaceSheet, RacesOfOneMeetingShareOneWorkbookSavedOnce) {
  RaceSheetStore store;
  const std::string r10 = "202405260510", r11 = "202405260511", other = "202405260811";
  store.Save(testing::Race(r10, '2', 2));
  store.Save(testing::Race(r11, '2', 2));
  store.Save(testing::Race(other, '2', 2));
  for (const std::string& key : {r10, r11, other})
    for (int uma = 1; uma <= 2; ++uma) store.Save(testing::Runner(key, '2', uma, uma, Ketto(uma)));
  // The race list: 10R and 11R ticked, 京都 not, and a ticked race whose RA file is gone.
  store.window.rows = {RaceSheetStore::Row(r10, "東京", 2), RaceSheetStore::Row(r11, "東京", 2),
                       RaceSheetStore::Row("202405260512", "東京", 5), RaceSheetStore::Row(other, "京都", 2)};
  store.window.rows[3].ticked = false;
  const ExportResult result = store.Export();
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(store.window.progressMax, 9);
  EXPECT_EQ(store.window.progressValue, 4);  // the missing race's runners are not counted
  EXPECT_FALSE(store.window.rows[0].ticked);
  EXPECT_FALSE(store.window.rows[1].ticked);
  EXPECT_FALSE(store.window.rows[2].ticked);
  EXPECT_FALSE(store.window.rows[3].ticked);  // not ticked: not written
  EXPECT_FALSE(std::filesystem::exists(store.Workbook("20240526京都RA.xlsx")));

  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(book.Book().Worksheets().Count(), 13);
  EXPECT_EQ(Text(book.Sheet("10R"), "B1"), "10");
  EXPECT_EQ(Text(book.Sheet("11R"), "B1"), "11");
  EXPECT_EQ(Text(book.Sheet("12R"), "B1"), "");
  EXPECT_EQ(Text(book.Sheet("1R"), "A6"), "");

  // Written again over the same workbook: the sheet is cleared first.
  store.Save(testing::Race(r11, '2', 1));
  store.window.rows = {RaceSheetStore::Row(r11, "東京", 1)};
  ASSERT_TRUE(store.Export().ok);
  ReadBack again(store.Workbook(kBook));
  ASSERT_TRUE(again.Ok());
  EXPECT_EQ(Text(again.Sheet("11R"), "B7"), "1");
  EXPECT_EQ(Text(again.Sheet("11R"), "B8"), "");
  EXPECT_EQ(Text(again.Sheet("10R"), "B8"), "2");
}

TEST(RaceSheet, AWorkbookThatCannotBePreparedLeavesItsRowsTicked) {
  RaceSheetStore store;
  store.Save(testing::Race(kKey, '2', 1));
  store.Save(testing::Runner(kKey, '2', 1, 1, Ketto(1)));
  // The year folder cannot be made: a file stands in its place.
  RaceSheetStore::Write(std::filesystem::path(store.settings.DirXls) / "2024", "not a folder");
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
  const ExportResult result = store.Export();
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.saved.empty());
  EXPECT_TRUE(store.window.rows[0].ticked);
  ASSERT_EQ(store.window.messages.size(), 1u);
  EXPECT_THAT(store.window.messages[0].text, StartsWith("エクセルの起動が出来ません"));
}

TEST(RaceSheet, NothingTickedWritesNothing) {
  RaceSheetStore store;
  store.Save(testing::Race(kKey, '2', 1));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
  store.window.rows[0].ticked = false;
  const ExportResult result = store.Export();
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.saved.empty());
  EXPECT_FALSE(std::filesystem::exists(store.settings.DirXls));
}

}  // namespace
}  // namespace corvane
