// Reading a race's trifecta snapshot series slot by slot, as the time-series sheet does: the
// cost per slot must not grow with the number of snapshots before it. Two series sizes run
// side by side; equal slots per second (and bytes per second close to a plain read of the
// file) show that the reading is linear in the file size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "records/v_fuk.h"
#include "records/v_tan3.h"

namespace {

namespace fs = std::filesystem;
using corvane::vTan3;

std::string Two(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

// One O6 line (without CR LF) of an 18-runner race announced at minute `slot` after 9:00.
std::string O6Line(int slot) {
  std::string r(83283, ' ');
  auto put = [&](std::size_t pos, const std::string& s) { r.replace(pos - 1, s.size(), s); };
  put(1, "O61202405262024052605020811");
  const int minutes = 9 * 60 + slot;
  put(28, "0526" + Two(minutes / 60) + Two(minutes % 60) + "18187");
  std::size_t cell = 0;
  for (int a = 1; a <= 18; ++a)
    for (int b = 1; b <= 18; ++b)
      for (int c = 1; c <= 18; ++c) {
        if (a == b || b == c || a == c) continue;
        const std::size_t at = 41 + cell * 17;
        std::string odds = std::to_string(100 + (cell * 7 + static_cast<std::size_t>(slot)) % 900000);
        odds.insert(0, 7 - odds.size(), '0');
        put(at, Two(a) + Two(b) + Two(c) + odds + "0001");
        ++cell;
      }
  put(83273, "00012345678");
  return r;
}

// A series file of `slots` announcements, written once per size and kept for the run.
const fs::path& SeriesFile(int slots) {
  static std::map<int, fs::path> files;
  auto& path = files[slots];
  if (path.empty()) {
    path = fs::temp_directory_path() / ("corvane_bench_QO_" + std::to_string(slots) + ".odz");
    std::ofstream out(path, std::ios::binary);
    for (int s = 1; s <= slots; ++s) out << O6Line(s) << "\r\n";
  }
  return path;
}

// Every slot read in order; one cell looked at per slot.
void BM_O6ReadEverySlot(benchmark::State& state) {
  const int slots = static_cast<int>(state.range(0));
  const fs::path& path = SeriesFile(slots);
  for (auto _ : state) {
    vTan3 reader;
    reader.Jv_REAL_TIME(path);
    for (int n = 1; n <= reader.Count(); ++n) {
      reader.Jv_Read(n);
      benchmark::DoNotOptimize(reader.Odds(18, 17, 16));
    }
    reader.Jv_Close();
  }
  state.counters["slots/s"] =
      benchmark::Counter(static_cast<double>(slots), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_O6ReadEverySlot)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

// Every slot read and every one of its 4896 cells shown, as the trifecta time-series sheet
// asks for them.
void BM_O6ReadEverySlotAndCell(benchmark::State& state) {
  const int slots = static_cast<int>(state.range(0));
  const fs::path& path = SeriesFile(slots);
  for (auto _ : state) {
    vTan3 reader;
    reader.Jv_REAL_TIME(path);
    for (int n = 1; n <= reader.Count(); ++n) {
      reader.Jv_Read(n);
      for (int k = 1; k <= 4896; ++k) benchmark::DoNotOptimize(reader.zOdds(k));
    }
    reader.Jv_Close();
  }
  state.counters["slots/s"] =
      benchmark::Counter(static_cast<double>(slots), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_O6ReadEverySlotAndCell)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

// The last announcement at or before a time near the end of the series.
void BM_O6OpenByTime(benchmark::State& state) {
  const int slots = static_cast<int>(state.range(0));
  const fs::path& path = SeriesFile(slots);
  const fs::path odz = path.parent_path();
  const fs::path key = path.stem();
  for (auto _ : state) {
    vTan3 reader(corvane::OddsFolders{{}, odz});
    benchmark::DoNotOptimize(reader.Jv_Open_Time(key.string(), "202405261800"));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_O6OpenByTime)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

// Baseline: the file read once front to back in large blocks.
void BM_PlainReadOfTheSeries(benchmark::State& state) {
  const fs::path& path = SeriesFile(static_cast<int>(state.range(0)));
  std::string block(1 << 16, '\0');
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::size_t total = 0;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
      total += static_cast<std::size_t>(in.gcount());
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_PlainReadOfTheSeries)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
