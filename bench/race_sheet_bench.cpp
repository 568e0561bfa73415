// Exporting the race sheets of a full meeting day (12 races of 18 runners, each runner with
// five earlier runs and a horse record) from a store, against an engine-only baseline in the
// same run: the same layout calls, the same cell values (taken from the exported workbook)
// and bracket fills written into a new workbook and saved, without reading the store.
//
//   race_sheet_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "acquire/store_paths.h"
#include "core/recording_window.h"
#include "records/odds_common.h"
#include "records/popularity_sort.h"
#include "records/record_file.h"
#include "sheets/model/excel_app.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/race/race_sheet.h"
#include "sheets/race/race_sheet_layout.h"
#include "tests/sheets/support/race_key_record.h"
#include "tools/record_builder.h"
#include "xlsx/error.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr int kRaces = 12;
constexpr int kRunners = 18;
constexpr int kEarlierRuns = 5;
constexpr const char* kDate = "20240526";
constexpr const char* kCourse = "05";
// ExportOnce deletes the workbook at this name and Capture opens it; if the export saved under
// another name, Capture would find nothing and BM_EngineOnlySameCells would skip.
constexpr const char* kBookName = "20240526東京RA.xlsx";

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// A race key is the 8-character date text, the 2-character course and the 2-digit race.
std::string Key(const std::string& date, const std::string& course, int race) { return date + course + Two(race); }
// A ten-character horse number, unique per race and runner: race 3, runner 7 gives "2020030007",
// so the day has 216 different horses.
std::string Ketto(int race, int uma) { return "2020" + Two(race) + "00" + Two(uma); }

using testing::RaceRecord;

// Only the key and kubun vary between races; the eight lap times run from 116 to 123.
RecordBuilder Race(const std::string& key, char kubun) {
  RecordBuilder b = RaceRecord("RA", key, kubun);
  b.SetKanji("Hondai", "ベンチマークステークス").Set("Kyori", 1600).Set("TrackCD", "11").Set("Tosu", kRunners);
  b.Set("HassoTime", "1540").SetAt(635, 3, "016").Set("Sara", "13").Set("Juryo", "3");
  b.Set("Tenki", "1").Set("JotaiSiba", "1").Set("JotaiDirt", "0");
  for (int lap = 1; lap <= 8; ++lap) b.Set("LapTime", lap, 115 + lap);
  return b;
}

// Result fields are set only for kubun '7' and follow from place: place 3 gives Time 1333, Odds
// 41, HaronTimeL3 343 and DataMiningTime 13403.
RecordBuilder Runner(const std::string& key, char kubun, int uma, const std::string& ketto, int place) {
  RecordBuilder b = RaceRecord("SE", key, kubun);
  b.Set("Wak", Wakjun(uma, kRunners)).Set("UmaNo", uma).Set("KettoNo", ketto);
  b.SetKanji("Bamei", "ベンチホース" + std::to_string(uma)).Set("Sex", "1").Set("Age", 4).Set("Keiro", "03");
  b.Set("ChokCode", "01001").SetKanji("Chok", "調教師").Set("Futan", 570).Set("KisiCode", "00666");
  b.SetKanji("Kisi", "騎手").Set("Blinker", "0").Set("Minarai", "0").Set("Batai", 480);
  b.Set("ZogenFugo", "+").Set("ZogenSa", "002");
  if (kubun == '7') {
    b.Set("ChakuNyusen", place).Set("ChakuKakutei", place).Set("Time", 1330 + place).Set("Chakusa", "1  ");
    b.Set("Odds", 20 + 7 * place).Set("Ninki", place).Set("HaronTimeL3", 340 + place).Set("TimeDiff", "+001");
    for (int c = 1; c <= 4; ++c) b.Set("Corner", c, place);
    b.Set("DataMiningTime", 13400 + place).Set("DataMiningRank", place).Set("Kyakusitu", "2");
  }
  return b;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A store holding one meeting day: races 1-6 with their final results, 7-12 before them.
struct MeetingStore {
  MeetingStore() {
    // The random suffix keeps two runs on one machine from sharing, or removing, each other's
    // store.
    root = fs::temp_directory_path() / ("corvane_race_sheet_bench_" + std::to_string(std::random_device{}()));
    const std::string text = xlsx::PathText(root) + "/";
    settings.DirDen = text + "RACE/";
    settings.DirUma = text + "MASTER/";
    settings.DirStf = text + "STAFF/";
    settings.DirOdz = text + "ODDS/";
    settings.DirXls = text + "XLS/";
    settings.ProgramDir = root;
    // Derived once every folder setting is set and before FillRace, because Save resolves every
    // path through it.
    folders = StoreFolders::From(settings);
    for (int race = 1; race <= kRaces; ++race) FillRace(race);
  }
  ~MeetingStore() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // Stored records go to StoredRecordPath and realtime ones to RealtimeRecordPath; each SE record
  // is filed a second time under its horse.
  void Save(const std::string& record, bool realtime = false) {
    const StorePath path = realtime ? RealtimeRecordPath(record, folders) : StoredRecordPath(record, folders);
    Write(path.file, record);
    if (record.compare(0, 2, "SE") == 0) Write(HorseEntryCopyPath(record, folders).file, record);
  }

  void FillRace(int race) {
    const std::string key = Key(kDate, kCourse, race);
    // Races 1 to 6 get kubun '7' and runner results; races 7 to 12 get kubun '2' and none.
    const char kubun = race <= 6 ? '7' : '2';
    Save(Race(key, kubun).Bytes());
    // Odds are stored normally, weights and forecasts through the realtime path; each of the three
    // holds one entry per runner.
    RecordBuilder odds = RaceRecord("O1", key, '4');
    RecordBuilder weights = RaceRecord("WH", key, '1');
    RecordBuilder forecast = RaceRecord("DM", key, '1');
    odds.Set("Tosu", kRunners).Set("SyussoTosu", kRunners);
    for (int uma = 1; uma <= kRunners; ++uma) {
      // Runner 5 gets Tan 55, FukL 16, FukH 20, weight 475 and forecast time 13405.
      odds.Set("Uma", uma, uma).Set("Tan", uma, 20 + 7 * uma).Set("TanNinki", uma, uma);
      odds.Set("FukUma", uma, uma).Set("FukL", uma, 11 + uma).Set("FukH", uma, 15 + uma);
      weights.Set("UmaNo", uma, uma).Set("Batai", uma, 470 + uma).Set("ZogenFugo", uma, "+").Set("ZogenSa", uma, "004");
      forecast.Set("UmaNo", uma, uma).Set("DataMiningTime", uma, 13400 + uma);
    }
    Save(odds.Bytes());
    Save(weights.Bytes(), true);
    Save(forecast.Bytes(), true);

    RecordBuilder record = RaceRecord("RC", key, '1');
    record.SetAt(12, 1, "1").SetAt(13, 4, "2020").SetAt(17, 2, "05").SetAt(19, 2, "05").SetAt(21, 2, kCourse);
    record.Set("Kyori", 1600).Set("TrackCD", "11").Set("RecKubun", "2").Set("Time", "1311").Set("G1_Number", "0000");
    Save(record.Bytes());

    for (int uma = 1; uma <= kRunners; ++uma) {
      const std::string ketto = Ketto(race, uma);
      // A runner's place in the day's race equals its number, so runner 1 wins races 1 to 6.
      Save(Runner(key, kubun, uma, ketto, uma).Bytes());
      // Five earlier runs two weeks apart at three courses, each with its race.
      static constexpr const char* kEarlierDates[kEarlierRuns] = {"20240512", "20240428", "20240414", "20240331", "20240317"};
      for (int run = 1; run <= kEarlierRuns; ++run) {
        const std::string date = kEarlierDates[run - 1];
        // Courses cycle with the run number: runs 1 and 4 at "05", runs 2 and 5 at "09", run 3 at
        // "08".
        const std::string course = run % 3 == 0 ? "08" : run % 3 == 1 ? "05" : "09";
        const std::string pastKey = Key(date, course, race);
        // (uma + run) % 18 + 1 keeps earlier places in 1..18 and shifts them per run: in run 1,
        // runner 17 comes 1st and runner 18 comes 2nd.
        const std::string se = Runner(pastKey, '7', uma, ketto, (uma + run) % kRunners + 1).Bytes();
        // Earlier runs are written only as horse entry copies, not through Save, so they never
        // appear as runners in the race folders.
        Write(HorseEntryCopyPath(se, folders).file, se);
        // The earlier race key depends only on date, course and race, so runner 1 alone saves each
        // earlier race record, once per run.
        if (uma == 1) Save(Race(pastKey, '7').Bytes());
      }
      RecordBuilder master("UM");
      master.Set("DataKubun", "1").Set("KettoNo", ketto).Set("BirthDateYear", "2020").Set("BirthDateMonth", "04");
      master.Set("BirthDateDay", "01").SetKanji("KettoBamei", "チチ", 1).SetKanji("KettoBamei", "ハハ", 2);
      // Both place-count arrays get their own index as value, 1 to 6.
      for (int place = 1; place <= 6; ++place) master.Set("ChakuSogo", place, place).Set("ChakuChuo", place, place);
      master.Set("RuikeiHonsyoHeiti", 4500).Set("RuikeiSyutokuHeichi", 2200);
      Save(master.Bytes());
    }
  }

  // One ticked row per race; column 4 carries the runner count and column 8 the key the records
  // were filed under.
  std::vector<RaceRow> Rows() const {
    std::vector<RaceRow> rows;
    for (int race = 1; race <= kRaces; ++race) {
      RaceRow row;
      const std::string key = Key(kDate, kCourse, race);
      row.columns = {"東京", Two(race), "", "", std::to_string(kRunners), "", "", kDate, key, ""};
      row.ticked = true;
      rows.push_back(row);
    }
    return rows;
  }

  fs::path Book() const {
    const std::string name = kBookName;
    return fs::path(settings.DirXls) / "2024" / fs::path(std::u8string(name.begin(), name.end()));
  }

  fs::path root;
  Settings settings;
  StoreFolders folders;
};

MeetingStore& Store() {
  // Built on first use and shared by all three benchmarks, so the later two use the store the
  // first one filled, its workbook included.
  static MeetingStore store;
  return store;
}

bool ExportOnce(MeetingStore& store) {
  std::error_code ignored;
  // Deleting the last round's workbook makes every round write it anew.
  fs::remove(store.Book(), ignored);
  RecordingWindow window;
  window.rows = store.Rows();
  const ExportResult result = WriteRaceSheets(ExportRequest{window, store.settings, ""});
  // The whole day must end up in exactly one saved workbook.
  return result.ok && result.saved.size() == 1;
}

void BM_ExportMeetingDay(benchmark::State& state) {
  MeetingStore& store = Store();
  for (auto _ : state) {
    if (!ExportOnce(store)) {
      state.SkipWithError("the export failed");
      return;
    }
  }
  // A plain total of races exported over all iterations, next to the inverted rate below that
  // gives time per race.
  state.counters["races"] = benchmark::Counter(kRaces * static_cast<double>(state.iterations()));
  state.counters["per_race"] = benchmark::Counter(
      static_cast<double>(kRaces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExportMeetingDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under the export's reading: every file it reads from the store, read once with
// nothing but an open, a size, a read and a close, and each horse folder listed once. The
// runs of the day in the horse folders are left out (the export passes them over by name).
struct StoreFiles {
  // Every regular file outside DirXls, except the horse-folder runs of the day.
  std::vector<fs::path> files;
  // Directories whose grandparent is named UM, each listed once per round.
  std::vector<fs::path> horseFolders;
};

StoreFiles FilesTheExportReads(const MeetingStore& store) {
  StoreFiles out;
  const fs::path xls = fs::path(store.settings.DirXls).lexically_normal();
  // Walks the whole store; paths under DirXls are left out by a prefix test on normalised path
  // text.
  for (fs::recursive_directory_iterator it(store.root), end; it != end; ++it) {
    if (it->path().lexically_normal().string().starts_with(xls.string())) continue;
    // Directories stop at this check: after the horse-folder test they fail is_regular_file below.
    if (it->is_directory() && it->path().parent_path().parent_path().filename() == "UM") out.horseFolders.push_back(it->path());
    if (!it->is_regular_file()) continue;
    const std::string name = it->path().filename().string();
    // An SE file name whose eight characters from offset 12 are not below kDate counts as a run of
    // the day; equal-width digit strings compare in numeric order.
    if (name.starts_with("SE") && name.size() > 20 && name.substr(12, 8) >= kDate) continue;
    out.files.push_back(it->path());
  }
  return out;
}

void BM_PlainReadsSameFiles(benchmark::State& state) {
  MeetingStore& store = Store();
  // Listed once, on this benchmark's first run, so every round reads the same files.
  static const StoreFiles files = FilesTheExportReads(store);
  std::string buffer;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const fs::path& folder : files.horseFolders)
      for (const fs::directory_entry& entry : fs::directory_iterator(folder)) benchmark::DoNotOptimize(entry);
    for (const fs::path& path : files.files) {
      const RecordFile file(path);
      // Each file is read whole from offset 0 into one buffer reused across files; the byte total
      // is kept observable at the end.
      buffer.resize(static_cast<std::size_t>(file.Size()));
      bytes += file.ReadAt(0, buffer.data(), buffer.size());
    }
  }
  state.counters["files"] = benchmark::Counter(static_cast<double>(files.files.size()));
  state.counters["folders"] = benchmark::Counter(static_cast<double>(files.horseFolders.size()));
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_PlainReadsSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the export wrote, to be written again without the store: per race sheet the cells
// the layout does not write itself, and the results list's race rows.
struct Written {
  struct Value {
    int row, column;
    std::string text;
  };
  std::vector<std::vector<Value>> races;  // by race number - 1
  // Non-blank cells of the results sheet below row 1.
  std::vector<Value> results;
};

// Numbers are turned into text with ShortNumberText; any other type returns the cell's text field.
std::string ValueText(const xlsx::Sheet& sheet, int row, int column) {
  const xlsx::CellValue value = sheet.ValueAt(row, column);
  if (value.type == xlsx::CellType::Number) return ShortNumberText(value.number);
  return std::string(value.text);
}

// Cells the layout routines write on their own for `shape`.
std::set<std::pair<int, int>> LayoutCells(const RaceSheetShape& shape) {
  // Lays out a scratch sheet with an empty window; every non-blank cell it gets is a position the
  // baseline's own layout calls fill.
  ExcelApplication app;
  Workbook& book = app.Workbooks().Add();
  Worksheet& sheet = book.Worksheets(1);
  RecordingWindow window;
  LayOutRaceHeader(sheet, window, shape);
  LayOutPastRunHeaders(sheet, window, shape);
  LayOutRunnerArea(sheet, shape.runners);
  std::set<std::pair<int, int>> cells;
  for (const xlsx::Row& row : sheet.Data().rows())
    for (const xlsx::Cell& cell : row.cells)
      if (cell.type != xlsx::CellType::Blank) cells.insert({row.index, cell.column});
  return cells;
}

Written Capture(MeetingStore& store) {
  Written written;
  if (!ExportOnce(store)) return written;
  ExcelApplication app;
  Workbook* book = app.Workbooks().Open(store.Book());
  if (book == nullptr) return written;
  // This shape must match the one the baseline lays out with, or layout cells would be copied as
  // values, or values dropped.
  const std::set<std::pair<int, int>> layout = LayoutCells(RaceSheetShape{kRunners, false, {}});
  for (int race = 1; race <= kRaces; ++race) {
    std::vector<Written::Value> values;
    xlsx::Sheet& sheet = book->Worksheets(race).Data();
    for (const xlsx::Row& row : sheet.rows())
      for (const xlsx::Cell& cell : row.cells)
        if (cell.type != xlsx::CellType::Blank && !layout.count({row.index, cell.column}))
          values.push_back({row.index, cell.column, ValueText(sheet, row.index, cell.column)});
    written.races.push_back(std::move(values));
  }
  xlsx::Sheet& results = book->Worksheets(kResultsSheet).Data();
  // Rows below 1 only; the baseline writes these after its LayOutResultsSheet call.
  for (const xlsx::Row& row : results.rows())
    if (row.index > 1)
      for (const xlsx::Cell& cell : row.cells)
        if (cell.type != xlsx::CellType::Blank)
          written.results.push_back({row.index, cell.column, ValueText(results, row.index, cell.column)});
  return written;
}

void BM_EngineOnlySameCells(benchmark::State& state) {
  MeetingStore& store = Store();
  // Captured once, by an export of its own, on this benchmark's first run.
  static const Written written = Capture(store);
  if (written.races.size() != static_cast<std::size_t>(kRaces)) {
    state.SkipWithError("the export to copy failed");
    return;
  }
  const fs::path target = store.root / "baseline.xlsx";
  RecordingWindow window;
  std::size_t cells = 0;
  for (auto _ : state) {
    // The application gets the same window that the header layout calls receive.
    ExcelApplication app(&window);
    Workbook& book = app.Workbooks().Add();
    while (book.Worksheets().Count() < kResultsSheet) book.Worksheets().Add();
    for (int race = 1; race <= kRaces; ++race) {
      Worksheet& sheet = book.Worksheets(race);
      const RaceSheetShape shape{kRunners, false, {}};
      // The header layouts run before the captured values and LayOutRunnerArea after them: the
      // same three calls LayoutCells used to find the layout cells.
      LayOutRaceHeader(sheet, window, shape);
      LayOutPastRunHeaders(sheet, window, shape);
      for (const Written::Value& v : written.races[static_cast<std::size_t>(race - 1)]) {
        sheet.Cells(v.row, v.column).SetValue(v.text);
        // Column 1 below kHeaderRow holds the bracket number; its leading value picks the fill and
        // font colours, so text "3" gets bracket 3's colours.
        if (v.column == 1 && v.row > kHeaderRow) {
          const int bracket = static_cast<int>(LeadingValue(v.text));
          sheet.Cells(v.row, 1).Interior().SetColorIndex(BracketColour(bracket));
          sheet.Cells(v.row, 1).Font().SetColorIndex(BracketFontColour(bracket));
        }
      }
      LayOutRunnerArea(sheet, kRunners);
      // Summed over all iterations and divided by the iteration count below, giving cells per day.
      cells += written.races[static_cast<std::size_t>(race - 1)].size();
    }
    Worksheet& results = book.Worksheets(kResultsSheet);
    LayOutResultsSheet(results);
    for (const Written::Value& v : written.results) results.Cells(v.row, v.column).SetValue(v.text);
    // The same target is overwritten each round; a failed save ends the benchmark.
    if (!book.SaveAs(target)) {
      state.SkipWithError("the baseline could not be saved");
      return;
    }
  }
  state.counters["cells_per_day"] = benchmark::Counter(static_cast<double>(cells) / static_cast<double>(state.iterations()));
  // Time per race, built like BM_ExportMeetingDay's counter so the two rows compare directly.
  state.counters["per_race"] = benchmark::Counter(
      static_cast<double>(kRaces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineOnlySameCells)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
