// The SQL view: the sample week's store into a new database, and a second run with nothing
// changed, against a baseline in the same run that lists the same files and reads each one
// whole with plain C++ reads. Records per second and the peak memory are counters. A second
// baseline is SQLite's own floor: as many rows as the new database holds, of the shape of an
// odds item (three key columns, a code, a price, a rank), inserted through one prepared
// statement with no journal: what no loader of the same rows can beat.
//
//   db_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_stores.h"
#include "db/database_update.h"
#include "db/sqlite_db.h"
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

// Rows of every table of a database the run wrote.
std::int64_t RowsIn(const fs::path& database) {
  SqlDatabase db(database);
  std::vector<std::string> tables;
  SqlStatement names = db.Prepare(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
  while (names.Step()) tables.push_back(names.ColumnText(0));
  names.Reset();
  std::int64_t rows = 0;
  for (const std::string& table : tables) {
    SqlStatement count = db.Prepare("SELECT count(*) FROM " + QuoteName(table));
    if (count.Step()) rows += count.ColumnInt(0);
  }
  return rows;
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
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(RowsIn(database)),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SqliteFloorSameRows(benchmark::State& state) {
  const fs::path made = Store().root / "floor-source.sqlite";
  fs::remove(made);
  UpdateDatabase(StoreFolders::From(Store().settings), made, {});
  const std::int64_t rows = RowsIn(made);
  const fs::path database = Store().root / "floor.sqlite";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(database);
    state.ResumeTiming();
    SqlDatabase db(database);
    db.Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -65536;");
    db.Exec("CREATE TABLE t (file_id INTEGER NOT NULL, seq INTEGER NOT NULL, item INTEGER NOT NULL,"
            " Kumi TEXT, Odds, Ninki, PRIMARY KEY (file_id, seq, item)) WITHOUT ROWID");
    db.Exec("BEGIN");
    SqlStatement insert = db.Prepare("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?)");
    char kumi[8];
    for (std::int64_t i = 0; i < rows; ++i) {
      insert.BindInt(1, i / 50000);
      insert.BindInt(2, i / 5000 % 10);
      insert.BindInt(3, i % 5000);
      std::snprintf(kumi, sizeof kumi, "%06d", static_cast<int>(i % 181818));
      insert.BindText(4, kumi);
      insert.BindReal(5, static_cast<double>(i % 9999) / 10);
      insert.BindInt(6, i % 4896 + 1);
      insert.Run();
    }
    db.Exec("COMMIT");
  }
  state.counters["rows"] = static_cast<double>(rows);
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
BENCHMARK(BM_SqliteFloorSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DatabaseNothingChanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
