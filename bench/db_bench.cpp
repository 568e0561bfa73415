// The SQL view: the sample week's store into a new database, and a second run with nothing
// changed, against a baseline in the same run that lists the same files and reads each one
// whole with plain C++ reads. Records per second and the peak memory are counters.
//
//   db_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench/bench_stores.h"
#include "db/database_update.h"
#include "db/store_scan.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

bench::SampleWeekStore& Store() {
  static bench::SampleWeekStore store("db");
  return store;
}

void BM_PlainRead(benchmark::State& state) {
  const StoreFolders folders = StoreFolders::From(Store().settings);
  std::string buffer;
  std::int64_t files = 0, bytes = 0;
  for (auto _ : state) {
    files = bytes = 0;
    for (const StoreRootFolder& root : StoreRootsOf(folders))
      WalkStoreFolder(root, [&](const StoreFile& file) {
        std::ifstream in(file.path, std::ios::binary);
        buffer.resize(static_cast<std::size_t>(file.size));
        in.read(buffer.data(), file.size);
        benchmark::DoNotOptimize(buffer.data());
        ++files;
        bytes += file.size;
      });
  }
  state.counters["files"] = static_cast<double>(files);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_DatabaseNew(benchmark::State& state) {
  const fs::path database = Store().root / "bench.sqlite";
  DatabaseUpdateResult result;
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(database.string() + suffix);
    state.ResumeTiming();
    result = UpdateDatabase(StoreFolders::From(Store().settings), database, {});
  }
  if (!result.written) state.SkipWithError(result.error.c_str());
  state.counters["files"] = static_cast<double>(result.loaded);
  state.counters["records/s"] = benchmark::Counter(
      static_cast<double>(result.records), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak MB"] = bench::PeakMegabytes();
}

void BM_DatabaseNothingChanged(benchmark::State& state) {
  const fs::path database = Store().root / "bench-again.sqlite";
  UpdateDatabase(StoreFolders::From(Store().settings), database, {});
  DatabaseUpdateResult result;
  for (auto _ : state) result = UpdateDatabase(StoreFolders::From(Store().settings), database, {});
  if (!result.written || result.loaded != 0) state.SkipWithError("the second run loaded files");
  state.counters["files"] = static_cast<double>(result.unchanged);
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseNew)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DatabaseNothingChanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
