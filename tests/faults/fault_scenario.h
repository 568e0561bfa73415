// The download and the export every fault test interrupts: an earlier download of a race day
// (the old store), a later one on top of it (the new store), and the race workbook of that
// day exported before and after. A scenario runs them in-process and counts the file steps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquire/download_commands.h"
#include "core/recording_window.h"
#include "jvlink/archive_jv_link.h"
#include "shell/export_commands.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "tests/faults/fault_fixture.h"

namespace corvane::testing {

inline constexpr const char* kDay = "20240526";

// Counts every file step, and fails every step from number `failFrom` on with `error` (a
// full disk stays full); 0 fails nothing.
class CountingFault {
 public:
  explicit CountingFault(long failFrom = 0, std::errc error = std::errc::no_space_on_device)
      : failFrom_(failFrom), error_(error) {
    SetFileFaultForTesting([this](const fs::path&, FileStep) {
      ++steps_;
      return failFrom_ > 0 && steps_ >= failFrom_ ? std::make_error_code(error_) : std::error_code();
    });
  }
  CountingFault(const CountingFault&) = delete;
  CountingFault& operator=(const CountingFault&) = delete;
  ~CountingFault() { SetFileFaultForTesting(nullptr); }
  long Steps() const { return steps_; }

 private:
  long failFrom_;
  std::errc error_;
  long steps_ = 0;
};

class DayScenario {
 public:
  DayScenario() {
    oldArchive = box.Root() / "archive-old";
    newArchive = box.Root() / "archive-new";
    WriteDayArchive(oldArchive, false);
    WriteDayArchive(newArchive, true);
  }

  fs::path Store() const { return box.Root() / "store"; }
  fs::path Workbooks() const { return fs::path(box.settings.DirXls); }

  // Buttons 3 (this week's races with horse data) and 5 (real-time results, odds, weights)
  // from `archive`, each with its own window; true when both succeeded.
  bool Download(const fs::path& archive, std::vector<RecordingWindow>& windows) {
    ArchiveJvLink link(archive);
    WeekRaceList week;
    windows.assign(2, RecordingWindow());
    bool ok = RunDownloadCommand(3, link, box.settings, windows[0], week, "SID", kDay);
    ok = RunDownloadCommand(5, link, box.settings, windows[1], week, "SID", kDay) && ok;
    return ok;
  }
  bool Download(const fs::path& archive) {
    std::vector<RecordingWindow> windows;
    return Download(archive, windows);
  }

  // The race workbook of the day: every race, or only those of `keys`.
  ExportResult Export(RecordingWindow& window, const std::vector<std::string>& keys = {}) {
    RaceLists lists(box.settings);
    EXPECT_TRUE(FillListsForDate(lists, ListKind::Meeting, kDay));
    window.rows = lists.Races();
    EXPECT_FALSE(window.rows.empty()) << "no race of " << kDay << " in the list";
    if (!keys.empty()) {
      EXPECT_FALSE(TickChosenRaces(window.rows, keys));
    }
    const ExportWriterEntry* entry = FindExportWriter("race");
    EXPECT_NE(entry, nullptr);
    if (entry == nullptr) return {};
    return RunExport(*entry, window, box.settings, "2024", 100, nullptr);
  }

  Sandbox box;
  fs::path oldArchive, newArchive;
};

}  // namespace corvane::testing
