// `corvane db` as a program: what an outside reader (Python's sqlite3) sees, and a run killed
// by the system at any of its steps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "shell/settings_file.h"
#include "tests/db/db_fixture.h"
#include "tests/support/child_run.h"


namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::DbStore;
using testing::Runner;

#ifndef _WIN32
// What one child run of the program left: exitCode stays -1 unless an exit code is returned,
// killed marks a run the system ended, and out and err hold the captured streams.
struct Outcome {
  int exitCode = -1;
  bool killed = false;
  std::string out, err;
};

class DbProgram : public ::testing::Test {
 protected:
  // The child program finds the store only through this settings file, so the five folder keys are
  // pointed at the store's folders. The store is then filled with one race, two runners, one horse
  // and confirmed win odds.
  void SetUp() override {
    settingsFile = store.root / "Corvane2.ini";
    ASSERT_TRUE(EnsureSettingsFile(settingsFile));
    for (int i = 0; i < 5; ++i)
      ASSERT_TRUE(WriteIniValue(settingsFile, "Dir Directory", kFolderKeys[i],
                                FolderField(store.settings, i)));
    store.Ra({"20261212", "05", "11"});
    store.Se({});
    store.Se({.uma = "02", .ketto = "2022100002", .odds = "0056", .place = "02"});
    store.Um("2022100001");
    store.O1("20261212", "05", "11", "0034");
  }

  // The child's stdout and stderr go to fixed files under the store root and are read back after
  // it ends. Each run overwrites the output of the run before.
  Outcome Run(std::vector<std::string> args) {
    const fs::path outFile = store.root / "stdout.txt", errFile = store.root / "stderr.txt";
    const testing::ChildOutcome child = testing::RunChild(std::move(args), outFile, errFile);
    Outcome o;
    o.killed = child.killed;
    o.exitCode = child.exitCode;
    o.out = testing::ReadBytes(outFile);
    o.err = testing::ReadBytes(errFile);
    return o;
  }

  std::vector<std::string> DbArgs() {
    return {"db", "--settings", settingsFile.string(), "--out", store.database.string()};
  }

  DbStore store;
  fs::path settingsFile;
};

TEST_F(DbProgram, PythonReadsTheTablesTheProgramWrote) {
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
  std::vector<std::string> args = {(fs::path(CORVANE_BINARY_DIR) / "bin" / "corvane").string()};
  for (const std::string& a : DbArgs()) args.push_back(a);
  const Outcome o = Run(args);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, store.database.string() + "\n");
  // Five files are loaded: one RA, two SE, one UM and one O1.
  EXPECT_NE(o.err.find("5 / 5"), std::string::npos) << o.err;  // files done / total

  const fs::path script = store.root / "read.py";
  DbStore::Write(script,
                 "import sqlite3, sys\n"
                 "con = sqlite3.connect(sys.argv[1])\n"
                 "q = lambda s: con.execute(s).fetchall()\n"
                 "print(q('select count(*) from SE')[0][0], q('select count(*) from RA')[0][0])\n"
                 "print(repr(q(\"select Odds, ChakuKakutei, KisiCode from SE where UmaNo=1\")[0]))\n"
                 "print(repr(q('select horse, jockey, odds from runners order by horse_number')))\n"
                 "print(repr(q('select item, Tan from O1_Uma order by item')))\n");
  const fs::path result = store.root / "python.txt";
  // The paths are single-quoted so the shell passes them whole.
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" +
                              store.database.string() + "' > '" + result.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Python must see two SE rows and one RA row. It must also read odds "0123" as 12.3 and the O1
  // win strings "0034" and "0056" as 3.4 and 5.6.
  EXPECT_EQ(testing::ReadBytes(result),
            "2 1\n"
            "(12.3, 1, '01234')\n"
            "[('テストホース', '騎手一', 12.3), ('テストホース', '騎手一', 5.6)]\n"
            "[(1, 3.4), (2, 5.6)]\n");
}

#ifdef CORVANE_HAS_FAULT_RUNNER
// Joins the sorted SE keys with their odds, the RA keys, and the store files with their sizes into
// one string, so two databases compare equal only when all three lists match.
std::string Contents(const fs::path& database) {
  SqlDatabase db(database);
  std::string out;
  for (const char* sql : {"SELECT race_key || UmaNo || ':' || Odds FROM SE ORDER BY 1",
                          "SELECT race_key FROM RA ORDER BY 1",
                          "SELECT path || size FROM store_files ORDER BY 1"}) {
    SqlStatement s = db.Prepare(sql);
    while (s.Step()) out += s.ColumnText(0) + ";";
  }
  return out;
}

// A --count run builds the first database. After the store changes, each run killed at step k must
// leave Contents exactly as before, and a later full run must complete.
TEST_F(DbProgram, ARunKilledAtAnyStepLeavesThePreviousDatabaseAndTheNextRunCompletes) {
  const std::string runner = (fs::path(CORVANE_BINARY_DIR) / "bin" / "corvane_fault_runner").string();
  std::vector<std::string> count = {runner, "--count"};
  for (const std::string& a : DbArgs()) count.push_back(a);
  ASSERT_EQ(Run(count).exitCode, 0);
  const std::string before = Contents(store.database);

  // Three runners change or arrive, the race file goes.
  store.Se({.odds = "0999"});
  store.Se({.uma = "03", .ketto = "2022100003"});
  store.Se({.uma = "04", .ketto = "2022100004"});
  const fs::path day = DbStore::Day(store.settings.DirDen, "20261212");
  // The rewritten file keeps its path, so its time is moved forward for the update to treat it as
  // changed.
  fs::last_write_time(day / "SE20261212051101.txt",
                      fs::last_write_time(day / "SE20261212051101.txt") + std::chrono::seconds(5));
  fs::remove(day / "RA202612120511.txt");

  // Three loads and the commit.
  for (int k = 1; k <= 4; ++k) {
    std::vector<std::string> kill = {runner, "--kill-at", std::to_string(k)};
    for (const std::string& a : DbArgs()) kill.push_back(a);
    const Outcome o = Run(kill);
    EXPECT_TRUE(o.killed) << "step " << k << "\n" << o.err;
    EXPECT_EQ(Contents(store.database), before) << "step " << k;
  }
  const Outcome done = Run(count);
  ASSERT_EQ(done.exitCode, 0) << done.err;
  const std::string after = Contents(store.database);
  // 2026121205111:99.9 is race key 202612120511, horse 1 and the new odds "0999" read as 99.9.
  EXPECT_NE(after.find("2026121205111:99.9"), std::string::npos) << after;
  EXPECT_NE(after.find("2026121205114:"), std::string::npos) << after;
  // The deleted RA file must be gone from store_files after the completed run.
  EXPECT_EQ(after.find("RA202612120511.txt"), std::string::npos) << after;
}
#endif
#endif

}  // namespace
}  // namespace corvane
