/*
 * Tests UpdateDatabase through the DbStore fixture. Records written at their layout byte positions
 * into a temporary store are loaded into SQLite tables with typed columns, child rows for odds
 * combinations, code tables and a runners view. Further tests cover reruns that load only files
 * whose time or presence changed, a race-data copy taking precedence over a real-time copy,
 * damaged-file counting and missing folders. Failing, blocked or interrupted runs must leave the
 * previous database as it was. SetFileFaultForTesting counts file steps to fail a chosen one, and
 * each test resets it to nullptr before the next update.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "core/file_fault.h"
#include "tests/db/db_fixture.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::DbStore;
using testing::RaceFields;
using testing::Runner;

// Two races at Tokyo, three runners, one horse, confirmed odds and an odds series.
void FillStore(DbStore& s) {
  RaceFields ra{"20261212", "05", "11"};
  // Only race 11 gets a distance, so Kyori can be checked as an integer against the default race
  // 12.
  ra.distance = "2400";
  s.Ra(ra);
  s.Ra({"20261212", "05", "12"});
  s.Se({});
  s.Se({.uma = "02", .ketto = "2022100002", .name = "ニバンメ", .jockeyCode = "00777",
        .jockey = "騎手二", .odds = "0056", .place = "02"});
  // The third runner is in race 12 but is the same horse, so the runners view has three rows from
  // one UM record.
  s.Se({.race = "12", .uma = "01", .ketto = "2022100001", .odds = "0010", .place = "03"});
  s.Um("2022100001");
  s.O1("20261212", "05", "11", "0034");
  s.Odds("20261212", "05", "11", {"0930", "1010"});
}

TEST(DbUpdate, EveryTypeOfTheStoreHasItsRowsWithTypedValues) {
  DbStore s;
  FillStore(s);
  const DatabaseUpdateResult r = s.Update();
  ASSERT_TRUE(r.written) << r.error;
  EXPECT_EQ(r.ExitCode(), 0);
  // Eight files are loaded: two RA, three SE, one UM, one O1 and one odds-series file.
  EXPECT_EQ(r.loaded, 8);
  EXPECT_EQ(r.damaged, 0);
  EXPECT_EQ(s.Count("RA"), 2);
  EXPECT_EQ(s.Count("SE"), 3);
  EXPECT_EQ(s.Count("UM"), 1);
  EXPECT_EQ(s.Count("O1"), 1);
  EXPECT_EQ(s.Count("O1_series"), 2);
  EXPECT_EQ(s.Count("store_files"), 8);

  const std::string runner = " FROM SE WHERE race_key = '202612120511' AND UmaNo = 1";
  // Odds "0123" is 12.3, a weight of "570" 57.0, a placing a number.
  EXPECT_EQ(s.Query("SELECT typeof(Odds) || ':' || Odds" + runner), "real:12.3");
  EXPECT_EQ(s.Query("SELECT typeof(Futan) || ':' || Futan" + runner), "real:57.0");
  EXPECT_EQ(s.Query("SELECT typeof(ChakuKakutei) || ':' || ChakuKakutei" + runner), "integer:1");
  // Codes keep their leading zeros; names lose their padding; blanks are NULL.
  EXPECT_EQ(s.Query("SELECT typeof(KisiCode) || ':' || KisiCode" + runner), "text:01234");
  EXPECT_EQ(s.Query("SELECT BabaNo || '|' || Bamei || '|' || Kisi" + runner),
            "05|テストホース|騎手一");
  EXPECT_EQ(s.Query("SELECT ketto_no" + runner), "2022100001");
  EXPECT_EQ(s.Query("SELECT Time" + runner), "NULL");
  EXPECT_EQ(s.Query("SELECT typeof(Kyori) || ':' || Kyori FROM RA WHERE race_key = '202612120511'"),
            "integer:2400");
  // The code tables name what the codes mean.
  EXPECT_EQ(s.Query("SELECT c.name FROM RA JOIN code_course AS c ON c.code = RA.BabaNo"
                    " WHERE race_key = '202612120511'"),
            "東京");
}

TEST(DbUpdate, OddsCombinationsAreChildRowsOfTheirRecord) {
  DbStore s;
  FillStore(s);
  ASSERT_TRUE(s.Update().written);
  EXPECT_EQ(s.Query("SELECT group_concat(item || '=' || Tan, ',') FROM"
                    " (SELECT item, Tan FROM O1_Uma WHERE race_key = '202612120511' ORDER BY item)"),
            "1=3.4,2=5.6");
  EXPECT_EQ(s.Query("SELECT typeof(Tan) FROM O1_Uma WHERE item = 1"), "real");
  // The series keeps one row per announcement, in order, with its time.
  EXPECT_EQ(s.Query("SELECT group_concat(HappyoTime, ',') FROM"
                    " (SELECT HappyoTime FROM O1_series ORDER BY seq)"),
            "12120930,12121010");
}

TEST(DbUpdate, TheRunnersViewJoinsRaceRunnerAndHorse) {
  DbStore s;
  FillStore(s);
  ASSERT_TRUE(s.Update().written);
  // The birthday comes from the UM fields "2022" at byte 39 and "0401" at byte 43, shown as
  // 2022/04/01.
  EXPECT_EQ(s.Query("SELECT course || '|' || race || '|' || distance || '|' || horse || '|' ||"
                    " jockey || '|' || odds || '|' || place || '|' || birthday FROM runners"
                    " WHERE race_key = '202612120511' AND horse_number = 1"),
            "東京|11|2400|テストホース|騎手一|12.3|1|2022/04/01");
  EXPECT_EQ(s.Count("runners"), 3);
}

TEST(DbUpdate, ASecondRunLoadsOnlyWhatChangedAndDropsWhatIsGone) {
  DbStore s;
  FillStore(s);
  ASSERT_TRUE(s.Update().written);
  DatabaseUpdateResult again = s.Update();
  // With no file changed, all eight files count as unchanged and nothing is loaded.
  EXPECT_EQ(again.loaded, 0);
  EXPECT_EQ(again.unchanged, 8);
  EXPECT_EQ(again.removed, 0);

  // One runner's odds change (a longer file time), one race file is deleted.
  Runner changed;
  changed.odds = "0250";
  s.Se(changed);
  const fs::path seFile = DbStore::Day(s.settings.DirDen, "20261212") / "SE20261212051101.txt";
  // Changes are detected by file time, so the rewritten file's time is pushed 5 seconds forward.
  fs::last_write_time(seFile, fs::last_write_time(seFile) + std::chrono::seconds(5));
  fs::remove(DbStore::Day(s.settings.DirDen, "20261212") / "RA202612120512.txt");

  again = s.Update();
  ASSERT_TRUE(again.written) << again.error;
  EXPECT_EQ(again.loaded, 1);
  EXPECT_EQ(again.removed, 1);
  // Of the eight files, one loads again, one is removed and the remaining six are unchanged.
  EXPECT_EQ(again.unchanged, 6);
  EXPECT_EQ(s.Query("SELECT Odds FROM SE WHERE race_key = '202612120511' AND UmaNo = 1"), "25.0");
  EXPECT_EQ(s.Count("SE"), 3);
  EXPECT_EQ(s.Count("RA"), 1);
  EXPECT_EQ(s.Count("store_files"), 7);
}

TEST(DbUpdate, ARaceDataFileWinsOverItsRealTimeCopyAndTheCopyReturnsWhenItIsGone) {
  DbStore s;
  s.Se({});
  Runner early;
  early.odds = "0999";
  // The same runner key is written again into the real-time folder with odds 99.9.
  s.Se(early, s.settings.DirOdz);
  ASSERT_TRUE(s.Update().written);
  const std::string odds = "SELECT Odds FROM SE WHERE race_key = '202612120511'";
  EXPECT_EQ(s.Count("SE"), 1);
  EXPECT_EQ(s.Query(odds), "12.3");
  fs::remove(DbStore::Day(s.settings.DirDen, "20261212") / "SE20261212051101.txt");
  const DatabaseUpdateResult r = s.Update();
  EXPECT_EQ(r.removed, 1);
  // Once the race-data file is removed, that row is dropped and the real-time copy supplies the
  // odds.
  EXPECT_EQ(s.Query(odds), "99.9");
}

TEST(DbUpdate, DamagedFilesAreSkippedCountedAndNamed) {
  DbStore s;
  FillStore(s);
  const fs::path day = DbStore::Day(s.settings.DirDen, "20261212");
  // Short, not Shift_JIS, and an RA record in a file named for SE.
  DbStore::Write(day / "RA202612120501.txt", "RA7");
  std::string bad = testing::KeyedRecord("RA", 1272, "20261212", "05", "02").Bytes();
  // 0x81 is a Shift_JIS lead byte, and a following space is no valid trail byte.
  bad[40] = '\x81';
  bad[41] = '\x20';
  DbStore::Write(day / "RA202612120502.txt", bad);
  DbStore::Write(day / "SE20261212050303.txt",
                 testing::KeyedRecord("RA", 1272, "20261212", "05", "03").Bytes());
  const DatabaseUpdateResult r = s.Update();
  ASSERT_TRUE(r.written);
  // The three damaged files are skipped and counted, while the eight good ones still load and the
  // exit code stays 0.
  EXPECT_EQ(r.damaged, 3);
  EXPECT_EQ(r.loaded, 8);
  EXPECT_EQ(r.ExitCode(), 0);
  int named = 0;
  for (const std::string& m : s.messages)
    if (m.find("RA202612120501.txt") != std::string::npos ||
        m.find("RA202612120502.txt") != std::string::npos ||
        m.find("SE20261212050303.txt") != std::string::npos)
      ++named;
  EXPECT_EQ(named, 3);
  EXPECT_EQ(s.Count("RA"), 2);

  DbStore broken;
  DbStore::Write(DbStore::Day(broken.settings.DirDen, "20261212") / "RA202612120501.txt", "RA");
  // A store whose only file is damaged ends with exit code 1.
  EXPECT_EQ(broken.Update().ExitCode(), 1);
}

TEST(DbUpdate, AMissingStoreFolderIsSkippedWithALine) {
  DbStore s;
  s.Se({});
  const DatabaseUpdateResult r = s.Update();
  ASSERT_TRUE(r.written);
  EXPECT_EQ(r.ExitCode(), 0);
  int skipped = 0;
  for (const std::string& m : s.messages)
    if (m.find("フォルダがない") != std::string::npos) ++skipped;
  // Only the race-data folder exists, so each of the other three folders gives one line.
  EXPECT_EQ(skipped, 3);  // master, staff and real-time folders were never made
}

// Reads every row of the database as text, to compare a database before and after.
std::string Dump(const fs::path& database) {
  // Writes columns 0, 1 and 3 of every row, sorted by the first two columns, so any change in them
  // shows up as a different string.
  SqlDatabase db(database);
  std::string out;
  for (const char* table : {"RA", "SE", "O1", "O1_Uma", "store_files"}) {
    SqlStatement s = db.Prepare("SELECT * FROM " + QuoteName(table) + " ORDER BY 1, 2");
    while (s.Step()) out += s.ColumnText(0) + "," + s.ColumnText(1) + "," + s.ColumnText(3) + ";";
  }
  return out;
}

TEST(DbUpdate, ARunThatFailsAtAnyFileLeavesThePreviousDatabase) {
  DbStore s;
  FillStore(s);
  ASSERT_TRUE(s.Update().written);
  const std::string before = Dump(s.database);
  Runner changed;
  changed.odds = "0777";
  s.Se(changed);
  fs::remove(DbStore::Day(s.settings.DirDen, "20261212") / "RA202612120512.txt");
  const fs::path seFile = DbStore::Day(s.settings.DirDen, "20261212") / "SE20261212051101.txt";
  fs::last_write_time(seFile, fs::last_write_time(seFile) + std::chrono::seconds(5));
  // Steps: one write per file loaded, then the commit.
  for (int failAt : {1, 2}) {
    int step = 0;
    // Counts each file step of the run and fails only the chosen one with io_error.
    SetFileFaultForTesting([&](const fs::path&, FileStep) {
      return ++step == failAt ? std::make_error_code(std::errc::io_error) : std::error_code();
    });
    const DatabaseUpdateResult r = s.Update();
    // The hook is cleared right after the run so that the checks and the next run see real file
    // steps.
    SetFileFaultForTesting(nullptr);
    EXPECT_FALSE(r.written) << "fail at " << failAt;
    EXPECT_EQ(r.ExitCode(), 1);
    EXPECT_EQ(Dump(s.database), before) << "fail at " << failAt;
  }
  // With no fault, the same pending change is loaded in full.
  ASSERT_TRUE(s.Update().written);
  EXPECT_EQ(s.Query("SELECT Odds FROM SE WHERE race_key = '202612120511' AND UmaNo = 1"), "77.7");
}

TEST(DbUpdate, AFirstRunBuildsAsideAndLeavesNoHalfDatabase) {
  DbStore s;
  FillStore(s);
  fs::path building = s.database;
  building += ".building";
  // What a first run killed half way left behind is not taken for a database.
  fs::create_directories(s.database.parent_path());
  // A stale .building file stands in for a first run killed half way, and must not be taken for a
  // database.
  std::ofstream(building) << "half a database";
  // A first run that fails leaves neither the database nor its half.
  SetFileFaultForTesting([&](const fs::path&, FileStep step) {
    // Failing only the commit leaves neither the database nor the build file behind.
    return step == FileStep::Commit ? std::make_error_code(std::errc::io_error) : std::error_code();
  });
  const DatabaseUpdateResult failed = s.Update();
  SetFileFaultForTesting(nullptr);
  EXPECT_FALSE(failed.written);
  EXPECT_FALSE(fs::exists(s.database));
  EXPECT_FALSE(fs::exists(building));

  ASSERT_TRUE(s.Update().written);
  EXPECT_FALSE(fs::exists(building));
  EXPECT_EQ(s.Query("SELECT count(*) FROM SE"), "3");
  // Readers may read while later runs write.
  EXPECT_EQ(s.Query("PRAGMA journal_mode"), "wal");
}

TEST(DbUpdate, ADatabaseAnotherProgramIsWritingIsLeftAloneWithAMessage) {
  DbStore s;
  FillStore(s);
  ASSERT_TRUE(s.Update().written);
  const std::string before = Dump(s.database);
  s.Se({.uma = "03", .ketto = "2022100003"});
  SqlDatabase other(s.database);
  // Another connection holds a write transaction, so the update must refuse, report the database
  // as being written, and leave its rows unchanged.
  other.Exec("BEGIN IMMEDIATE");
  const DatabaseUpdateResult r = s.Update();
  other.Exec("ROLLBACK");
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.ExitCode(), 1);
  EXPECT_NE(r.error.find("書き込み中"), std::string::npos) << r.error;
  EXPECT_EQ(Dump(s.database), before);
}

TEST(DbUpdate, EveryRecordTypeGetsItsTables) {
  DbStore s;
  // Even an empty store yields every record type's table, the child and series tables, the code
  // tables and the runners view.
  ASSERT_TRUE(s.Update().written);
  for (const char* table : {"RA", "SE", "HR", "H1", "H6", "O1", "O2", "O3", "O4", "O5", "O6",
                            "O6_items", "O6_series", "UM", "KS", "CH", "RC", "TK", "TK_UmaNo",
                            "DM", "WH", "JC", "YS", "HS", "HY", "AV", "TC", "CC", "WE", "BR",
                            "BN", "CK", "code_course", "code_track", "runners"})
    EXPECT_EQ(s.Query("SELECT count(*) FROM sqlite_master WHERE name = '" + std::string(table) + "'"),
              "1")
        << table;
}

}  // namespace
}  // namespace corvane
