// Storing records into an empty store against a baseline loop that creates the same files with
// plain C++ file writes, in the same run. The store reads the target first (it may hold a
// newer record), writes a temporary file and renames it; the baseline only writes. The
// same store with the one sync a download step ends with shows what that sync costs.
//
//   store_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "acquire/local_record_store.h"
#include "acquire/record_file_io.h"
#include "acquire/store_paths.h"
#include "jvlink/record_lengths.h"
#include "core/recording_window.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A record of `type` at its current length (without CR LF), blanks but for the header.
std::string Record(std::string_view type, std::string_view kubun, std::string_view date,
                   std::string_view course, int race) {
  std::string r(CurrentRecordLength(type) - 2, ' ');
  r.replace(0, 2, type);
  r.replace(2, 1, kubun);
  r.replace(3, 8, "20240527");
  r.replace(11, 8, date);
  r.replace(19, 2, course);
  r.replace(21, 4, "0101");
  r.replace(25, 2, Two(race));
  return r;
}

// A week of meetings as a horse-data download delivers them: per race its details, runners
// (each also filed under its horse), payouts, vote counts, odds, weights and forecasts, and
// each runner's horse record.
std::vector<std::string> MeetingRecords() {
  std::vector<std::string> records;
  const char* dates[] = {"20240504", "20240505", "20240511", "20240512",
                         "20240518", "20240519", "20240525", "20240526"};
  const char* courses[] = {"05", "08", "04"};
  long horse = 2021100000;
  for (const char* date : dates)
    for (const char* course : courses)
      for (int race = 1; race <= 12; ++race) {
        for (const char* type :
             {"RA", "HR", "H1", "H6", "O1", "O2", "O3", "O4", "O5", "O6", "WH", "DM"})
          records.push_back(Record(type, "7", date, course, race));
        for (int h = 1; h <= 14; ++h) {
          const std::string pedigree = std::to_string(++horse);
          std::string se = Record("SE", "7", date, course, race);
          se.replace(28, 2, Two(h));
          se.replace(30, 10, pedigree);
          records.push_back(se);
          std::string um(CurrentRecordLength("UM") - 2, ' ');
          um.replace(0, 3, "UM1");
          um.replace(3, 8, "20240527");
          um.replace(11, 10, pedigree);
          records.push_back(um);
        }
      }
  return records;
}

const std::vector<std::string>& Records() {
  static const std::vector<std::string> records = MeetingRecords();
  return records;
}

struct BenchStore {
  BenchStore() {
    root = fs::temp_directory_path() / ("corvane_store_bench_" +
#ifndef _WIN32
                                        std::to_string(::getpid())
#else
                                        std::string("run")
#endif
                                       );
    const std::string base = root.string() + static_cast<char>(fs::path::preferred_separator);
    settings.DirDen = base + "RACE" + static_cast<char>(fs::path::preferred_separator);
    settings.DirUma = base + "MASTER" + static_cast<char>(fs::path::preferred_separator);
    settings.DirStf = base + "STAFF" + static_cast<char>(fs::path::preferred_separator);
    settings.DirOdz = base + "ODDS" + static_cast<char>(fs::path::preferred_separator);
    Empty();
  }
  ~BenchStore() { fs::remove_all(root); }
  void Empty() {
    fs::remove_all(root);
    fs::create_directories(root);
  }

  fs::path root;
  Settings settings;
};

// Resident memory in kB (0 where it cannot be read).
long ResidentKb() {
#ifdef __linux__
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (statm >> size >> resident) return resident * (::sysconf(_SC_PAGESIZE) / 1024);
#endif
  return 0;
}

// state.range(0): 1 ends the download step with its sync of the stored files, as the
// downloads do; 0 leaves the files to the system's own write-back.
void BM_StoreRecords(benchmark::State& state) {
  const std::vector<std::string>& records = Records();
  const bool sync = state.range(0) != 0;
  BenchStore store;
  const std::vector<fs::path> folders = StoreFolders::From(store.settings).All();
  RecordingWindow window;
  long growth = 0;
  std::size_t files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store.Empty();
    // Nothing of the previous round left to write back: the sync pays for this round only.
    if (sync) SyncStoredFiles(folders);
    const long before = ResidentKb();
    state.ResumeTiming();
    LocalRecordStore local(store.settings, window);
    for (const std::string& r : records) local.StoreRecord(r, "RCVN");
    if (sync) SyncStoredFiles(folders);
    state.PauseTiming();
    growth = std::max(growth, ResidentKb() - before);
    files = 0;
    for (const auto& e : fs::recursive_directory_iterator(store.root)) files += e.is_regular_file();
    state.ResumeTiming();
  }
  if (!window.messages.empty()) state.SkipWithError(window.messages.front().text.c_str());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * files));
  state.counters["files"] = static_cast<double>(files);
  state.counters["rss_growth_kB"] = static_cast<double>(growth);
}

void BM_PlainFileWrites(benchmark::State& state) {
  const std::vector<std::string>& records = Records();
  BenchStore store;
  // The same files the store makes: each record's path and, for final runners, its copy.
  const StoreFolders folders = StoreFolders::From(store.settings);
  std::vector<std::pair<fs::path, const std::string*>> writes;
  for (const std::string& r : records) {
    writes.emplace_back(StoredRecordPath(r, folders).file, &r);
    if (r.starts_with("SE")) writes.emplace_back(HorseEntryCopyPath(r, folders).file, &r);
  }
  for (auto _ : state) {
    state.PauseTiming();
    store.Empty();
    state.ResumeTiming();
    for (const auto& [file, record] : writes) {
      fs::create_directories(file.parent_path());
      std::ofstream out(file, std::ios::binary);
      out << *record << "\r\n";
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * writes.size()));
  state.counters["files"] = static_cast<double>(writes.size());
}

BENCHMARK(BM_PlainFileWrites)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StoreRecords)->ArgName("sync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
