// The parts of the race sheet that decide what lands where: store paths from record fields,
// the bracket spans, the results-list order, the past-run selection and the small text forms.
#include <gtest/gtest.h>

#include "sheets/race/race_sheet_layout.h"
#include "sheets/race/race_sheet_past_runs.h"
#include "sheets/race/race_sheet_results.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"
#include "tests/sheets/support/sheet_store.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Splitting "202405260511" gives a year folder 2024 and a date folder 20240526 taken from the
// key's first four and eight characters; every file name below is the record kind followed by the
// key.
TEST(RaceSheetPaths, NameFilesAsTheStoreDoes) {
  StoreFolders folders;
  folders.den = "/s/RACE";
  folders.uma = "/s/MASTER";
  folders.odz = "/s/ODDS";
  const std::string key = "202405260511";
  const RaceKeyPieces race = SplitRaceKey(key);
  // RA lands under the den folder, while WH and DM go under the odz folder with the same year and
  // date folders.
  EXPECT_EQ(RaceFilePath(folders, "RA", race), fs::path("/s/RACE/2024/20240526/RA202405260511.txt"));
  EXPECT_EQ(RaceFilePath(folders, "WH", race), fs::path("/s/ODDS/2024/20240526/WH202405260511.txt"));
  EXPECT_EQ(RaceFilePath(folders, "DM", race), fs::path("/s/ODDS/2024/20240526/DM202405260511.txt"));
  // SE and JC names append the two-digit horse number "07" to the full key, so each runner of a
  // race has its own file.
  EXPECT_EQ(RunnerFilePath(folders, race, "07"), fs::path("/s/RACE/2024/20240526/SE20240526051107.txt"));
  EXPECT_EQ(JockeyChangePath(folders, race, "07"), fs::path("/s/ODDS/2024/20240526/JC20240526051107.txt"));
  // The course record nests course, distance and track code folders, then joins all three in the
  // name: RC + 05 + 1600 + 11.
  EXPECT_EQ(CourseRecordPath(folders, "05", "1600", "11"), fs::path("/s/MASTER/RC/05/1600/RC05160011.txt"));
  // The horse master uses the pedigree number's first four digits as a year folder, then the whole
  // number as its own folder.
  EXPECT_EQ(HorseMasterPath(folders, "2020100001"), fs::path("/s/MASTER/UM/2020/2020100001/UM2020100001.txt"));
  EXPECT_EQ(HorseFolderPath(folders, "2020100001"), fs::path("/s/MASTER/UM/2020/2020100001"));

  JvSei run;
  // The past race path comes from the key inside the runner record, so a run in race 202405190811
  // points at that race's RA file in 20240519.
  run.SetRecord(testing::Runner("202405190811", '7', 3, 2, "2020100001").Bytes());
  EXPECT_EQ(PastRacePath(folders, run), fs::path("/s/RACE/2024/20240519/RA202405190811.txt"));
}

// Each case breaks one check (length, a non-digit, a separator, "..", lower case), and the path
// builders must answer with an empty path.
TEST(RaceSheetPaths, PiecesThatFailTheChecksNameNoFile) {
  StoreFolders folders;
  folders.den = "/s/RACE";
  folders.uma = "/s/MASTER";
  folders.odz = "/s/ODDS";
  const RaceKeyPieces good = SplitRaceKey("202405260511");
  const struct {
    const char* what;
    fs::path path;
  } cases[] = {
      {"short key", RaceFilePath(folders, "RA", SplitRaceKey("2024052605"))},
      {"key leaving the folder", RaceFilePath(folders, "RA", SplitRaceKey("../../..0511"))},
      {"letters in the date", RaceFilePath(folders, "RA", SplitRaceKey("2024O5260511"))},
      {"blank race number", RaceFilePath(folders, "WH", SplitRaceKey("2024052605 1"))},
      {"separator in the course", RunnerFilePath(folders, SplitRaceKey("20240526/\\11"), "01")},
      {"horse number of one digit", RunnerFilePath(folders, good, "7")},
      {"horse number with a dot", JockeyChangePath(folders, good, ".."), },
      {"distance with a separator", CourseRecordPath(folders, "05", "16/0", "11")},
      {"track code lower case", CourseRecordPath(folders, "05", "1600", "1a")},
      {"course too long", CourseRecordPath(folders, "055", "1600", "11")},
      {"pedigree with a letter", HorseMasterPath(folders, "20201000A1")},
      {"pedigree leaving the folder", HorseFolderPath(folders, "../../../x")},
      {"pedigree too short", HorseFolderPath(folders, "202010001")},
  };
  // An empty path is the only failure signal; streaming c.path shows any path that was built by
  // mistake.
  for (const auto& c : cases) EXPECT_TRUE(c.path.empty()) << c.what << ": " << c.path;
}

// Each case is runners, bracket, expected first horse and horse count. With 18 runners, bracket 7
// starts at 13 with three horses and bracket 8 at 16 with three; a bracket past the field (6 of 5)
// or an empty field gives 0 and 0.
TEST(RaceSheetLayout, BracketsFollowThePatternOfTheField) {
  const struct {
    int runners;
    int bracket;
    int first;
    int horses;
  } cases[] = {
      {9, 1, 1, 1}, {9, 7, 7, 1}, {9, 8, 8, 2},   {16, 1, 1, 2}, {16, 8, 15, 2},
      {18, 6, 11, 2}, {18, 7, 13, 3}, {18, 8, 16, 3}, {5, 5, 5, 1}, {5, 6, 0, 0},
      {0, 1, 0, 0},  {12, 4, 4, 1}, {12, 5, 5, 2},  {12, 8, 11, 2},
  };
  for (const auto& c : cases) {
    const BracketSpan span = BracketOf(c.runners, c.bracket);
    EXPECT_EQ(span.first, c.first) << c.runners << " runners, bracket " << c.bracket;
    EXPECT_EQ(span.horses, c.horses) << c.runners << " runners, bracket " << c.bracket;
  }
}

// The expected letters fit fixed-width blocks: AH is column 34 and EC is column 133 = 34 + 4×20 +
// 19, so past-run blocks are 20 wide and end just left of ED.
TEST(RaceSheetLayout, ColumnGroupsSitWhereTheSheetPutsThem) {
  EXPECT_EQ(PastRunColumn(1, 1), Col("AH"));
  EXPECT_EQ(PastRunColumn(5, 20), Col("EC"));
  EXPECT_EQ(PastRunExtraColumn(1, 1), Col("ED"));
  EXPECT_EQ(PastRunExtraColumn(5, 6), Col("FG"));
  EXPECT_EQ(HorseGroupColumn(1, 1), Col("FP"));
  EXPECT_EQ(HorseGroupColumn(27, 4), Col("JS"));
  EXPECT_EQ(PlaceBlockColumn(1, 1), Col("AF"));
  EXPECT_EQ(PlaceBlockColumn(5, 17), Col("DL"));
  // The last lap column is EL, the same column that ends the results sheet's print area in the
  // end-to-end test.
  EXPECT_EQ(kLapColumn + kLaps - 1, Col("EL"));
}

// Slot 0 stays unused, so a horse's number is its index; a nullptr leaves that slot default, as
// for a horse with no kept result file.
KeptResults Kept(std::initializer_list<const char*> positions) {
  KeptResults kept(positions.size() + 1);
  int horse = 1;
  for (const char* position : positions) {
    if (position != nullptr) {
      RecordBuilder se = testing::Runner("202405260511", '7', horse, 1, "2020100001");
      se.Set("ChakuKakutei", position);
      JvSei runner;
      runner.SetRecord(se.Bytes());
      kept[static_cast<std::size_t>(horse)] = runner;
    }
    ++horse;
  }
  return kept;
}

TEST(RaceSheetResults, RunnersWithoutAPositionComeLast) {
  // Horse 1 scratched (no kept result), 3 did not finish, 2 and 5 a dead heat for first.
  const KeptResults kept = Kept({nullptr, "01", "00", "03", "01", "02"});
  // Dead heat 2 and 5 keep horse order, then 6 ("02") and 4 ("03"); horse 1, which has no result,
  // and horse 3 ("00") come last, in horse order.
  EXPECT_EQ(ResultsOrder(kept, 6), (std::vector<int>{2, 5, 6, 4, 1, 3}));
  // Ten runners: "10" after "09", the runners' text keys compare as two digits.
  const KeptResults ten = Kept({"10", "09", "08", "07", "06", "05", "04", "03", "02", "01"});
  EXPECT_EQ(ResultsOrder(ten, 10), (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  // More runners than kept results (a missing file at the end).
  EXPECT_EQ(ResultsOrder(Kept({"02", "01"}), 3), (std::vector<int>{2, 1, 3}));
  // Zero runners with only slot 0 yields an empty order.
  EXPECT_TRUE(ResultsOrder(KeptResults(1), 0).empty());
}

// Ten SE files go into one horse's folder, including one copied from another horse's record; a UM
// file and a .bak file sit beside them.
TEST(RaceSheetPastRuns, FilesAreListedNewestFirstAndSelectedByDateResultAndHorse) {
  testing::RaceSheetStore store;
  const std::string ketto = "2020100001";
  const auto copy = [&](const std::string& key, char kubun, const std::string& who) {
    RecordBuilder se = testing::Runner(key, kubun, 3, 2, who);
    testing::Result(se, 1);
    const StorePath path = HorseEntryCopyPath(se.Bytes(), store.folders);
    // Filed under the horse's name whoever it is.
    const fs::path file = HorseFolderPath(store.folders, ketto) / path.file.filename().string().replace(2, 10, ketto);
    testing::RaceSheetStore::Write(file, se.Bytes());
    return file;
  };
  copy("202401070511", '7', ketto);
  copy("202405190511", '7', ketto);
  copy("202406020511", '7', ketto);   // after the race
  copy("202405120511", 'A', ketto);   // final (kubun A)
  copy("202405050511", '5', ketto);   // preliminary result
  copy("202404280511", '7', "2020100002");  // another horse's record
  copy("202404210511", '7', ketto);
  copy("202404140511", 'B', ketto);
  copy("202404070511", '7', ketto);
  copy("202403310511", '7', ketto);   // the sixth accepted: not taken
  testing::RaceSheetStore::Write(HorseFolderPath(store.folders, ketto) / "UM2020100001.txt", "UM");
  testing::RaceSheetStore::Write(HorseFolderPath(store.folders, ketto) / "SE2020100001.bak", "SE");

  const std::vector<std::string> files = HorseRunFiles(HorseFolderPath(store.folders, ketto), ketto);
  // Only the ten SE .txt files are listed, not the UM file or the .bak file, newest date first.
  ASSERT_EQ(files.size(), 10u);
  EXPECT_NE(files.front().find("SE202010000120240602"), std::string::npos);
  EXPECT_NE(files.back().find("SE202010000120240107"), std::string::npos);

  std::vector<std::string> dates;
  // For race date 20240526, 0602 is dropped as not earlier, 0505 for kubun '5', and 0428 for the
  // other horse; kubun A and B are accepted, and the list stops after five, leaving 0331 and 0107.
  for (const JvSei& run : SelectPastRuns(files, "20240526", ketto)) dates.push_back(run.xDate());
  EXPECT_EQ(dates, (std::vector<std::string>{"20240519", "20240512", "20240421", "20240414", "20240407"}));
  // A horse folder that was never written lists no files.
  EXPECT_TRUE(HorseRunFiles(HorseFolderPath(store.folders, "2020100009"), "2020100009").empty());
}

TEST(RaceSheetText, ShortFormsOfDatesDigitsAndNames) {
  // Only slashed dates are accepted; an unslashed or empty date gives empty text.
  EXPECT_EQ(ShortJapaneseDate("2024/05/26"), "24年05月26日");
  EXPECT_EQ(ShortJapaneseDate("20240526"), "");
  EXPECT_EQ(ShortJapaneseDate(""), "");
  EXPECT_EQ(FullWidthDigit(1), "１");
  EXPECT_EQ(FullWidthDigit(5), "５");
  EXPECT_EQ(FullWidthDigit(10), "");

  const struct {
    const char* in;
    const char* out;
  } twoDigits[] = {{"1", "01"}, {"12", "12"}, {"0", "00"}, {"", ""}, {"ﾄﾘｹｼ", "ﾄﾘｹｼ"}, {" 5", "05"}, {"007", "07"}};
  // One digit is padded, "007" keeps its last two digits, a leading space is dropped, and
  // non-digit text passes through unchanged.
  for (const auto& c : twoDigits) EXPECT_EQ(TwoDigitText(c.in), c.out) << c.in;

  EXPECT_EQ(PlainNumber("16"), 16);
  EXPECT_EQ(PlainNumber(" 9 "), 9);
  EXPECT_EQ(PlainNumber(""), 0);
  // Surrounding spaces are ignored, but empty or mixed text counts as 0.
  EXPECT_EQ(PlainNumber("1a"), 0);

  const struct {
    const char* in;
    const char* out;
  } names[] = {
      {"ドウデュース", "ﾄﾞｳﾃﾞｭｰｽ"},
      {"パンサラッサ　　", "ﾊﾟﾝｻﾗｯｻ  "},
      {"ヴィクトワールピサ", "ｳﾞｨｸﾄﾜｰﾙﾋﾟｻ"},
      {"ＡＢＣ１２３", "ABC123"},
      {"ヶ月ヵヰ", "ヶ月ヵヰ"},
      {"Ｔ．Ｍ．オペラオー", "T.M.ｵﾍﾟﾗｵｰ"},
      {"ｶﾀｶﾅ", "ｶﾀｶﾅ"},
      {"ヲン・", "ｦﾝ･"},
  };
  // Full-width katakana, letters, digits, spaces and dots narrow to half width, a voiced mark
  // becoming a second character; ヶ, ヵ, ヰ and kanji stay unchanged.
  for (const auto& c : names) EXPECT_EQ(NarrowText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace corvane
