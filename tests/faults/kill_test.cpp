// A download or an export killed at any point (kill -9, a crash, a power cut without the disk
// lying): the program itself runs in a child process that kills itself at the Nth file step
// of the run, or is killed from outside after a while. Every record file and workbook is then
// absent, as it was, or complete (as a clean run writes it), and the next run completes and
// leaves exactly what a clean run leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "shell/settings_file.h"
#include "tests/faults/fault_scenario.h"
#include "tests/support/child_run.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace corvane {
namespace {

namespace fs = std::filesystem;

using testing::DayScenario;
using testing::Snap;
using testing::Snapshot;

#ifndef _WIN32
struct Outcome {
  bool killed = false;
  int exitCode = -1;
  std::string log;
};

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = day.box.Root() / "program";
    fs::create_directories(program);
    fs::copy_file(fs::path(CORVANE_BINARY_DIR) / "bin" / "corvane_fault_runner", program / "corvane_fault_runner");
    testing::WriteBytes(program / "jvlink.ini", "[JVLink]\r\nSavePath=" + day.newArchive.string() + "\r\n");
    settingsFile = day.box.Root() / "Corvane2.ini";
    ASSERT_TRUE(EnsureSettingsFile(settingsFile));
    for (int i = 0; i < 5; ++i)
      ASSERT_TRUE(WriteIniValue(settingsFile, "Dir Directory", kFolderKeys[i], FolderField(day.box.settings, i)));
  }

  // Runs the fault runner with `mode` (--count, or --kill-at N) and the verb's arguments;
  // with `killAfter`, the parent kills it after that long.
  Outcome Run(const std::vector<std::string>& mode, const std::vector<std::string>& verb,
              std::chrono::microseconds killAfter = std::chrono::microseconds(-1)) {
    const fs::path logFile = day.box.Root() / "runner.log";
    std::vector<std::string> args = {(program / "corvane_fault_runner").string()};
    args.insert(args.end(), mode.begin(), mode.end());
    args.insert(args.end(), verb.begin(), verb.end());
    args.push_back("--settings");
    args.push_back(settingsFile.string());
    const testing::ChildOutcome child = testing::RunChild(args, logFile, logFile, killAfter);
    Outcome out;
    out.killed = child.killed;
    out.exitCode = child.exitCode;
    out.log = testing::ReadBytes(logFile);
    return out;
  }

  long CountSteps(const std::vector<std::string>& verb) {
    const Outcome o = Run({"--count"}, verb);
    EXPECT_EQ(o.exitCode, 0) << o.log;
    const std::size_t at = o.log.rfind("write steps: ");
    return at == std::string::npos ? 0 : std::stol(o.log.substr(at + 13));
  }

  // Kills `verb` at steps spread over its run and after a few delays; each time the files
  // under `root` must be as in `before` or as in `after`, and a clean rerun must give `after`.
  void KillEverywhere(const fs::path& root, const std::vector<std::string>& verb, const Snapshot& before,
                      const Snapshot& after, long steps) {
    std::vector<long> points;
    const long stride = std::max(1L, steps / 24);
    for (long k = 1; k <= steps; k += stride) points.push_back(k);
    points.push_back(steps);
    auto check = [&](const std::string& at, const Outcome& o) {
      const Snapshot now = Snap(root);
      EXPECT_EQ(testing::TornFiles(before, after, now), "") << at << "\n" << o.log;
      const Outcome rerun = Run({"--count"}, verb);
      EXPECT_EQ(rerun.exitCode, 0) << at << "\n" << rerun.log;
      EXPECT_EQ(testing::Differences(after, Snap(root)), "") << at;
      // Nor does the killed run's litter outlive the next run.
      EXPECT_EQ(testing::TemporaryLeftovers(root), std::vector<std::string>{}) << at;
    };
    for (long k : points) {
      testing::Restore(root, before);
      const Outcome o = Run({"--kill-at", std::to_string(k)}, verb);
      EXPECT_TRUE(o.killed) << "step " << k << " of " << steps << "\n" << o.log;
      check("killed at step " + std::to_string(k) + " of " + std::to_string(steps), o);
      if (HasFailure()) return;
    }
    for (int ms : {1, 3, 10, 30, 100}) {
      testing::Restore(root, before);
      const Outcome o = Run({"--count"}, verb, std::chrono::milliseconds(ms));
      check("killed after " + std::to_string(ms) + " ms", o);
      if (HasFailure()) return;
    }
  }

  DayScenario day;
  fs::path program, settingsFile;
};

TEST_F(KillTest, ADownloadKilledAtAnyPointLeavesOldOrCompleteFilesAndTheNextRunCompletes) {
  ASSERT_TRUE(day.Download(day.oldArchive));
  const Snapshot before = Snap(day.Store());
  const std::vector<std::string> races = {"download", "3", "--today", testing::kDay};
  const std::vector<std::string> realtime = {"download", "5", "--today", testing::kDay};
  const long raceSteps = CountSteps(races);
  const Snapshot middle = Snap(day.Store());
  const long realtimeSteps = CountSteps(realtime);
  const Snapshot after = Snap(day.Store());
  ASSERT_GT(raceSteps, 10);
  ASSERT_GT(realtimeSteps, 10);
  ASSERT_NE(before, middle);
  ASSERT_NE(middle, after);

  KillEverywhere(day.Store(), races, before, middle, raceSteps);
  KillEverywhere(day.Store(), realtime, middle, after, realtimeSteps);
}

TEST_F(KillTest, AnExportKilledAtAnyPointLeavesTheOldOrTheNewWorkbook) {
  ASSERT_TRUE(day.Download(day.newArchive));
  const std::vector<std::string> one = {"export", "race", "--date", testing::kDay, "--races", "202405260501"};
  const std::vector<std::string> all = {"export", "race", "--date", testing::kDay};
  ASSERT_GT(CountSteps(one), 0);
  const Snapshot before = Snap(day.Workbooks());
  const long steps = CountSteps(all);
  const Snapshot after = Snap(day.Workbooks());
  ASSERT_EQ(before.size(), 1u);
  ASSERT_NE(before, after);
  KillEverywhere(day.Workbooks(), all, before, after, steps);
}
#endif

}  // namespace
}  // namespace corvane
