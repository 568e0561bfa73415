// The per-horse results sheet and the special horses sheet over small stores made with the
// record builders, read back through the object model: block positions, runs with their
// intervals and races, record summaries, fills and frames, jockey changes, the market price
// and name-origin options, and the faults the sheets guard against (race numbers without a
// sheet, registration counts beyond the record, pedigree numbers that name no horse folder,
// workbooks that cannot be read or saved).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "records/text_routines.h"
#include "sheets/horses/horse_history_sheet.h"
#include "sheets/model/excel_constants.h"
#include "tests/sheets/support/sheet_store.h"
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
constexpr const char* kBook = "20240526東京UM.xlsx";

std::string Text(Worksheet& sheet, std::string_view cell) { return ReadBack::Text(sheet, cell); }
std::string Cell(const char* column, int row) { return column + std::to_string(row); }

ExportResult ExportHorses(RaceSheetStore& store) {
  return WriteHorseHistorySheets(ExportRequest{store.window, store.settings, ""});
}
ExportResult ExportSpecial(RaceSheetStore& store) {
  return WriteSpecialHorseSheets(ExportRequest{store.window, store.settings, ""});
}

// An earlier run of a horse: its per-horse copy and, unless `withRace` is false, its race's
// RA file (a 京都 race on the outer course, slightly soft).
void PastRun(RaceSheetStore& store, const std::string& ketto, const std::string& key, int place,
             int popularity, int wak = 2, bool withRace = true, char kubun = '7') {
  RecordBuilder se = testing::Runner(key, kubun, 3, wak, ketto);
  testing::Result(se, place);
  se.Set("Ninki", popularity).SetKanji("ChakuWinName", "アイテウマ", 1);
  store.SaveHorseCopy(se);
  if (!withRace) return;
  RecordBuilder ra = testing::Race(key, '7', 12);
  ra.Set("TrackCD", "18").Set("JotaiSiba", "2").SetKanji("Ryakusyo10", "テスト特別").SetKanji("Ryakusyo3", "テス");
  store.Save(ra);
}

// A TK record of `horses` registered horses (slot n: pedigree Ketto(n)).
RecordBuilder Registration(const std::string& key, int horses) {
  RecordBuilder tk = RaceRecord("TK", key, '2');
  tk.SetKanji("Hondai", "テスト記念").Set("Kyori", 2000).Set("TrackRyaku", "17").Set("Course", "A ");
  tk.Set("Sara", "13").Set("Juryo", "2").Set("Tosu", horses);
  for (int n = 1; n <= horses && n <= 300; ++n) {
    tk.Set("UmaNo", n, n).Set("UmaKetto", n, Ketto(n)).SetKanji("UmaBamei", "トクベツ" + std::to_string(n), n);
    tk.Set("UmaSex", n, "2").Set("UmaTozai", n, "1").Set("UmaChok", n, "ﾁｮｳｷｮｳｼ").Set("UmaFutan", n, 550);
  }
  return tk;
}

std::string Borders(Worksheet& sheet, const std::string& cell) {
  const Range r = sheet.Range(cell);
  std::string out;
  for (int edge : {xlEdgeTop, xlEdgeBottom, xlEdgeLeft, xlEdgeRight})
    out += std::to_string(r.Borders(edge).Weight()) + "/";
  return out;
}

TEST(HorseHistorySheet, BlocksListEveryEarlierRunNewestFirst) {
  RaceSheetStore store;
  store.Save(testing::Race(kKey, '2', 4));
  for (int uma : {1, 3, 4}) store.Save(testing::Runner(kKey, '2', uma, uma, Ketto(uma)));
  // Horse 1: five earlier runs, one of them without its race file and one from bracket 0,
  // and a run stored after the race (an old sheet written again): not listed.
  PastRun(store, Ketto(1), "202404070811", 1, 1);
  PastRun(store, Ketto(1), "202403030811", 2, 3);
  PastRun(store, Ketto(1), "202402040811", 3, 2, 0, false);
  PastRun(store, Ketto(1), "202401070811", 9, 5);
  PastRun(store, Ketto(1), "202312100811", 4, 1);
  PastRun(store, Ketto(1), "202406020811", 1, 1);
  // Horse 2 has no runner file; horse 3 has no runs; horse 4 one run.
  PastRun(store, Ketto(4), "202405190511", 5, 8);
  // A jockey change for horse 3, whose record is still the entry.
  RecordBuilder change = RaceRecord("JC", kKey, '1');
  change.Set("UmaNo", "03").Set("Futan", 540).Set("KisiCode", "01234").SetKanji("Kisi", "新人騎手").Set("Minarai", "1");
  store.Save(change);

  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 4)};
  const ExportResult result = ExportHorses(store);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(result.saved[0], store.Workbook(kBook));
  EXPECT_FALSE(store.window.rows[0].ticked);
  EXPECT_EQ(store.window.progressMax, 4);
  EXPECT_EQ(store.window.progressValue, 3);  // runners with a file only
  EXPECT_THAT(store.window.status[1], ::testing::EndsWith(" 秒"));

  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(book.Book().Worksheets().Count(), 13);
  Worksheet& sheet = book.Sheet("11R");

  // Head rows.
  EXPECT_EQ(Text(sheet, "C1"), "東京");
  EXPECT_EQ(Text(sheet, "D1"), "11");
  EXPECT_EQ(Text(sheet, "E1"), "24年05月26日");
  EXPECT_EQ(Text(sheet, "C2"), "03回");
  EXPECT_EQ(Text(sheet, "D2"), "08日");
  EXPECT_EQ(Text(sheet, "C3"), "発走");
  EXPECT_EQ(Text(sheet, "D3"), "1540");
  EXPECT_THAT(Text(sheet, "E3"), StartsWith("テストステークス"));
  EXPECT_EQ(Text(sheet, "H1") + Text(sheet, "H2") + Text(sheet, "H3") + Text(sheet, "H4"), "条件距離馬場廻り");
  EXPECT_EQ(Text(sheet, "I2"), "1600");
  EXPECT_EQ(Text(sheet, "I3"), "芝");
  EXPECT_EQ(Text(sheet, "J4") + Text(sheet, "K4"), "頭数4");
  EXPECT_EQ(sheet.Range("C1").HorizontalAlignment(), xlCenter);
  EXPECT_EQ(sheet.Range("K4").HorizontalAlignment(), xlCenter);
  EXPECT_EQ(sheet.Range("A1").ColumnWidth(), 10);
  EXPECT_EQ(sheet.Range("AA1").ColumnWidth(), 20);
  EXPECT_EQ(sheet.Range("AI1").ColumnWidth(), 15);
  EXPECT_EQ(sheet.Range("X1").ColumnWidth(), 7);

  // Horse 1: line in row 7, headers in row 8, five runs in rows 9 to 13.
  EXPECT_THAT(Text(sheet, "A7"), StartsWith("テストホース1"));
  EXPECT_EQ(Text(sheet, "B7"), "1枠");
  EXPECT_EQ(Text(sheet, "C7"), "1番");
  EXPECT_EQ(Text(sheet, "A8"), "出走日");
  EXPECT_EQ(Text(sheet, "AI8"), "１(２)着馬");
  EXPECT_EQ(sheet.Range("A8").Interior().ColorIndex(), 39);
  EXPECT_EQ(sheet.Range("AI8").Font().ColorIndex(), 2);
  EXPECT_EQ(Borders(sheet, "AI8"), "2/2/1/2/");
  EXPECT_EQ(Text(sheet, "N6") + Text(sheet, "R6"), "戦着外");
  EXPECT_EQ(Text(sheet, "N7") + "," + Text(sheet, "O7") + "," + Text(sheet, "P7") + "," + Text(sheet, "Q7") + "," +
                Text(sheet, "R7"),
            "5,1,1,1,2");

  EXPECT_EQ(Text(sheet, "A9"), Serial("2024/04/07"));
  EXPECT_EQ(sheet.Range("A9").NumberFormatLocal(), "yyyy/mm/dd");
  EXPECT_EQ(Text(sheet, "B9"), "1ヶ月");  // seven weeks to the race
  EXPECT_EQ(Text(sheet, "A10"), Serial("2024/03/03"));
  EXPECT_EQ(Text(sheet, "B10"), "4週");  // five weeks to the next newer run
  EXPECT_EQ(Text(sheet, "A13"), Serial("2023/12/10"));
  EXPECT_EQ(Text(sheet, "A14"), "");
  // The run's own record and its race's.
  EXPECT_EQ(Text(sheet, "C9"), "京都");
  EXPECT_EQ(Text(sheet, "D9"), "11");
  EXPECT_EQ(Text(sheet, "E9"), "外");
  EXPECT_EQ(Text(sheet, "F9"), "稍");
  EXPECT_EQ(Text(sheet, "I9"), "芝1600");
  EXPECT_EQ(Text(sheet, "J9"), "12");
  EXPECT_THAT(Text(sheet, "AA9"), StartsWith("テスト特別"));
  EXPECT_EQ(Text(sheet, "K9"), "1");
  EXPECT_EQ(Text(sheet, "AB9"), "2");
  EXPECT_THAT(Text(sheet, "AH9"), StartsWith("アイテウマ"));
  EXPECT_EQ(sheet.Range("O9").NumberFormatLocal(), "0.0");
  // Fills: 1st 38, 2nd 34, 3rd 36, none below; favourite's popularity 40.
  EXPECT_EQ(sheet.Range("K9").Interior().ColorIndex(), 38);
  EXPECT_EQ(sheet.Range("K10").Interior().ColorIndex(), 34);
  EXPECT_EQ(sheet.Range("K11").Interior().ColorIndex(), 36);
  EXPECT_EQ(sheet.Range("K12").Interior().ColorIndex(), 2);
  EXPECT_EQ(sheet.Range("L9").Interior().ColorIndex(), 40);
  EXPECT_EQ(sheet.Range("L10").Interior().ColorIndex(), 2);
  EXPECT_EQ(sheet.Range("L13").Interior().ColorIndex(), 40);
  // The run whose race file is missing keeps its row without the race's columns; bracket 0
  // leaves AB empty.
  EXPECT_EQ(Text(sheet, "C11"), "京都");
  for (const char* column : {"E", "F", "G", "H", "I", "J", "AA", "AB"}) EXPECT_EQ(Text(sheet, Cell(column, 11)), "") << column;
  // Run rows: hairlines inside, thin frame.
  EXPECT_EQ(Borders(sheet, "A9"), "2/1/2/1/");
  EXPECT_EQ(Borders(sheet, "AI13"), "1/2/1/2/");

  // Horse 2 has no file: horse 3 follows four rows after horse 1's last run, no runs, and
  // its jockey change replaces weight and jockey.
  EXPECT_THAT(Text(sheet, "A16"), StartsWith("テストホース3"));
  EXPECT_EQ(Text(sheet, "A17"), "出走日");
  EXPECT_EQ(Text(sheet, "F16"), "54");
  EXPECT_THAT(Text(sheet, "G16"), StartsWith("☆新人騎手"));
  EXPECT_EQ(Text(sheet, "N16"), "");
  EXPECT_EQ(Text(sheet, "A18"), "");
  // Horse 4: four rows further, one run with vertical hairlines only.
  EXPECT_THAT(Text(sheet, "A20"), StartsWith("テストホース4"));
  EXPECT_EQ(Text(sheet, "A21"), "出走日");
  EXPECT_EQ(Text(sheet, "A22"), Serial("2024/05/19"));
  EXPECT_EQ(Text(sheet, "B22"), "1週");
  EXPECT_EQ(Text(sheet, "E22"), "");  // 東京 has no inner and outer course
  EXPECT_EQ(Borders(sheet, "B22"), "2/2/1/1/");
  EXPECT_EQ(Text(sheet, "N20"), "1");
}

TEST(HorseHistorySheet, MarketPriceAndNameOriginFollowTheOptions) {
  struct Case {
    int options;       // HoseSijyo and HoseYurai
    bool files;        // HS and HY in the horse folder
    bool ownHorse;     // the files' pedigree number is the folder's
    bool shown;
  };
  for (const Case c : {Case{0, true, true, false}, Case{1, true, true, true}, Case{1, false, true, false},
                       Case{1, true, false, false}}) {
    RaceSheetStore store;
    store.settings.HoseSijyo = store.settings.HoseYurai = c.options;
    store.Save(testing::Race(kKey, '2', 1));
    store.Save(testing::Runner(kKey, '2', 1, 1, Ketto(1)));
    if (c.files) {
      const std::string owner = c.ownHorse ? Ketto(1) : Ketto(2);
      RecordBuilder hs("HS");
      hs.Set("DataKubun", "1").Set("KettoNo", owner).SetKanji("Syusai", "テスト協会").SetKanji("Sijyo", "夏市場");
      hs.Set("GetMoney", 1555000LL);
      RecordBuilder hy("HY");
      hy.Set("DataKubun", "1").Set("KettoNo", owner).SetKanji("Yurai", "試験の意味");
      const std::filesystem::path folder = store.folders.uma / "UM" / "2020" / Ketto(1);
      RaceSheetStore::Write(folder / ("HS" + Ketto(1) + ".txt"), hs.Bytes());
      RaceSheetStore::Write(folder / ("HY" + Ketto(1) + ".txt"), hy.Bytes());
    }
    store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
    ASSERT_TRUE(ExportHorses(store).ok);
    ReadBack book(store.Workbook(kBook));
    ASSERT_TRUE(book.Ok());
    Worksheet& sheet = book.Sheet("11R");
    const std::string label = std::to_string(c.options) + (c.files ? " files" : " none") + (c.ownHorse ? "" : " other");
    if (c.shown) {
      EXPECT_EQ(Text(sheet, "T6"), "市場価格") << label;
      EXPECT_EQ(Text(sheet, "T7"), "155.5万") << label;
      EXPECT_THAT(Text(sheet, "V7"), StartsWith("テスト協会")) << label;
      EXPECT_THAT(Text(sheet, "V6"), StartsWith("夏市場")) << label;
      EXPECT_EQ(Text(sheet, "AA6"), "馬名の意味由来") << label;
      EXPECT_THAT(Text(sheet, "AA7"), StartsWith("試験の意味")) << label;
    } else {
      for (const char* cell : {"T6", "T7", "V6", "V7", "AA6", "AA7"}) EXPECT_EQ(Text(sheet, cell), "") << label << " " << cell;
    }
  }
}

TEST(HorseHistorySheet, RaceNumbersWithoutASheetWriteNothing) {
  // Race 13 would be the results list, 0 no sheet at all: both are passed over, unticked.
  RaceSheetStore store;
  for (const char* key : {"202405260513", "202405260500"}) {
    store.Save(testing::Race(key, '2', 1));
    store.Save(testing::Runner(key, '2', 1, 1, Ketto(1)));
  }
  RecordBuilder tk = Registration("202405260513", 1);
  store.Save(tk);
  store.window.rows = {RaceSheetStore::Row("202405260513", "東京", 1), RaceSheetStore::Row("202405260500", "東京", 1)};
  const ExportResult result = ExportHorses(store);
  ASSERT_TRUE(result.ok);
  for (const RaceRow& row : store.window.rows) EXPECT_FALSE(row.ticked);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(book.Book().Worksheets().Count(), 13);
  EXPECT_EQ(Text(book.Sheet("成績"), "A8"), "");
  EXPECT_EQ(Text(book.Sheet("成績"), "C1"), "");
  EXPECT_EQ(Text(book.Sheet("1R"), "C1"), "");

  store.window.rows = {RaceSheetStore::Row("202405260513", "東京", 1)};
  ASSERT_TRUE(ExportSpecial(store).ok);
  EXPECT_FALSE(store.window.rows[0].ticked);
  ReadBack again(store.Workbook(kBook));
  ASSERT_TRUE(again.Ok());
  EXPECT_EQ(Text(again.Sheet("成績"), "C1"), "");
  EXPECT_EQ(Text(again.Sheet("成績"), "A8"), "");
}

TEST(SpecialHorseSheet, RegisteredHorsesGetTheSameBlocks) {
  RaceSheetStore store;
  RecordBuilder tk = Registration(kKey, 3);
  tk.Set("UmaKetto", 2, "0000000000");
  store.Save(tk);
  // Horse 1: a run before the special race, one on its day (not listed); horse 3 one run.
  PastRun(store, Ketto(1), "202405050811", 2, 1);
  PastRun(store, Ketto(1), "202405260811", 1, 1);
  PastRun(store, Ketto(1), "202404140811", 1, 4);
  PastRun(store, Ketto(3), "202405120511", 3, 2, 0);
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 3)};
  const ExportResult result = ExportSpecial(store);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(store.window.progressValue, 3);
  ReadBack book(store.Workbook(kBook));
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  EXPECT_EQ(Text(sheet, "C1") + Text(sheet, "D1"), "東京11");
  EXPECT_EQ(Text(sheet, "C3"), "発走");
  EXPECT_EQ(Text(sheet, "D3"), "");  // no start time, weather or going before the entries
  EXPECT_EQ(Text(sheet, "J3") + Text(sheet, "K3"), "");
  EXPECT_EQ(Text(sheet, "J2") + Text(sheet, "K2"), "Aｺｰｽ");
  EXPECT_EQ(Text(sheet, "K4"), "3");
  EXPECT_EQ(Text(sheet, "I2"), "2000");

  EXPECT_THAT(Text(sheet, "A7"), StartsWith("トクベツ1"));
  EXPECT_EQ(Text(sheet, "C7"), "001番");
  EXPECT_EQ(Text(sheet, "D7"), "牝");
  EXPECT_EQ(Text(sheet, "F7"), "55");
  EXPECT_EQ(Text(sheet, "I7"), "ﾁｮｳｷｮｳｼ");
  EXPECT_EQ(Text(sheet, "A9"), Serial("2024/05/05"));
  EXPECT_EQ(Text(sheet, "B9"), RotationLabel("2024/05/05", "2024/05/26"));
  EXPECT_EQ(Text(sheet, "A10"), Serial("2024/04/14"));
  EXPECT_EQ(Text(sheet, "B10"), RotationLabel("2024/04/14", "2024/05/05"));
  EXPECT_EQ(Text(sheet, "A11"), "");
  EXPECT_EQ(Text(sheet, "N7") + Text(sheet, "O7") + Text(sheet, "P7") + Text(sheet, "R7"), "2110");
  // Horse 2 without a pedigree number: line and headers only, next block four rows down.
  EXPECT_THAT(Text(sheet, "A13"), StartsWith("トクベツ2"));
  EXPECT_EQ(Text(sheet, "A14"), "出走日");
  EXPECT_EQ(Text(sheet, "A15"), "");
  EXPECT_EQ(Text(sheet, "N13"), "");
  // Horse 3: one run from bracket 0.
  EXPECT_THAT(Text(sheet, "A17"), StartsWith("トクベツ3"));
  EXPECT_EQ(Text(sheet, "A18"), "出走日");
  EXPECT_EQ(Text(sheet, "A19"), Serial("2024/05/12"));
  EXPECT_EQ(Text(sheet, "AB19"), "");
  EXPECT_EQ(Text(sheet, "AC19"), "3");
  EXPECT_EQ(Borders(sheet, "C19"), "2/2/1/1/");
}

TEST(SpecialHorseSheet, RegistrationCountsBeyondTheRecordOrNoNumberReadNoFurther) {
  struct Case {
    const char* tosu;
    std::string k4;
    int lastHeaderRow;  // 0: no block
  };
  for (const Case& c : {Case{"999", "300", 8 + 4 * 299}, Case{"abc", "0", 0}}) {
    RaceSheetStore store;
    RecordBuilder tk = Registration(kKey, 300);
    tk.Set("Tosu", c.tosu);
    store.Save(tk);
    store.window.rows = {RaceSheetStore::Row(kKey, "東京", 3)};
    ASSERT_TRUE(ExportSpecial(store).ok) << c.tosu;
    ReadBack book(store.Workbook(kBook));
    ASSERT_TRUE(book.Ok());
    Worksheet& sheet = book.Sheet("11R");
    EXPECT_EQ(Text(sheet, "K4"), c.k4) << c.tosu;
    EXPECT_EQ(Text(sheet, "C1"), "東京") << c.tosu;
    if (c.lastHeaderRow > 0) {
      EXPECT_EQ(Text(sheet, Cell("A", c.lastHeaderRow)), "出走日");
      EXPECT_THAT(Text(sheet, Cell("A", c.lastHeaderRow - 1)), StartsWith("トクベツ300"));
      EXPECT_EQ(Text(sheet, Cell("A", c.lastHeaderRow + 4)), "");
    } else {
      EXPECT_EQ(Text(sheet, "A8"), "") << c.tosu;
    }
  }
}

TEST(SpecialHorseSheet, PedigreeNumbersThatAreNoNumberNameNoFile) {
  // Slot bytes name no stored file, so nothing has checked them: a "*" or "?" must not make
  // the sheet list or read files, even where a plain join of the pieces would find some.
  for (const std::string bad : {"2020*00001", "2020?00001", "2020/../01"}) {
    RaceSheetStore store;
    store.settings.HoseSijyo = store.settings.HoseYurai = 1;
    RecordBuilder tk = Registration(kKey, 1);
    tk.Set("UmaKetto", 1, bad);
    store.Save(tk);
    const std::filesystem::path folder = store.folders.uma / "UM" / "2020" / testing::Utf8Path(bad);
    RecordBuilder run = testing::Runner("202405190511", '7', 1, 1, Ketto(1));
    testing::Result(run.Set("KettoNo", bad), 1);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (std::filesystem::is_directory(folder)) {
      RaceSheetStore::Write(folder / ("SE" + bad + "20240519051101.txt"), run.Bytes());
      RecordBuilder hy("HY");
      hy.Set("DataKubun", "1").Set("KettoNo", bad).SetKanji("Yurai", "外の由来");
      RaceSheetStore::Write(folder / ("HY" + bad + ".txt"), hy.Bytes());
    }
    store.window.rows = {RaceSheetStore::Row(kKey, "東京", 1)};
    ASSERT_TRUE(ExportSpecial(store).ok) << bad;
    ReadBack book(store.Workbook(kBook));
    ASSERT_TRUE(book.Ok());
    Worksheet& sheet = book.Sheet("11R");
    EXPECT_THAT(Text(sheet, "A7"), StartsWith("トクベツ1")) << bad;
    EXPECT_EQ(Text(sheet, "A9"), "") << bad;
    EXPECT_EQ(Text(sheet, "AA7"), "") << bad;
  }
}

TEST(HorseHistorySheet, AWorkbookThatCannotBeReadIsLeftAloneAndItsRowsStayTicked) {
  RaceSheetStore store;
  const std::string kyoto = "202405260811";
  for (const std::string& key : {kyoto, std::string(kKey)}) {
    store.Save(testing::Race(key, '2', 1));
    store.Save(testing::Runner(key, '2', 1, 1, Ketto(1)));
  }
  const std::filesystem::path damaged = store.Workbook(kBook);
  RaceSheetStore::Write(damaged, "not a workbook");
  store.window.rows = {RaceSheetStore::Row(kyoto, "京都", 1), RaceSheetStore::Row(kKey, "東京", 1)};
  const ExportResult result = ExportHorses(store);
  EXPECT_FALSE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_EQ(result.saved[0], store.Workbook("20240526京都UM.xlsx"));
  EXPECT_FALSE(store.window.rows[0].ticked);
  EXPECT_TRUE(store.window.rows[1].ticked);
  EXPECT_EQ(testing::ReadBytes(damaged), "not a workbook");
  ASSERT_EQ(store.window.messages.size(), 1u);
  EXPECT_THAT(store.window.messages[0].text, StartsWith("エクセルの起動が出来ません"));
  // Nothing of 東京 went into the workbook that was open before.
  ReadBack book(store.Workbook("20240526京都UM.xlsx"));
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(Text(book.Sheet("11R"), "C1"), "京都");
}

TEST(HorseHistorySheet, AWorkbookThatCannotBeSavedIsAFailureAndKeepsItsFile) {
  RaceSheetStore store;
  const std::string first = "202405260501";
  store.Save(testing::Race(first, '2', 1));
  store.Save(testing::Runner(first, '2', 1, 1, Ketto(1)));
  const std::filesystem::path path = store.Workbook(kBook);
  std::filesystem::create_directories(path.parent_path());
  {
    // A workbook whose first sheet part is damaged: the package opens, the sheet cannot.
    store.window.rows = {RaceSheetStore::Row(first, "東京", 1)};
    ASSERT_TRUE(ExportHorses(store).ok);
    xlsx::ZipPackage package = xlsx::ZipPackage::Open(path);
    package.Write("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>");
    testing::WriteBytes(path, package.Serialize());
  }
  const std::string bytes = testing::ReadBytes(path);
  store.window.messages.clear();
  store.window.rows = {RaceSheetStore::Row(first, "東京", 1)};
  const ExportResult result = ExportHorses(store);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.saved.empty());
  EXPECT_EQ(testing::ReadBytes(path), bytes);
  EXPECT_FALSE(store.window.messages.empty());
}

}  // namespace
}  // namespace corvane
