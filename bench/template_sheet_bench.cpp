// The template writers: the payout export into a template whose jockey sheet holds 2,000 rows
// of 256 columns (untouched sheets must be copied as stored, not parsed or compressed again),
// the jockey export of 2,000 master files and the schedule export of a year's 900 days,
// against baselines in the same run: copying the template file in place (the floor of any
// in-place save) and the engine opening the template, changing one cell and saving it.
//
//   template_sheet_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "acquire/store_paths.h"
#include "core/recording_window.h"
#include "core/settings.h"
#include "sheets/template/payout_sheet.h"
#include "sheets/template/schedule_sheet.h"
#include "sheets/template/staff_sheet.h"
#include "tools/record_builder.h"
#include "xlsx/book.h"
#include "xlsx/file_io.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Jockey sheet rows, 3 to 2002, and KS master files, one per row with codes 00001 to 02000.
constexpr int kStaffRows = 2000;
constexpr int kStaffColumns = 256;
// Three courses of 12 races: race i is course kCourses[i / 12] and number i % 12 + 1, so i = 13 is
// course 05, race 02.
constexpr int kRaces = 36;
constexpr int kDays = 300;
constexpr const char* kCourses[] = {"03", "05", "08"};

// Pads to two digits: 7 gives "07", and 12 stays "12".
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Record paths sit in nested folders that may not exist yet, so the parent is created first.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  xlsx::WriteFileAtomically(path, bytes);
}

struct BenchStore {
  BenchStore() {
    // A random suffix keeps runs apart, and the destructor removes the whole tree.
    root = fs::temp_directory_path() / ("corvane_template_bench_" + std::to_string(std::random_device{}()));
    const std::string base = root.string() + "/";
    settings.DirDen = base + "RACE/";
    settings.DirUma = base + "MASTER/";
    settings.DirStf = base + "STAFF/";
    settings.DirOdz = base + "ODDS/";
    settings.DirXls = base + "XLS/";
    settings.ProgramDir = root / "program";
    fs::create_directories(settings.ProgramDir);
    const StoreFolders folders = StoreFolders::From(settings);

    // The template with a full jockey sheet, as a jockey export of a full master leaves it.
    auto book = xlsx::Book::Open(fs::path(CORVANE_BINARY_DIR) / "bin" / "Corvane.xlsm");
    xlsx::Sheet& jockeys = book->SheetAt(book->FindSheet("騎手"));
    // Row r gets a name in column 2 and (r * 7 + c) % 97 in columns 3 to 256, so r = 3, c = 3
    // holds 24.
    for (int r = 3; r < 3 + kStaffRows; ++r) {
      jockeys.SetText(r, 2, "騎手" + std::to_string(r));
      for (int c = 3; c <= kStaffColumns; ++c) jockeys.SetNumber(r, c, (r * 7 + c) % 97);
    }
    // Saved in the program folder, where every benchmark reads and writes it; the bytes are kept
    // for ResetTemplate.
    book->Save(TemplatePath());
    templateBytes = xlsx::ReadWholeFile(TemplatePath());

    for (int i = 0; i < kRaces; ++i) {
      // Date, course and race make a 12-character key, so substr(8, 2) is the course and
      // substr(10, 2) the race.
      const std::string key = "20261212" + std::string(kCourses[i / 12]) + Two(i % 12 + 1);
      // Sets the header fields that RA and HR share; key is captured by reference, and the lambda
      // is only called within this iteration.
      auto head = [&](const char* type, char kubun) {
        RecordBuilder b(type);
        b.Set("DataKubun", std::string(1, kubun)).Set("MakeDate", "20261212").Set("Year", "2026").Set("Month", "12");
        b.Set("Day", "12").Set("BabaNo", key.substr(8, 2)).Set("Kaiji", "05").Set("Nichi", "04").Set("Race", key.substr(10, 2));
        return b;
      };
      RecordBuilder ra = head("RA", '7');
      ra.SetKanji("Hondai", "ベンチマーク").Set("Kyori", 1600).Set("Tosu", 16).Set("HassoTime", "1540");
      for (int lap = 1; lap <= 8; ++lap) ra.Set("LapTime", lap, 115 + lap);
      // StoredRecordPath places each record from its own bytes.
      WriteFile(StoredRecordPath(ra.Bytes(), folders).file, ra.Bytes());
      RecordBuilder hr = head("HR", '2');
      hr.Set("Tan", 1, 3).Set("TanPay", 1, 450).Set("TanNinki", 1, 2);
      for (int n = 1; n <= 3; ++n) hr.Set("Fuk", n, n).Set("FukPay", n, 120 * n).Set("FukNinki", n, n);
      for (int n = 1; n <= 3; ++n) hr.Set("Wide1", n, n).Set("Wide2", n, n + 1).Set("WidePay", n, 300 * n).Set("WideNinki", n, n);
      hr.Set("Tan3_Uma1", 1, 3).Set("Tan3_Uma2", 1, 1).Set("Tan3_Uma3", 1, 2).Set("Tan3Pay", 1, 23450).Set("Tan3Ninki", 1, 40);
      WriteFile(StoredRecordPath(hr.Bytes(), folders).file, hr.Bytes());
      RaceRow row;
      row.columns = {kCourses[i / 12] == std::string("03") ? "福島" : "東京", key.substr(10, 2), "", "", "16", "", "",
                     "20261212", key, ""};
      row.ticked = true;
      rows.push_back(row);
    }

    for (int g = 1; g <= kStaffRows; ++g) {
      RecordBuilder ks("KS");
      // Zero-pads the jockey number to five digits, so g = 42 gives "00042".
      const std::string code = std::string(5 - std::to_string(g).size(), '0') + std::to_string(g);
      ks.Set("KisiCode", code).SetKanji("Kisi", "騎手" + code).Set("BirthDay", "19900101").Set("LisenceDay", "20100301");
      for (int k = 1; k <= 6; ++k) ks.Set("ChakuKaisuHeichi_Honnen", k, g % 50 + k);
      ks.Set("Jusyo_Year", 1, "2026").Set("Jusyo_Month", 1, "05").Set("Jusyo_Day", 1, "31").Set("Jusyo_Baba", 1, "05");
      WriteFile(StoredRecordPath(ks.Bytes(), folders).file, ks.Bytes());
    }

    for (int d = 0; d < kDays; ++d) {
      for (const char* course : kCourses) {
        RecordBuilder ys("YS");
        // A calendar of 28-day months: d = 0 is 01/01, and d = 299 is month 11, day 20.
        const std::string month = Two(d / 28 + 1), day = Two(d % 28 + 1);
        ys.Set("Year", "2026").Set("Month", month).Set("Day", day).Set("BabaNo", course).Set("Youbi", "1");
        ys.SetKanji("Hondai", d % 3 == 0 ? "重賞" : "", 1);
        // These paths are built here under the master folder rather than through StoredRecordPath.
        WriteFile(folders.uma / "YS" / "2026" / ("YS2026" + month + day + course + ".txt"), ys.Bytes());
      }
    }
  }
  ~BenchStore() {
    // Errors are swallowed so the cleanup never throws from a destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path TemplatePath() const { return settings.ProgramDir / "Corvane.xlsm"; }
  // Puts the saved bytes back, undoing whatever an earlier benchmark saved into the template.
  void ResetTemplate() const { xlsx::WriteFileAtomically(TemplatePath(), templateBytes); }

  fs::path root;
  Settings settings;
  std::string templateBytes;
  std::vector<RaceRow> rows;
};

BenchStore& Store() {
  // Built on first use and then shared; each benchmark calls this before its timing loop, so the
  // setup is never timed.
  static BenchStore store;
  return store;
}

void SetTemplateCounters(benchmark::State& state) {
  // Decimal megabytes of the template as first saved.
  state.counters["template_MB"] = static_cast<double>(Store().templateBytes.size()) / 1e6;
}

void BM_CopyTemplateInPlace(benchmark::State& state) {
  BenchStore& store = Store();
  for (auto _ : state) {
    const std::string bytes = xlsx::ReadWholeFile(store.TemplatePath());
    xlsx::WriteFileAtomically(store.TemplatePath(), bytes);
  }
  SetTemplateCounters(state);
}
BENCHMARK(BM_CopyTemplateInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineOneCellInPlace(benchmark::State& state) {
  BenchStore& store = Store();
  // Restored once, before timing; each later iteration opens the file the previous one saved.
  store.ResetTemplate();
  for (auto _ : state) {
    auto book = xlsx::Book::Open(store.TemplatePath());
    book->SheetAt(book->FindSheet("払戻")).SetNumber(1, 1, 1);
    book->Save(store.TemplatePath());
  }
  SetTemplateCounters(state);
}
BENCHMARK(BM_EngineOneCellInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PayoutExport(benchmark::State& state) {
  BenchStore& store = Store();
  // Restored only once, so every export after the first writes into the book the previous
  // iteration saved.
  store.ResetTemplate();
  for (auto _ : state) {
    RecordingWindow window;
    // A fresh window holds a copy of the 36 rows, so every iteration exports the same races.
    window.rows = store.rows;
    if (!WritePayoutSheet(ExportRequest{window, store.settings, "2026"}).ok) state.SkipWithError("the export failed");
  }
  SetTemplateCounters(state);
  state.counters["races"] = kRaces;
}
BENCHMARK(BM_PayoutExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JockeyExport(benchmark::State& state) {
  BenchStore& store = Store();
  for (auto _ : state) {
    // Restored before every iteration with timing paused, so each jockey export starts from the
    // same bytes.
    state.PauseTiming();
    store.ResetTemplate();
    state.ResumeTiming();
    RecordingWindow window;
    if (!WriteJockeySheet(ExportRequest{window, store.settings, "2026"}).ok) state.SkipWithError("the export failed");
  }
  // No template size is reported here, only the 2,000 KS files.
  state.counters["files"] = kStaffRows;
}
BENCHMARK(BM_JockeyExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScheduleExport(benchmark::State& state) {
  BenchStore& store = Store();
  store.ResetTemplate();
  for (auto _ : state) {
    RecordingWindow window;
    if (!WriteScheduleSheet(ExportRequest{window, store.settings, "2026"}).ok) state.SkipWithError("the export failed");
  }
  // Three YS files a day over 300 days: 900.
  state.counters["files"] = kDays * 3;
}
BENCHMARK(BM_ScheduleExport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
