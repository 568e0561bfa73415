// The special race sheets ("特別レース") against the race sheets in the same run:
// - every special registration of the sample's next Sunday (three courses, one of them with a
//   registration list of 64 horses), each horse with its five newest runs and horse record,
//   next to the race sheets of the sample's first meeting day (36 races) from the same store;
// - one registration list of 300 horses with seven earlier runs each (300 rows to column KH
//   with the frames of every column group; the peak memory of the process is a counter).
//
//   special_race_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_stores.h"
#include "sheets/horses/special_race_sheet.h"
#include "sheets/race/race_sheet.h"
#include "tools/sample_calendar.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using bench::PeakMegabytes;

// The sample week's store with the race list of its first meeting day and the registration
// list of next Sunday.
struct SampleStore : bench::SampleWeekStore {
  SampleStore() : SampleWeekStore("special_race_bench") {
    races = Rows(ListKind::Meeting, saturday);
    registrations = Rows(ListKind::Special, SampleDate(SampleDay(saturday) + 8));
    ok = ok && !races.empty() && !registrations.empty();
  }
  std::vector<RaceRow> races, registrations;
};

SampleStore& Sample() {
  static SampleStore store;
  return store;
}

int Horses(const std::vector<RaceRow>& rows) {
  int horses = 0;
  for (const RaceRow& row : rows) horses += std::stoi(row.columns.at(4));
  return horses;
}

ExportResult Export(const Settings& base, ExportWriter writer, const std::vector<RaceRow>& rows, const fs::path& xls) {
  Settings settings = base;
  settings.DirXls = xlsx::PathText(xls) + "/";
  std::error_code ignored;
  fs::remove_all(xls, ignored);
  RecordingWindow window;
  window.rows = rows;
  return writer(ExportRequest{window, settings, ""});
}

void BM_SpecialRaceSunday(benchmark::State& state) {
  SampleStore& store = Sample();
  if (!store.ok) return state.SkipWithError("the sample store could not be filled");
  for (auto _ : state)
    if (!Export(store.settings, WriteSpecialRaceSheets, store.registrations, store.root / "XLS-special").ok)
      return state.SkipWithError("the export failed");
  state.counters["races"] = static_cast<double>(store.registrations.size());
  state.counters["horses"] = Horses(store.registrations);
}
BENCHMARK(BM_SpecialRaceSunday)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RaceSheetsMeetingDay(benchmark::State& state) {
  SampleStore& store = Sample();
  if (!store.ok) return state.SkipWithError("the sample store could not be filled");
  for (auto _ : state)
    if (!Export(store.settings, WriteRaceSheets, store.races, store.root / "XLS-race").ok)
      return state.SkipWithError("the export failed");
  state.counters["races"] = static_cast<double>(store.races.size());
  state.counters["horses"] = Horses(store.races);
}
BENCHMARK(BM_RaceSheetsMeetingDay)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kLongListHorses = 300;
constexpr int kLongListRuns = 7;

void BM_SpecialRace300(benchmark::State& state) {
  static bench::RegistrationStore store("special_race_bench_300", kLongListHorses, kLongListRuns);
  for (auto _ : state)
    if (!Export(store.settings, WriteSpecialRaceSheets, {store.Row()}, store.root / "XLS").ok)
      return state.SkipWithError("the export failed");
  state.counters["horses"] = kLongListHorses;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SpecialRace300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
