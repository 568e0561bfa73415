// The horse-history exports against their baselines in the same run:
// - the per-horse results sheets ("馬毎成績") of the sample's first meeting day (three courses,
//   36 races, every runner's whole stored history) from a store filled by the downloads, next
//   to the race sheets of the same day and to an engine-only baseline that writes the same
//   cells (taken from the exported workbooks) with the same layout calls into new workbooks;
// - the special horses sheet ("特別馬毎成績") of one registration list of 300 horses with 30
//   earlier runs each (the peak memory of the process is shown as a counter).
//
//   horse_history_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "acquire/download_commands.h"
#include "acquire/store_paths.h"
#include "core/recording_window.h"
#include "jvlink/archive_jv_link.h"
#include "records/popularity_sort.h"
#include "sheets/excel_app.h"
#include "sheets/horse_history_sheet.h"
#include "sheets/horse_history_sheet_layout.h"
#include "sheets/race_sheet.h"
#include "sheets/sheet_excel.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "tools/record_builder.h"
#include "tools/sample_archive.h"
#include "xlsx/error.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kToday = "20261212";

fs::path TempRoot(const char* label) {
  return fs::temp_directory_path() / (std::string("corvane_") + label + "_" + std::to_string(std::random_device{}()));
}

Settings StoreSettings(const fs::path& root) {
  Settings s;
  const std::string text = xlsx::PathText(root) + "/";
  s.DirDen = text + "RACE/";
  s.DirUma = text + "MASTER/";
  s.DirStf = text + "STAFF/";
  s.DirOdz = text + "ODDS/";
  s.DirXls = text + "XLS/";
  s.ProgramDir = root;
  s.HoseSijyo = s.HoseYurai = 1;
  return s;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The sample week downloaded into a store (horse data, races and results, real-time news).
struct SampleStore {
  SampleStore() : root(TempRoot("horse_history_bench")), settings(StoreSettings(root)) {
    const SampleSummary summary = WriteSampleArchive({root / "archive", kToday, root / "MASTER"});
    date = summary.saturday;
    ArchiveJvLink link(root / "archive");
    RecordingWindow window;
    WeekRaceList week;
    for (int button : {1, 3, 5}) ok = RunDownloadCommand(button, link, settings, window, week, "UNKNOWN", kToday) && ok;
    RaceLists lists(settings);
    ok = ok && FillListsForDate(lists, ListKind::Meeting, date);
    rows = lists.Races();
  }
  ~SampleStore() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  fs::path root;
  Settings settings;
  std::string date;
  std::vector<RaceRow> rows;
  bool ok = true;
};

SampleStore& Sample() {
  static SampleStore store;
  return store;
}

ExportResult ExportDay(SampleStore& store, ExportWriter writer, const std::string& xls) {
  Settings settings = store.settings;
  settings.DirXls = xls;
  std::error_code ignored;
  fs::remove_all(fs::path(xls), ignored);
  RecordingWindow window;
  window.rows = store.rows;
  return writer(ExportRequest{window, settings, ""});
}

void BM_HorseHistoryMeetingDay(benchmark::State& state) {
  SampleStore& store = Sample();
  if (!store.ok) return state.SkipWithError("the sample store could not be filled");
  for (auto _ : state)
    if (!ExportDay(store, WriteHorseHistorySheets, xlsx::PathText(store.root / "XLS-horses") + "/").ok)
      return state.SkipWithError("the export failed");
  state.counters["races"] = static_cast<double>(store.rows.size());
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_HorseHistoryMeetingDay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RaceSheetsSameDay(benchmark::State& state) {
  SampleStore& store = Sample();
  if (!store.ok) return state.SkipWithError("the sample store could not be filled");
  for (auto _ : state)
    if (!ExportDay(store, WriteRaceSheets, xlsx::PathText(store.root / "XLS-race") + "/").ok)
      return state.SkipWithError("the export failed");
  state.counters["races"] = static_cast<double>(store.rows.size());
}
BENCHMARK(BM_RaceSheetsSameDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the horse export wrote, per workbook and sheet, for the baseline to write again.
struct Value {
  int row, column;
  std::string text;
  int fill;
};
struct WrittenSheet {
  int index;
  std::vector<Value> values;
  std::vector<std::pair<int, int>> blocks;  // header row, runs
};
struct WrittenBook {
  std::vector<WrittenSheet> sheets;
};

std::vector<WrittenBook> Capture(SampleStore& store) {
  std::vector<WrittenBook> books;
  const ExportResult result = ExportDay(store, WriteHorseHistorySheets, xlsx::PathText(store.root / "XLS-capture") + "/");
  for (const fs::path& path : result.saved) {
    ExcelApplication app;
    Workbook* book = app.Workbooks().Open(path);
    if (book == nullptr) continue;
    WrittenBook written;
    for (int index = 1; index <= 12; ++index) {
      Worksheet& sheet = book->Worksheets(index);
      xlsx::Sheet& data = sheet.Data();
      WrittenSheet ws{index, {}, {}};
      std::vector<int> headers;
      int lastRunRow = 0;
      for (const xlsx::Row& row : data.rows()) {
        for (const xlsx::Cell& cell : row.cells) {
          if (cell.type == xlsx::CellType::Blank) continue;
          const xlsx::CellValue v = data.ValueAt(row.index, cell.column);
          const std::string text = v.type == xlsx::CellType::Number ? ShortNumberText(v.number) : std::string(v.text);
          if (cell.column == 1 && text == "出走日") headers.push_back(row.index);
          if (!headers.empty() && row.index == headers.back()) continue;  // the layout writes the headers
          if (cell.column == 1 && v.type == xlsx::CellType::Number) lastRunRow = row.index;
          const int fill = cell.column == Col("K") || cell.column == Col("L")
                               ? sheet.Cells(row.index, cell.column).Interior().ColorIndex()
                               : 0;
          ws.values.push_back({row.index, cell.column, text, fill});
        }
      }
      for (std::size_t b = 0; b < headers.size(); ++b) {
        const int runs = b + 1 < headers.size() ? headers[b + 1] - headers[b] - 4
                                                : std::max(0, lastRunRow - headers[b]);
        ws.blocks.push_back({headers[b], runs});
      }
      if (!ws.values.empty()) written.sheets.push_back(std::move(ws));
    }
    books.push_back(std::move(written));
  }
  return books;
}

void BM_EngineOnlySameCells(benchmark::State& state) {
  SampleStore& store = Sample();
  if (!store.ok) return state.SkipWithError("the sample store could not be filled");
  static const std::vector<WrittenBook> written = Capture(store);
  if (written.empty()) return state.SkipWithError("the export to copy failed");
  const fs::path target = store.root / "baseline.xlsx";
  std::size_t cells = 0;
  for (auto _ : state) {
    cells = 0;
    for (const WrittenBook& wb : written) {
      ExcelApplication app;
      Workbook& book = app.Workbooks().Add();
      while (book.Worksheets().Count() < 13) book.Worksheets().Add();
      for (const WrittenSheet& ws : wb.sheets) {
        Worksheet& sheet = book.Worksheets(ws.index);
        LayOutHistorySheet(sheet);
        for (const auto& [header, runs] : ws.blocks) {
          LayOutHistoryBlock(sheet, header);
          LayOutHistoryRuns(sheet, header, runs);
        }
        for (const Value& v : ws.values) {
          sheet.Cells(v.row, v.column).SetValue(v.text);
          if (v.fill != 0 && v.fill != 2) sheet.Cells(v.row, v.column).Interior().SetColorIndex(v.fill);
        }
        cells += ws.values.size();
      }
      if (!book.SaveAs(target)) return state.SkipWithError("the baseline could not be saved");
    }
  }
  state.counters["cells_per_day"] = static_cast<double>(cells);
}
BENCHMARK(BM_EngineOnlySameCells)->Unit(benchmark::kMillisecond)->UseRealTime();

// One special race with 300 registered horses of 30 earlier runs each.
struct LongListStore {
  static constexpr int kHorses = 300;
  static constexpr int kRuns = 30;
  static constexpr const char* kKey = "202612200511";

  LongListStore() : root(TempRoot("special_horses_bench")), settings(StoreSettings(root)) {
    folders = StoreFolders::From(settings);
    RecordBuilder tk("TK");
    Header(tk, kKey, '2');
    tk.SetKanji("Hondai", "ベンチマーク記念").Set("Kyori", 2000).Set("TrackRyaku", "17").Set("Course", "A ").Set("Tosu", kHorses);
    std::set<std::string> races;
    for (int n = 1; n <= kHorses; ++n) {
      const std::string ketto = "2020" + Digits(n, 6);
      tk.Set("UmaNo", n, n).Set("UmaKetto", n, ketto).SetKanji("UmaBamei", "ベンチホース", n).Set("UmaSex", n, "1");
      tk.Set("UmaTozai", n, "1").Set("UmaChok", n, "ﾁｮｳｷｮｳｼ").Set("UmaFutan", n, 570);
      for (int run = 0; run < kRuns; ++run) {
        // Groups of twelve horses meet every second week at one of three courses.
        const long day = 20818 - 14L * (run + 1) + (n % 2);
        const std::string date = Date(day), course = run % 3 == 0 ? "05" : run % 3 == 1 ? "08" : "09";
        const std::string key = date + course + Digits(1 + (n / 12) % 12, 2);
        RecordBuilder se("SE");
        Header(se, key, '7');
        se.Set("Wak", 1 + n % 8).Set("UmaNo", 1 + n % 12).Set("KettoNo", ketto).SetKanji("Bamei", "ベンチホース");
        se.Set("ChakuNyusen", 1 + (n + run) % 12).Set("ChakuKakutei", 1 + (n + run) % 12).Set("Time", 1335);
        se.Set("Ninki", 1 + (n * 7 + run) % 12).Set("HaronTimeL3", 345).Set("TimeDiff", "+003").SetKanji("Kisi", "騎手");
        for (int c = 1; c <= 4; ++c) se.Set("Corner", c, 1 + (n + c) % 12);
        const std::string bytes = se.Bytes();
        Write(HorseEntryCopyPath(bytes, folders).file, bytes);
        if (races.insert(key).second) {
          RecordBuilder ra("RA");
          Header(ra, key, '7');
          ra.SetKanji("Hondai", "ベンチ特別").SetKanji("Ryakusyo10", "ベンチ特別").Set("Kyori", 1800).Set("TrackCD", "18").Set("Tosu", 12);
          Write(StoredRecordPath(ra.Bytes(), folders).file, ra.Bytes());
        }
      }
    }
    Write(StoredRecordPath(tk.Bytes(), folders).file, tk.Bytes());
  }
  ~LongListStore() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  static std::string Digits(long n, int width) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(width) - std::min<std::size_t>(s.size(), static_cast<std::size_t>(width)), '0') + s;
  }
  static std::string Date(long days) {
    // Civil date of a day number (days since 1970-01-01).
    days += 719468;
    const long era = days / 146097, doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
    return Digits(yoe + era * 400 + (m <= 2), 4) + Digits(m, 2) + Digits(d, 2);
  }
  static void Header(RecordBuilder& b, const std::string& key, char kubun) {
    b.Set("DataKubun", std::string(1, kubun)).Set("MakeDate", key.substr(0, 8));
    b.Set("Year", key.substr(0, 4)).Set("Month", key.substr(4, 2)).Set("Day", key.substr(6, 2));
    b.Set("BabaNo", key.substr(8, 2)).Set("Kaiji", "05").Set("Nichi", "08").Set("Race", key.substr(10, 2));
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path root;
  Settings settings;
  StoreFolders folders;
};

void BM_SpecialHorses300(benchmark::State& state) {
  static LongListStore store;
  for (auto _ : state) {
    std::error_code ignored;
    fs::remove_all(fs::path(store.settings.DirXls), ignored);
    RecordingWindow window;
    RaceRow row;
    row.columns = {"東京", "11", "", "", "300", "", "", "20261220", LongListStore::kKey, ""};
    row.ticked = true;
    window.rows = {row};
    const ExportResult result = WriteSpecialHorseSheets(ExportRequest{window, store.settings, ""});
    if (!result.ok || result.saved.size() != 1) return state.SkipWithError("the export failed");
  }
  state.counters["horses"] = LongListStore::kHorses;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SpecialHorses300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
