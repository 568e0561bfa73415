// The sample week in a store, and questions about saved workbooks answered by openpyxl, for
// the end-to-end tests of the sheet writers: the sample archive of a racing week, the
// downloads that fill the store with its races, results, odds, weights, forecasts, vote
// counts and jockey changes, and two races rewound to before their results.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "acquire/download_commands.h"
#include "jvlink/archive_jv_link.h"
#include "shell/settings_file.h"
#include "tests/sheets/support/openpyxl_probe.h"
#include "tests/sheets/support/sheet_store.h"
#include "tests/xlsx/workbook_test_support.h"
#include "tools/sample_archive.h"
#include "tools/sample_calendar.h"
#include "tools/sample_records.h"
#include "tools/sample_world.h"

namespace corvane::testing {

namespace fs = std::filesystem;

inline constexpr const char* kToday = "20240525";  // a Saturday: the sample week is this weekend

// Answers questions about cells of saved workbooks: one request a line ("file<TAB>sheet<TAB>
// cell" or "file<TAB>sheets"), one answer a line: the value, the fill and font colour
// indexes, and the four border styles.
// One store for the suite: the archive, the downloads and the rewound races take a while.
struct SampleStore {
  SampleStore() : records(world) {}

  // Fills the store; false (after reporting) when a download failed.
  bool Fill() {
    archive = store.folder.path() / "archive";
    const SampleSummary summary = WriteSampleArchive(SampleOptions{archive, kToday, std::nullopt});
    saturday = summary.saturday;
    sunday = SampleDate(SampleDay(saturday) + 1);

    // The race-day buttons: this week's races with results and masters, then the real-time
    // results, odds, weights and news, then the data-mining forecasts.
    ArchiveJvLink link(archive);
    WeekRaceList week;
    for (int button : {3, 5, 4}) {
      if (!RunDownloadCommand(button, link, store.settings, store.window, week, kSoftwareId, kToday)) {
        ADD_FAILURE() << "download " << button;
        return false;
      }
    }
    // Two races as they stood before their results: the one with a scratched horse and the
    // one with a jockey change.
    for (const SampleWorld::Event& event : {world.scratch, world.jockeyChange}) {
      const SampleRace& race = world.races[static_cast<std::size_t>(event.race)];
      const std::string made = SampleDate(SampleDay(race.date) - 1);
      store.Save(records.RA(race, '2', made));
      for (const SampleRunner& x : race.runners) {
        const std::string entry = records.SE(race, x, '2', made);
        RaceSheetStore::Write(StoredRecordPath(entry, store.folders).file, entry);
      }
    }
    return true;
  }

  RaceSheetStore store;
  SampleWorld world = BuildSampleWorld(kToday);
  SampleRecords records;
  fs::path archive;
  std::string saturday, sunday;
};

}  // namespace corvane::testing
