// The special race sheet over small stores made with the record builders, read back through
// the object model: the registration's head rows and headers, each horse's slot columns, its
// five newest earlier runs and its horse record, the frames and formats of the horse rows,
// and the faults the sheet guards against (another horse's run or master record, race numbers
// without a sheet, registration counts beyond the record, pedigree numbers that name no horse
// folder, workbooks that cannot be read or saved, the results list and the user's sheets).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "records/code_tables.h"
#include "records/text_routines.h"
#include "sheets/horses/special_race_sheet.h"
#include "sheets/model/excel_constants.h"
#include "sheets/race/race_sheet_layout.h"
#include "tests/sheets/support/sheet_store.h"
#include "xlsx/cell_address.h"
#include "xlsx/zip_package.h"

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

std::string Text(Worksheet& sheet, std::string_view cell) { return ReadBack::Text(sheet, cell); }
std::string At(Worksheet& sheet, int row, int column) { return ReadBack::Text(sheet, xlsx::CellName(row, column)); }

ExportResult ExportSpecialRace(RaceSheetStore& store) {
  return WriteSpecialRaceSheets(ExportRequest{store.window, store.settings, ""});
}

// A TK record of `horses` registered horses (slot n: pedigree Ketto(n)), a turf race on the
// A course.
RecordBuilder Registration(const std::string& key, int horses) {
  RecordBuilder tk = RaceRecord("TK", key, '2');
  tk.SetKanji("Hondai", "テスト記念").SetKanji("Fukudai", "フクダイ").Set("Kyori", 2000).Set("TrackRyaku", "17");
  tk.Set("Course", "A ").Set("Sara", "13").Set("Juryo", "2").Set("Kigo", "A01").Set("Tosu", horses);
  for (int n = 1; n <= horses && n <= 300; ++n) {
    tk.Set("UmaNo", n, n).Set("UmaKetto", n, Ketto(n)).SetKanji("UmaBamei", "トクベツ" + std::to_string(n), n);
    tk.Set("UmaKigo", n, "01").Set("UmaSex", n, "2").Set("UmaTozai", n, "1").Set("UmaChokCode", n, "01234");
    tk.Set("UmaChok", n, "ﾁｮｳｷｮｳｼ").Set("UmaFutan", n, 550).Set("UmaKoryu", n, "1");
  }
  return tk;
}

// An earlier run of a horse (its per-horse copy) and its race's RA file: a 京都 race on the
// outer course, slightly soft.
void PastRun(RaceSheetStore& store, const std::string& ketto, const std::string& key, int place, char kubun = '7') {
  RecordBuilder se = testing::Runner(key, kubun, 3, 2, ketto);
  testing::Result(se, place);
  store.SaveHorseCopy(se);
  RecordBuilder ra = testing::Race(key, '7', 12);
  ra.Set("TrackCD", "18").Set("JotaiSiba", "2");
  store.Save(ra);
}

// A horse master record filed in the folder of `folderKetto` but naming `ketto`.
void Master(RaceSheetStore& store, const std::string& folderKetto, const std::string& ketto) {
  RecordBuilder master("UM");
  master.Set("DataKubun", "1").Set("KettoNo", ketto).Set("BirthDateYear", "2020");
  master.Set("BirthDateMonth", "03").Set("BirthDateDay", "15");
  master.SetKanji("KettoBamei", "チチウマ", 1).SetKanji("Banusi", "テスト馬主");
  master.Set("ChakuSogo", 1, 3).Set("ChakuSogo", 2, 1).Set("ChakuSogo", 3, 0);
  master.Set("ChakuSogo", 4, 2).Set("ChakuSogo", 5, 0).Set("ChakuSogo", 6, 5);
  master.Set("RuikeiHonsyoHeiti", 1234).Set("RuikeiSyutokuHeichi", 600);
  master.Set("RuikeiHonsyoSyogai", 99).Set("RuikeiSyutokuSyogai", 45).Set("Kyakusitu", 2, 7);
  RaceSheetStore::Write(store.folders.uma / "UM" / folderKetto.substr(0, 4) / folderKetto / ("UM" + folderKetto + ".txt"),
                        master.Bytes());
}

// The four edges of a cell as border weights (top/bottom/left/right; 2 thin, 1 hairline).
std::string Borders(Worksheet& sheet, const std::string& cell) {
  const Range r = sheet.Range(cell);
  std::string out;
  for (int edge : {xlEdgeTop, xlEdgeBottom, xlEdgeLeft, xlEdgeRight})
    out += std::to_string(r.Borders(edge).Weight()) + "/";
  return out;
}

TEST(SpecialRaceSheet, HeadRowsAndHeadersAreTheRegistrations) {
  RaceSheetStore store;
  store.Save(Registration(kKey, 3));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 3)};
  const ExportResult result = ExportSpecialRace(store);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(result.saved[0], store.Workbook(kBook));
  EXPECT_FALSE(store.window.rows[0].ticked);
  EXPECT_EQ(store.window.progressMax, 3);
  EXPECT_EQ(store.window.progressValue, 3);
  EXPECT_THAT(store.window.status[1], ::testing::EndsWith(" 秒"));

  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(book.Book().Worksheets().Count(), 13);
  Worksheet& sheet = book.Sheet("11R");
  // Head rows from the TK record; nothing of a race day (start time, going, weather, prize
  // money, furlong times, jockeys).
  const std::pair<const char*, const char*> head[] = {
      {"A1", "東京"}, {"B1", "11"},   {"C1", "24年05月26日"}, {"A2", "03回"},   {"B2", "08日"},
      {"G1", "条件"},   {"G4", "廻り"},
      {"H2", "2000"}, {"H3", "芝"},   {"I2", "A"},          {"J2", "ｺｰｽ"},    {"J1", "頭数"},
      {"K1", "3"},    {"R5", "調教師"}, {"A3", ""},         {"B3", ""},       {"I3", ""},
      {"I4", ""},     {"L1", ""},     {"M1", ""},           {"N1", ""},       {"O1", ""},
      {"S5", ""},
  };
  for (const auto& [cell, value] : head) EXPECT_EQ(Text(sheet, cell), value) << cell;
  EXPECT_THAT(Text(sheet, "C2"), StartsWith("サラ系"));
  EXPECT_THAT(Text(sheet, "C3"), StartsWith("テスト記念"));
  EXPECT_THAT(Text(sheet, "C4"), StartsWith("フクダイ"));
  const std::string symbol(TrimBlanks(RaceSymbolLabel("A01")));
  EXPECT_FALSE(symbol.empty());
  EXPECT_EQ(Text(sheet, "D2"), symbol);

  // Row 6: the race sheet's columns with the registration's own D, O, P; AG narrower.
  const std::tuple<const char*, const char*, double> headers[] = {
      {"A6", "枠　　", 4},     {"C6", "馬名　", 15}, {"D6", "馬記号", 8}, {"L6", "複勝L", 5}, {"O6", "交流　", 4},
      {"P6", "所属　", 5},   {"Q6", "調教師", 10}, {"S6", "コード", 8}, {"AD6", "馬身差", 10}, {"AG6", "ﾏｲﾆﾝｸﾞ", 6},
      {"AH6", "前走", 6},  {"BB6", "２走", 6}, {"BA6", "タイム", 8}, {"ED6", "馬体", 5}, {"FP6", "Total１", 5.5},
      {"JS6", "ダ長外", 5.5}, {"JT6", "逃", 5},  {"JX6", "総賞金", 9}, {"JZ6", "BirthDay", 12}, {"KH6", "産地", 20},
  };
  for (const auto& [cell, text, width] : headers) {
    EXPECT_EQ(Text(sheet, cell), text) << cell;
    EXPECT_EQ(sheet.Range(cell).ColumnWidth(), width) << cell;
  }
  EXPECT_EQ(Text(sheet, "ED5") + Text(sheet, "FB5"), "１走５走");
  EXPECT_EQ(Text(sheet, "FH5") + Text(sheet, "FL5"), "ローテション間隔ローテション間隔");
  EXPECT_EQ(Text(sheet, "KA5"), "LuckeyNumber");
  EXPECT_EQ(Text(sheet, "KA6"), "3");  // 2+0+2+4+0+5+2+6 = 21 -> 3
  EXPECT_EQ(Text(sheet, "AZ5"), "");   // no data-mining caption on this sheet
  EXPECT_EQ(Text(sheet, "AJ5"), "");   // not a jump race

  // Fills of row 6.
  const std::pair<const char*, int> fills[] = {
      {"A6", 39}, {"S6", 39}, {"T6", 36}, {"AG6", 36}, {"AH6", 34}, {"BB6", 36}, {"DJ6", 34},
      {"ED6", 36}, {"EJ6", 34}, {"FP6", 36}, {"FT6", 34}, {"JT6", 34}, {"JX6", 34}, {"A7", 2},
  };
  for (const auto& [cell, fill] : fills) EXPECT_EQ(sheet.Range(cell).Interior().ColorIndex(), fill) << cell;
  EXPECT_EQ(sheet.Range("A6").Font().ColorIndex(), 2);

  // Formats down to the last horse (row 9).
  const std::pair<const char*, const char*> formats[] = {
      {"AR9", "0.0"}, {"AS9", "0.0"}, {"W9", "0.0"}, {"JX9", "#,##0"}, {"JY9", "#,##0"},
      {"JZ9", "yyyy/mm/dd"}, {"JS9", "G/標準"}, {"JT9", "G/標準"}, {"JX10", "G/標準"}, {"JZ10", "G/標準"},
  };
  for (const auto& [cell, format] : formats) EXPECT_EQ(sheet.Range(cell).NumberFormatLocal(), format) << cell;
  EXPECT_EQ(sheet.Range("B7").HorizontalAlignment(), xlCenter);
  EXPECT_EQ(sheet.Range("AD7").HorizontalAlignment(), xlRight);
  EXPECT_EQ(sheet.Range("C7").Font().Size(), 10);

  // Frames: A6:S9, T6:AG9, each past-run group, FH6:FO9 and FP6:KH9, hairlines inside.
  const std::pair<const char*, const char*> borders[] = {
      {"A6", "2/1/2/1/"}, {"S9", "1/2/1/2/"}, {"T7", "1/1/2/1/"}, {"AG9", "1/2/1/2/"}, {"AH8", "1/1/2/1/"},
      {"BA8", "1/1/1/2/"}, {"DJ9", "1/2/2/1/"}, {"EC7", "1/1/1/2/"}, {"FH9", "1/2/2/1/"}, {"FO6", "2/1/1/2/"},
      {"FP6", "2/1/2/1/"}, {"KH9", "1/2/1/2/"}, {"A11", "0/0/0/0/"},
  };
  for (const auto& [cell, weights] : borders) EXPECT_EQ(Borders(sheet, cell), weights) << cell;
}

TEST(SpecialRaceSheet, EachHorseGetsItsSlotTheFiveNewestEarlierRunsAndItsRecord) {
  RaceSheetStore store;
  RecordBuilder tk = Registration(kKey, 5);
  tk.Set("UmaKetto", 2, "0000000000");
  store.Save(tk);

  // Horse 1: seven earlier runs, a run on the special race's day, an entry without a result
  // and a newer file in its folder that holds another horse's run.
  const std::string h1 = Ketto(1);
  for (const char* key : {"202405190811", "202405050811", "202404210811", "202404070811", "202403240811",
                          "202403100811", "202402250811"})
    PastRun(store, h1, key, 2);
  PastRun(store, h1, "202405260811", 1);
  PastRun(store, h1, "202405220811", 1, '2');
  {
    RecordBuilder other = testing::Runner("202405250811", '7', 4, 2, Ketto(4));
    testing::Result(other, 1);
    RaceSheetStore::Write(store.folders.uma / "UM" / "2020" / h1 / ("SE" + h1 + "20240525081104.txt"), other.Bytes());
  }
  Master(store, h1, h1);
  // Horse 2 registered without a pedigree number: files under the zero number are not its.
  {
    const std::string zeros = "0000000000";
    RecordBuilder run = testing::Runner("202405190811", '7', 3, 2, zeros);
    testing::Result(run, 1);
    RaceSheetStore::Write(store.folders.uma / "UM" / "0000" / zeros / ("SE" + zeros + "20240519081103.txt"), run.Bytes());
    Master(store, zeros, zeros);
  }
  // Horse 3: one run, no master record; horse 4: a master record of another horse; horse 5
  // nothing at all.
  PastRun(store, Ketto(3), "202405120811", 4);
  Master(store, Ketto(4), Ketto(5));

  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 5)};
  ASSERT_TRUE(ExportSpecialRace(store).ok);
  EXPECT_EQ(store.window.progressValue, 5);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");

  // Slot columns B to R of horse 1.
  const std::pair<const char*, const char*> slot[] = {
      {"A7", ""},   {"B7", "1"},    {"D7", "(抽)"}, {"E7", "55"},       {"F7", "牝"},       {"O7", "地"},
      {"P7", "東"}, {"Q7", "ﾁｮｳｷｮｳｼ"}, {"R7", "CH01234"}, {"S7", ""},
  };
  for (const auto& [cell, value] : slot) EXPECT_EQ(Text(sheet, cell), value) << cell;
  EXPECT_THAT(Text(sheet, "C7"), StartsWith("トクベツ1"));

  // Its five newest runs before the race: interval to the newest in G, the others in FH:FK,
  // dates of the first four in FL:FO, the fifth run in the fifth group.
  EXPECT_EQ(Text(sheet, "G7"), "1週");
  EXPECT_EQ(Text(sheet, "FH7") + "," + Text(sheet, "FI7") + "," + Text(sheet, "FJ7") + "," + Text(sheet, "FK7"),
            "1週,1週,1週,1週");  // two weeks apart: one week off
  EXPECT_EQ(Text(sheet, "FL7"), Serial("2024/05/19"));
  EXPECT_EQ(Text(sheet, "FO7"), Serial("2024/04/07"));
  const int run5 = PastRunColumn(5, 1);
  EXPECT_EQ(At(sheet, 7, run5), "京都");
  EXPECT_EQ(At(sheet, 7, PastRunColumn(5, 4)), "３勝1600");  // from its race's RA file
  // Block 1 in full: the run's own fields and its race's.
  const std::pair<int, std::string> block[] = {
      {1, "京都"}, {2, "外"}, {3, "稍"}, {5, "芝1600"}, {6, "12"}, {7, "2"}, {8, "2"}, {9, "2"},
      {13, "2"},  {14, "2"}, {15, "2"}, {16, "2"},
  };
  for (const auto& [f, value] : block) EXPECT_EQ(At(sheet, 7, PastRunColumn(1, f)), value) << f;
  EXPECT_EQ(At(sheet, 7, PastRunExtraColumn(1, 1)), "480");
  EXPECT_EQ(At(sheet, 7, PastRunExtraColumn(5, 6)), "3");
  // Horse 1's record from its master.
  EXPECT_EQ(Text(sheet, "FP7") + "," + Text(sheet, "FQ7") + "," + Text(sheet, "FR7") + "," + Text(sheet, "FS7"),
            "3,1,0,7");
  EXPECT_EQ(Text(sheet, "JU7"), "7");
  EXPECT_EQ(Text(sheet, "JX7") + "," + Text(sheet, "JY7"), "1234,600");
  EXPECT_EQ(Text(sheet, "JZ7"), Serial("2020/03/15"));
  EXPECT_EQ(Text(sheet, "KA7"), "4");
  EXPECT_THAT(Text(sheet, "KB7"), StartsWith("チチウマ"));
  EXPECT_THAT(Text(sheet, "KF7"), StartsWith("テスト馬主"));

  // Horse 2 (zeros): its slot only.
  EXPECT_EQ(Text(sheet, "B8"), "2");
  for (const char* cell : {"G8", "AH8", "FL8", "ED8", "FP8", "JX8", "KB8"}) EXPECT_EQ(Text(sheet, cell), "") << cell;
  // Horse 3: its run, no record.
  EXPECT_EQ(Text(sheet, "FL9"), Serial("2024/05/12"));
  EXPECT_EQ(Text(sheet, "G9"), "1週");
  EXPECT_EQ(Text(sheet, "FM9"), "");
  EXPECT_EQ(Text(sheet, "FP9") + Text(sheet, "JZ9"), "");
  // Horse 4: the master record in its folder names horse 5: not written.
  EXPECT_EQ(Text(sheet, "FP10") + Text(sheet, "JX10") + Text(sheet, "KB10"), "");
  EXPECT_EQ(Text(sheet, "B11"), "5");
  EXPECT_EQ(Text(sheet, "AH11"), "");
}

TEST(SpecialRaceSheet, AJumpRaceShowsSurfaceCaptionsAndJumpPrizeMoney) {
  RaceSheetStore store;
  RecordBuilder tk = Registration(kKey, 1);
  tk.Set("TrackRyaku", "54").Set("Course", "  ");
  store.Save(tk);
  Master(store, Ketto(1), Ketto(1));
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
  ASSERT_TRUE(ExportSpecialRace(store).ok);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  EXPECT_EQ(Text(sheet, "H3"), "障");
  EXPECT_EQ(Text(sheet, "I2") + Text(sheet, "J2"), "");  // no course division
  EXPECT_EQ(Text(sheet, "JX7") + "," + Text(sheet, "JY7"), "99,45");
  for (int k = 1; k <= kPastRuns; ++k) EXPECT_EQ(At(sheet, kCaptionRow, PastRunColumn(k, 3)), "芝ダ") << k;
}

TEST(SpecialRaceSheet, AnExportAgainRewritesOnlyTheRaceSheets) {
  RaceSheetStore store;
  // The race workbook as the race export left it, with the final result of 11R in the
  // results list and a sheet of the user's own.
  RecordBuilder race = testing::Race(kKey, '7', 1);
  store.Save(race);
  RecordBuilder runner = testing::Runner(kKey, '7', 1, 1, Ketto(1));
  testing::Result(runner, 1);
  store.Save(runner);
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
  ASSERT_TRUE(store.Export().ok);
  {
    ExcelApplication app;
    Workbook* book = app.Workbooks().Open(store.Workbook(kBook));
    ASSERT_NE(book, nullptr);
    Worksheet& notes = book->Worksheets().Add();
    notes.SetName("メモ");
    notes.Range("B2").SetValue("本命は1番");
    book->Worksheets(9).Range("A1").SetValue("9Rのメモ");
    ASSERT_TRUE(book->Save());
  }

  // Two special races of the course: one workbook, saved once; race 13 and race 0 would be
  // the results list and no sheet: passed over, unticked.
  const std::string r10 = "202405260510";
  store.Save(Registration(kKey, 2));
  store.Save(Registration(r10, 1));
  for (const char* key : {"202405260513", "202405260500"}) store.Save(Registration(key, 2));
  store.window.rows = {RaceSheetStore::Row(r10, "東京", 1), RaceSheetStore::Row(kKey, "東京", 2),
                       RaceSheetStore::Row("202405260513", "東京", 2), RaceSheetStore::Row("202405260500", "東京", 2)};
  const ExportResult result = ExportSpecialRace(store);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  for (const RaceRow& row : store.window.rows) EXPECT_FALSE(row.ticked);
  EXPECT_EQ(store.window.progressValue, 3);

  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(book.Book().Worksheets().Count(), 14);
  Worksheet& sheet = book.Sheet("11R");
  EXPECT_THAT(Text(sheet, "C3"), StartsWith("テスト記念"));
  EXPECT_EQ(Text(sheet, "B8"), "2");
  EXPECT_EQ(Text(sheet, "K1"), "2");
  EXPECT_EQ(Text(sheet, "M1"), "");  // the race card's prize money is gone with the old sheet
  EXPECT_EQ(Text(book.Sheet("10R"), "B7"), "1");
  // The results list, the other race sheets and the user's sheet as they were.
  Worksheet& results = book.Sheet("成績");
  EXPECT_EQ(Text(results, "A1"), "開催日");
  EXPECT_EQ(Text(results, "B12"), "東京");
  EXPECT_EQ(Text(results, "C12"), "11");
  EXPECT_EQ(Text(results, "A14") + Text(results, "B14"), "");
  EXPECT_EQ(Text(book.Sheet("9R"), "A1"), "9Rのメモ");
  EXPECT_EQ(Text(book.Sheet("1R"), "A1"), "");
  EXPECT_EQ(Text(book.Sheet("メモ"), "B2"), "本命は1番");
}

TEST(SpecialRaceSheet, RegistrationCountsBeyondTheRecordOrNoNumberReadNoFurther) {
  struct Case {
    const char* tosu;
    int lastRow;  // 6: no horse rows
  };
  for (const Case& c : {Case{"999", 306}, Case{"abc", 6}}) {
    RaceSheetStore store;
    RecordBuilder tk = Registration(kKey, 300);
    tk.Set("Tosu", c.tosu);
    store.Save(tk);
    store.window.rows = {RaceSheetStore::Row(kKey, "東京", 3)};
    ASSERT_TRUE(ExportSpecialRace(store).ok) << c.tosu;
    ReadBack book(store.Workbook(kBook));
    ASSERT_TRUE(book.Ok());
    Worksheet& sheet = book.Sheet("11R");
    EXPECT_EQ(Text(sheet, "A1"), "東京") << c.tosu;
    EXPECT_EQ(Text(sheet, "C6"), "馬名　") << c.tosu;
    EXPECT_EQ(At(sheet, c.lastRow + 1, Col("B")), "") << c.tosu;
    // The frames end at the last horse row.
    EXPECT_EQ(sheet.Range(xlsx::CellName(c.lastRow, Col("KH"))).Borders(xlEdgeBottom).Weight(), 2) << c.tosu;
    if (c.lastRow > 6) {
      EXPECT_EQ(At(sheet, c.lastRow, Col("B")), "300");
      EXPECT_THAT(At(sheet, c.lastRow, Col("C")), StartsWith("トクベツ300"));
    }
  }
}

TEST(SpecialRaceSheet, PedigreeNumbersThatAreNoNumberNameNoFile) {
  // Slot bytes name no stored file: a "*", "?" or a separator must not make the sheet list or
  // read files, even where a plain join of the pieces would find some.
  for (const std::string bad : {"2020*00001", "2020?00001", "2020/../01"}) {
    RaceSheetStore store;
    RecordBuilder tk = Registration(kKey, 1);
    tk.Set("UmaKetto", 1, bad);
    store.Save(tk);
    const std::filesystem::path folder = store.folders.uma / "UM" / "2020" / testing::Utf8Path(bad);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (std::filesystem::is_directory(folder)) {
      RecordBuilder run = testing::Runner("202405190511", '7', 1, 1, Ketto(1));
      testing::Result(run.Set("KettoNo", bad), 1);
      RaceSheetStore::Write(folder / ("SE" + bad + "20240519051101.txt"), run.Bytes());
      RecordBuilder master("UM");
      master.Set("DataKubun", "1").Set("KettoNo", bad).Set("ChakuSogo", 1, 9);
      RaceSheetStore::Write(folder / ("UM" + bad + ".txt"), master.Bytes());
    }
    store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
    ASSERT_TRUE(ExportSpecialRace(store).ok) << bad;
    ReadBack book(store.Workbook(kBook));
    ASSERT_TRUE(book.Ok());
    Worksheet& sheet = book.Sheet("11R");
    EXPECT_THAT(Text(sheet, "C7"), StartsWith("トクベツ1")) << bad;
    EXPECT_EQ(Text(sheet, "G7") + Text(sheet, "AH7") + Text(sheet, "FP7"), "") << bad;
  }
}

TEST(SpecialRaceSheet, AWorkbookThatCannotBeReadIsLeftAloneAndItsRowsStayTicked) {
  RaceSheetStore store;
  const std::string kyoto = "202405260811";
  store.Save(Registration(kyoto, 1));
  store.Save(Registration(kKey, 1));
  const std::filesystem::path damaged = store.Workbook(kBook);
  RaceSheetStore::Write(damaged, "not a workbook");
  store.window.rows = {RaceSheetStore::Row(kyoto, "京都", 1), RaceSheetStore::Row(kKey, "東京", 1)};
  const ExportResult result = ExportSpecialRace(store);
  EXPECT_FALSE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(result.saved[0], store.Workbook("20240526京都RA.xlsx"));
  EXPECT_FALSE(store.window.rows[0].ticked);
  EXPECT_TRUE(store.window.rows[1].ticked);
  EXPECT_EQ(testing::ReadBytes(damaged), "not a workbook");
  ASSERT_EQ(store.window.messages.size(), 1u);
  EXPECT_THAT(store.window.messages[0].text, StartsWith("エクセルの起動が出来ません"));
  ReadBack book(store.Workbook("20240526京都RA.xlsx"));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(Text(book.Sheet("11R"), "A1"), "京都");
}

TEST(SpecialRaceSheet, AWorkbookThatCannotBeSavedIsAFailureAndKeepsItsFile) {
  RaceSheetStore store;
  const std::string first = "202405260501";
  store.Save(Registration(first, 1));
  const std::filesystem::path path = store.Workbook(kBook);
  store.window.rows = {RaceSheetStore::Row(first, "東京", 1)};
  ASSERT_TRUE(ExportSpecialRace(store).ok);
  {
    // A workbook whose first sheet part is damaged: the package opens, the sheet cannot.
    xlsx::ZipPackage package = xlsx::ZipPackage::Open(path);
    package.Write("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>");
    testing::WriteBytes(path, package.Serialize());
  }
  const std::string bytes = testing::ReadBytes(path);
  store.window.messages.clear();
  store.window.rows = {RaceSheetStore::Row(first, "東京", 1)};
  const ExportResult result = ExportSpecialRace(store);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.saved.empty());
  EXPECT_EQ(testing::ReadBytes(path), bytes);
  EXPECT_FALSE(store.window.messages.empty());
}

}  // namespace
}  // namespace corvane
