// The largest workbook the program writes: the time-series odds of a race of 18 runners with
// 250 announcements of every bet type (about 1.64 million cells, the trifecta series alone
// 250 lines of 83 kB). The export is timed against a baseline in the same run: the engine
// alone writing the same number of cells into eight sheets and saving them. Peak RSS is
// reported once the export has run (the process's high-water mark).
//
//   odds_series_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/recording_window.h"
#include "core/settings.h"
#include "sheets/odds/odds_series_sheet.h"
#include "tools/series_records.h"
#include "xlsx/book.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "202405260511";
constexpr int kRunners = 18;

// Combination rows of each sheet for 18 runners and the number columns before the slots.
struct SheetShape {
  int rows;
  int keyColumns;
};
constexpr SheetShape kShapes[] = {{3 * kRunners, 2}, {36, 2}, {153, 2}, {153, 2}, {153, 2}, {306, 2}, {816, 3}, {4896, 3}};

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A store holding 250-slot series of all six types, written once for the run.
struct SeriesStore {
  explicit SeriesStore(int slots) {
    root = fs::temp_directory_path() / ("corvane_series_bench_" + std::to_string(slots));
    fs::remove_all(root);
    const fs::path day = root / "ODDS" / "2024" / "20240526";
    fs::create_directories(day);
    const char* prefixes[] = {"ZO", "UO", "WO", "SO", "YO", "QO"};
    for (int type = 1; type <= 6; ++type) {
      std::ofstream out(day / (std::string(prefixes[type - 1]) + kKey + ".odz"), std::ios::binary);
      for (int s = 1; s <= slots; ++s) {
        SeriesRecordFields fields;
        fields.type = type;
        fields.key = kKey;
        fields.runners = kRunners;
        fields.slot = s;
        const int minutes = 8 * 60 + s;
        fields.announced = "0526" + Two(minutes / 60 % 24) + Two(minutes % 60);
        out << SeriesOddsRecord(fields);
      }
    }
    settings.DirOdz = root.string() + "/ODDS/";
    settings.DirXls = root.string() + "/XLS/";
    settings.ExcelSiki = {1, 1, 1, 1, 1};
  }
  ~SeriesStore() { fs::remove_all(root); }

  fs::path root;
  Settings settings;
};

void ExportSeries(benchmark::State& state) {
  const int slots = static_cast<int>(state.range(0));
  SeriesStore store(slots);
  std::uintmax_t workbookBytes = 0;
  for (auto _ : state) {
    fs::remove_all(store.root / "XLS");
    RecordingWindow window;
    RaceRow row;
    row.columns = {"東京", "11", "", "", std::to_string(kRunners), "", "", "20240526", kKey, ""};
    row.ticked = true;
    window.rows = {row};
    const ExportResult result = WriteOddsTimeSeries(ExportRequest{window, store.settings, ""}, kCollectedSeries);
    if (result.saved.size() != 1) {
      state.SkipWithError("no workbook saved");
      return;
    }
    workbookBytes = fs::file_size(result.saved.front());
  }
  state.counters["peak_MB"] = PeakMegabytes();
  // How small the workbook comes out: a faster compression must not make it much larger.
  state.counters["workbook_MB"] = static_cast<double>(workbookBytes) / 1e6;
}

// The baseline: the same cells (numbers in every slot column of every row) written straight
// into the engine and saved.
void EngineSameCells(benchmark::State& state) {
  const int slots = static_cast<int>(state.range(0));
  const fs::path file = fs::temp_directory_path() / "corvane_series_bench_baseline.xlsx";
  for (auto _ : state) {
    auto book = xlsx::Book::Create();
    int sheet = 0;
    for (const SheetShape& shape : kShapes) {
      if (sheet > 0) book->AddSheet("S" + std::to_string(sheet));
      xlsx::Sheet& data = book->SheetAt(sheet++);
      for (int k = 1; k <= slots; ++k)
        for (int row = 4; row < 4 + shape.rows; ++row) data.SetNumber(row, k + shape.keyColumns, (row * 7 + k) % 900 / 10.0 + 1);
    }
    book->Save(file);
  }
  fs::remove(file);
}

void BM_SeriesExport(benchmark::State& state) { ExportSeries(state); }
void BM_EngineBaseline(benchmark::State& state) { EngineSameCells(state); }

// Worst case first, then a typical race of 60 announcements.
BENCHMARK(BM_EngineBaseline)->Arg(250)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SeriesExport)->Arg(250)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
