// The sample week in a store, and questions about saved workbooks answered by openpyxl, for
// the end-to-end tests of the sheet writers: the sample archive of a racing week, the
// downloads that fill the store with its races, results, odds, weights, forecasts, vote
// counts and jockey changes, and two races rewound to before their results.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sheets/support/openpyxl_probe.h"
#include "tests/sheets/support/sample_downloads.h"
#include "tests/sheets/support/sheet_store.h"
#include "tests/xlsx/workbook_test_support.h"
#include "tools/sample_archive.h"
#include "tools/sample_calendar.h"
#include "tools/sample_records.h"
#include "tools/sample_world.h"

namespace corvane::testing {

namespace fs = std::filesystem;

inline constexpr const char* kToday = "20240525";  // a Saturday: the sample week is this weekend

// One store for the suite: the archive, the downloads and the rewound races take a while.
struct SampleStore {
  SampleStore() : records(world) {}

  // Fills the store; false (after reporting) when a download failed.
  bool Fill() {
    archive = store.folder.path() / "archive";
    // The race-day buttons: this week's races with results and masters, then the real-time
    // results, odds, weights and news, then the data-mining forecasts.
    const std::optional<SampleSummary> summary =
        DownloadSample(store, SampleOptions{archive, kToday, std::nullopt}, {3, 5, 4});
    if (!summary) return false;
    saturday = summary->saturday;
    sunday = SampleDate(SampleDay(saturday) + 1);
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

// The suites over one SampleStore.
template <class Suite>
using SampleStoreSuite = SharedStoreSuite<Suite, SampleStore>;

}  // namespace corvane::testing
