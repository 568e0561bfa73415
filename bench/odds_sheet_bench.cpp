// Exporting the odds sheets of a full meeting day (three courses, 36 races of 18 runners,
// every bet type ticked: about 13,000 cells a race) from a store of confirmed odds, against
// an engine-only baseline in the same run: the same cell values (taken from the exported
// workbooks), the sheet layout and the odds table's formats written into new workbooks and
// saved, without reading the store.
//
//   odds_sheet_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "acquire/store_paths.h"
#include "core/recording_window.h"
#include "records/odds_common.h"
#include "records/popularity_sort.h"
#include "sheets/model/excel_app.h"
#include "sheets/odds/odds_sheet.h"
#include "sheets/odds/odds_sheet_layout.h"
#include "tools/record_builder.h"
#include "xlsx/error.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Races per course; with the three courses of kCourses the day has 36 races, the count the
// per_race counter is based on.
constexpr int kRaces = 12;
constexpr int kRunners = 18;
constexpr const char* kDate = "20240526";
// The code goes into each race key and so into the record file names; the name goes into the race
// list row and the workbook file name.
struct Course {
  const char* code;
  const char* name;
};
constexpr Course kCourses[] = {{"05", "東京"}, {"08", "京都"}, {"03", "福島"}};

// Zero-pads to two digits, so 7 gives "07" and 12 gives "12"; the key slicing in Head relies on
// the race part being exactly two characters.
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Fills the header fields shared by every odds record by slicing the 12-character key: 0-3 year,
// 4-5 month, 6-7 day, 8-9 course, 10-11 race. Course "05" with race 3 gives BabaNo "05" and Race
// "03".
RecordBuilder Head(std::string_view type, const std::string& key) {
  RecordBuilder b(type);
  b.Set("DataKubun", "4").Set("MakeDate", kDate).Set("Year", key.substr(0, 4)).Set("Month", key.substr(4, 2));
  b.Set("Day", key.substr(6, 2)).Set("BabaNo", key.substr(8, 2)).Set("Kaiji", "03").Set("Nichi", "08");
  b.Set("Race", key.substr(10, 2)).Set("HappyoTime", "00000000").Set("Tosu", kRunners).Set("SyussoTosu", kRunners);
  return b;
}

// Every cell of a type filled with odds derived from its cell number.
std::string Record(int type, const std::string& key) {
  static constexpr const char* kTypes[] = {"O1", "O2", "O3", "O4", "O5", "O6"};
  // Odds cells filled per type, indexed like kTypes: 6,360 cells in all, 6,513 with the second
  // wide array.
  static constexpr int kCells[] = {36, 153, 153, 306, 816, 4896};
  RecordBuilder b = Head(kTypes[type - 1], key);
  // Type 1 also fills one entry per runner; runner 3 gets Tan 36, FukL 14, FukH 20 and popularity
  // 3, so odds and popularity rise with the runner number.
  if (type == 1) {
    for (int i = 1; i <= kRunners; ++i) {
      b.Set("Uma", i, i).Set("Tan", i, 15 + 7 * i).Set("TanNinki", i, i);
      b.Set("FukUma", i, i).Set("FukL", i, 11 + i).Set("FukH", i, 14 + 2 * i).Set("FukNinki", i, i);
    }
    // The 36 zOdds cells run from 39 at k = 1 to 354 at k = 36.
    for (int k = 1; k <= kCells[0]; ++k) b.Set("zOdds", k, 30 + 9 * k);
    b.Set("HyoTan", 1234567).Set("HyoFuk", 2345678).Set("HyoWak", 345678);
    return b.Bytes();
  }
  const bool wide = type == 3;
  // The field reference is taken once and reused by Put for every cell; type 3 puts its low values
  // into zWideL instead of zOdds.
  const auto low = b.Ref(wide ? "zWideL" : "zOdds");
  // Values grow by 3 per cell: 23 at k = 1, and 14,708 at the last of type 6's 4,896 cells.
  for (int k = 1; k <= kCells[type - 1]; ++k) b.Put(low, k, 20 + 3LL * k);
  if (wide) {
    const auto high = b.Ref("zWideH");
    // High is 40 + 5k against a low of 20 + 3k, so each wide cell's high stays above its low (45
    // against 23 at k = 1).
    for (int k = 1; k <= kCells[type - 1]; ++k) b.Put(high, k, 40 + 5LL * k);
  }
  b.Set("HyoUma", 9876543);
  return b.Bytes();
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct MeetingStore {
  MeetingStore() {
    // The random suffix keeps two runs on one machine from sharing, or removing, each other's
    // store.
    root = fs::temp_directory_path() / ("corvane_odds_sheet_bench_" + std::to_string(std::random_device{}()));
    const std::string text = xlsx::PathText(root) + "/";
    settings.DirDen = text + "RACE/";
    settings.DirOdz = text + "ODDS/";
    settings.DirXls = text + "XLS/";
    settings.ProgramDir = root;
    settings.ExcelSiki = {1, 1, 1, 1, 1};
    // The odds records are written under the race folder DirDen, not under DirOdz.
    const fs::path den = FolderPath(settings.DirDen);
    static constexpr const char* kPrefixes[] = {"ZO", "UO", "WO", "SO", "YO", "QO"};
    for (const Course& course : kCourses)
      for (int race = 1; race <= kRaces; ++race) {
        const std::string key = std::string(kDate) + course.code + Two(race);
        // Six files per race, one per type with its prefix from kPrefixes: 216 files for the day.
        for (int type = 1; type <= 6; ++type) Write(OddsFilePath(den, OddsKey(kPrefixes[type - 1], key), ".txt"), Record(type, key));
      }
  }
  ~MeetingStore() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // One ticked row per race, in course order; column 4 carries the runner count and column 8 the
  // key the record files were written under.
  std::vector<RaceRow> Rows() const {
    std::vector<RaceRow> rows;
    for (const Course& course : kCourses)
      for (int race = 1; race <= kRaces; ++race) {
        RaceRow row;
        const std::string key = std::string(kDate) + course.code + Two(race);
        row.columns = {course.name, Two(race), "", "", std::to_string(kRunners), "", "", kDate, key, ""};
        row.ticked = true;
        rows.push_back(row);
      }
    return rows;
  }
  // ExportOnce deletes this workbook and Capture opens it. Building the path from a u8string makes
  // the name's bytes read as UTF-8 on every platform.
  fs::path Book(const Course& course) const {
    const std::string name = std::string(kDate) + course.name + ".xlsx";
    return fs::path(settings.DirXls) / "2024" / fs::path(std::u8string(name.begin(), name.end()));
  }

  fs::path root;
  Settings settings;
};

MeetingStore& Store() {
  // The store is built on first use by either benchmark, shared by both, and removed at program
  // exit.
  static MeetingStore store;
  return store;
}

bool ExportOnce(MeetingStore& store) {
  // Each round first deletes the previous round's workbooks, so the export writes all three anew.
  for (const Course& course : kCourses) {
    std::error_code ignored;
    fs::remove(store.Book(course), ignored);
  }
  RecordingWindow window;
  window.rows = store.Rows();
  const ExportResult result = WriteOddsSheets(ExportRequest{window, store.settings, ""}, 0, 0);
  // Success needs the ok flag and one saved workbook per course, three in all.
  return result.ok && result.saved.size() == std::size(kCourses);
}

void BM_ExportOddsMeetingDay(benchmark::State& state) {
  MeetingStore& store = Store();
  for (auto _ : state) {
    if (!ExportOnce(store)) {
      state.SkipWithError("the export failed");
      return;
    }
  }
  // kIsIterationInvariantRate multiplies the 36 races by the iterations and divides by elapsed
  // time; kInvert turns that into time per race, so 720 ms per day shows as 0.02 s per race.
  state.counters["per_race"] = benchmark::Counter(
      static_cast<double>(kRaces * std::size(kCourses)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExportOddsMeetingDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the export wrote, by course and race: every value cell.
struct Value {
  int row, column;
  std::string text;
};
using Written = std::vector<std::vector<std::vector<Value>>>;

// Runs one export, reopens each course's workbook and keeps every number and shared-string cell of
// sheets 1 to 12 as text. Any failure returns an empty result, which BM_EngineOnlySameCells
// detects by its size.
Written Capture(MeetingStore& store) {
  Written written;
  if (!ExportOnce(store)) return written;
  for (const Course& course : kCourses) {
    ExcelApplication app;
    Workbook* book = app.Workbooks().Open(store.Book(course));
    if (book == nullptr) return {};
    std::vector<std::vector<Value>> races;
    for (int race = 1; race <= kRaces; ++race) {
      std::vector<Value> values;
      xlsx::Sheet& sheet = book->Worksheets(race).Data();
      for (const xlsx::Row& row : sheet.rows())
        for (const xlsx::Cell& cell : row.cells) {
          const xlsx::CellValue value = sheet.ValueAt(row.index, cell.column);
          // Numbers become text through ShortNumberText, so the baseline writes every value back
          // with the same SetValue call; cells of other types are not kept.
          if (value.type == xlsx::CellType::Number) values.push_back({row.index, cell.column, ShortNumberText(value.number)});
          else if (value.type == xlsx::CellType::SharedString) values.push_back({row.index, cell.column, std::string(value.text)});
        }
      races.push_back(std::move(values));
    }
    written.push_back(std::move(races));
  }
  return written;
}

void BM_EngineOnlySameCells(benchmark::State& state) {
  MeetingStore& store = Store();
  // Captured once, by a full export of its own, on this benchmark's first run; the timed loop
  // never reads the store.
  static const Written written = Capture(store);
  if (written.size() != std::size(kCourses)) {
    state.SkipWithError("the export to copy failed");
    return;
  }
  std::size_t cells = 0;
  for (auto _ : state) {
    for (std::size_t c = 0; c < written.size(); ++c) {
      ExcelApplication app;
      Workbook& book = app.Workbooks().Add();
      while (book.Worksheets().Count() < 13) book.Worksheets().Add();
      for (int race = 1; race <= kRaces; ++race) {
        Worksheet& sheet = book.Worksheets(race);
        // Layout first, then the captured values, then the table formats for 18 runners.
        LayOutOddsSheet(sheet);
        for (const Value& v : written[c][static_cast<std::size_t>(race - 1)]) sheet.Cells(v.row, v.column).SetValue(v.text);
        FormatOddsTable(sheet, kRunners);
        // Summed over all iterations and divided by the iteration count below, giving cells per
        // day.
        cells += written[c][static_cast<std::size_t>(race - 1)].size();
      }
      // Each course saves to its own baseline file in the store root, overwritten every iteration.
      if (!book.SaveAs(store.root / ("baseline" + std::to_string(c) + ".xlsx"))) {
        state.SkipWithError("the baseline could not be saved");
        return;
      }
    }
  }
  state.counters["cells_per_day"] = benchmark::Counter(static_cast<double>(cells) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EngineOnlySameCells)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
