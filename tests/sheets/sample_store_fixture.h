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
#include "tests/sheets/race_sheet_fixture.h"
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
inline constexpr const char* kProbe = R"PY(
import sys, datetime, openpyxl
books = {}
def book(path):
    if path not in books:
        books[path] = openpyxl.load_workbook(path)
    return books[path]
def show(v):
    if v is None: return ""
    if isinstance(v, datetime.datetime): return v.date().isoformat()
    if isinstance(v, float) and v == int(v): return str(int(v))
    return str(v)
def colour(c):
    return "" if c is None or c.type != "indexed" else str(c.indexed)
for line in open(sys.argv[1], encoding="utf-8"):
    parts = line.rstrip("\n").split("\t")
    wb = book(parts[0])
    if parts[1] == "sheets":
        print(",".join(wb.sheetnames)); continue
    c = wb[parts[1]][parts[2]]
    fill = colour(c.fill.fgColor) if c.fill.fill_type == "solid" else ""
    font = colour(c.font.color)
    b = c.border
    borders = "/".join(s.style or "-" for s in (b.top, b.bottom, b.left, b.right))
    merged = any(c.coordinate in r for r in wb[parts[1]].merged_cells.ranges)
    wrap = "wrap" if c.alignment.wrap_text else ""
    print("\t".join([show(c.value).replace("\n", "|"), fill, font, borders, c.number_format, wrap, "merged" if merged else ""]))
)PY";

// A cell's value (line feeds shown as "|"), palette fill and font colour as indexed colours,
// top/bottom/left/right border styles, number format, "wrap" and "merged" when they apply.
struct CellProbe {
  std::string value, fill, font, borders, format, wrap, merged;
};

class Probe {
 public:
  // Asks for a cell; the answer is there after Run().
  void Ask(const fs::path& book, const std::string& sheet, const std::string& cell) {
    requests_.push_back(xlsx::PathText(book) + "\t" + sheet + "\t" + cell);
    keys_.push_back(Key(book, sheet, cell));
  }
  void AskSheets(const fs::path& book) {
    requests_.push_back(xlsx::PathText(book) + "\tsheets");
    keys_.push_back(xlsx::PathText(book));
  }
  bool Run(const testing::TempFolder& folder) {
    std::string lines;
    for (const std::string& r : requests_) lines += r + "\n";
    testing::WriteBytes(folder.path() / "requests.txt", lines);
    const auto result = testing::RunPython(folder, kProbe, xlsx::PathText(folder.path() / "requests.txt"));
    EXPECT_EQ(result.status, 0) << result.output;
    std::istringstream out(result.output);
    std::string line;
    for (const std::string& key : keys_) {
      if (!std::getline(out, line)) return false;
      answers_[key] = line;
    }
    return result.status == 0;
  }
  std::string Sheets(const fs::path& book) const { return Answer(xlsx::PathText(book)); }
  CellProbe Cell(const fs::path& book, const std::string& sheet, const std::string& cell) const {
    std::istringstream fields(Answer(Key(book, sheet, cell)));
    CellProbe p;
    std::getline(fields, p.value, '\t');
    std::getline(fields, p.fill, '\t');
    std::getline(fields, p.font, '\t');
    std::getline(fields, p.borders, '\t');
    std::getline(fields, p.format, '\t');
    std::getline(fields, p.wrap, '\t');
    std::getline(fields, p.merged, '\t');
    return p;
  }

 private:
  static std::string Key(const fs::path& book, const std::string& sheet, const std::string& cell) {
    return xlsx::PathText(book) + "|" + sheet + "|" + cell;
  }
  std::string Answer(const std::string& key) const {
    const auto it = answers_.find(key);
    EXPECT_NE(it, answers_.end()) << key;
    return it == answers_.end() ? std::string() : it->second;
  }
  std::vector<std::string> requests_, keys_;
  std::map<std::string, std::string> answers_;
};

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
