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

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_stores.h"
#include "records/popularity_sort.h"
#include "sheets/horses/horse_history_sheet.h"
#include "sheets/horses/horse_history_sheet_layout.h"
#include "sheets/model/excel_app.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/race/race_sheet.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "tools/record_builder.h"
#include "tools/sample_archive.h"
#include "xlsx/error.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

using bench::PeakMegabytes;

// The sample week's store with its first meeting day's race list.
struct SampleStore : bench::SampleWeekStore {
  SampleStore() : SampleWeekStore("horse_history_bench") {
    rows = Rows(ListKind::Meeting, saturday);
    ok = ok && !rows.empty();
  }
  std::vector<RaceRow> rows;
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
constexpr int kLongListHorses = 300;
constexpr int kLongListRuns = 30;

void BM_SpecialHorses300(benchmark::State& state) {
  static bench::RegistrationStore store("special_horses_bench", kLongListHorses, kLongListRuns);
  for (auto _ : state) {
    std::error_code ignored;
    fs::remove_all(fs::path(store.settings.DirXls), ignored);
    RecordingWindow window;
    window.rows = {store.Row()};
    const ExportResult result = WriteSpecialHorseSheets(ExportRequest{window, store.settings, ""});
    if (!result.ok || result.saved.size() != 1) return state.SkipWithError("the export failed");
  }
  state.counters["horses"] = kLongListHorses;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SpecialHorses300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
