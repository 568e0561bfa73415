// Exporting the vote counts of a full meeting day (three courses of 12 races of 18 runners,
// trio and trifecta on: about 1.1 million cells in three workbooks) from a store, against an
// engine-only baseline in the same run: the same layout calls, the same cell values (taken
// from the exported workbooks) and bracket colours written into new workbooks and saved,
// without reading the store. The peak resident size of the process is reported as well.
//
//   vote_sheet_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "acquire/store_paths.h"
#include "core/recording_window.h"
#include "records/popularity_sort.h"
#include "sheets/model/excel_app.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/vote/vote_sheet.h"
#include "sheets/vote/vote_sheet_layout.h"
#include "tests/sheets/support/vote_records.h"
#include "xlsx/error.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Three courses of 12 races with 18 runners give 36 sheets over three workbooks.
constexpr int kRaces = 12;
constexpr int kRunners = 18;
constexpr const char* kDate = "20240526";
struct Course {
  const char* code;
  const char* name;
};
constexpr Course kCourses[] = {{"05", "東京"}, {"08", "京都"}, {"03", "福島"}};

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A plain truncating write; the parent is created first because record paths are nested.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct VoteStore {
  VoteStore() {
    // A random suffix keeps runs apart; the destructor removes the tree and ignores errors.
    root = fs::temp_directory_path() / ("corvane_vote_sheet_bench_" + std::to_string(std::random_device{}()));
    const std::string text = xlsx::PathText(root) + "/";
    settings.DirDen = text + "RACE/";
    settings.DirUma = text + "MASTER/";
    settings.DirStf = text + "STAFF/";
    settings.DirOdz = text + "ODDS/";
    settings.DirXls = text + "XLS/";
    // The baseline books are saved directly under this root as well.
    settings.ProgramDir = root;
    settings.ExcelSiki = {1, 1, 1, 1, 1};
    const StoreFolders folders = StoreFolders::From(settings);
    // Writes an H1 and an H6 record for each of the 36 races: 72 files, placed by
    // StoredRecordPath.
    for (const Course& course : kCourses)
      for (int race = 1; race <= kRaces; ++race) {
        const std::string key = std::string(kDate) + course.code + Two(race);
        for (const std::string& record : {testing::H1(key, kRunners).Bytes(), testing::H6(key, kRunners).Bytes()})
          Write(StoredRecordPath(record, folders).file, record);
      }
  }
  ~VoteStore() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // One ticked row per race, with the runner count in the fifth column and the key in the ninth.
  std::vector<RaceRow> Rows() const {
    std::vector<RaceRow> rows;
    for (const Course& course : kCourses)
      for (int race = 1; race <= kRaces; ++race) {
        RaceRow row;
        const std::string key = std::string(kDate) + course.code + Two(race);
        row.columns = {course.name, Two(race), "", "", std::to_string(kRunners), "", "", kDate, key, ""};
        row.ticked = true;
        rows.push_back(row);
      }
    return rows;
  }
  // The name goes through std::u8string so the course name's bytes are read as UTF-8, not in the
  // narrow native encoding.
  fs::path Book(const Course& course) const {
    const std::string name = std::string(kDate) + course.name + "HY.xlsx";
    return fs::path(settings.DirXls) / "2024" / fs::path(std::u8string(name.begin(), name.end()));
  }

  fs::path root;
  Settings settings;
};

VoteStore& Store() {
  static VoteStore store;
  return store;
}

// ru_maxrss is the process's peak so far, in kilobytes on Linux, so it never falls during a run
// and includes the store setup and earlier benchmarks.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Deleting the three books first, with a missing file ignored, means each export starts with none
// on disk; success needs one saved book per course.
bool ExportOnce(VoteStore& store) {
  std::error_code ignored;
  for (const Course& course : kCourses) fs::remove(store.Book(course), ignored);
  RecordingWindow window;
  window.rows = store.Rows();
  const ExportResult result = WriteVoteCountSheets(ExportRequest{window, store.settings, ""});
  return result.ok && result.saved.size() == std::size(kCourses);
}

void BM_ExportMeetingDay(benchmark::State& state) {
  VoteStore& store = Store();
  for (auto _ : state) {
    if (!ExportOnce(store)) {
      state.SkipWithError("the export failed");
      return;
    }
  }
  // A plain total, not a rate: 36 races times the iterations, so 5 iterations report 180.
  state.counters["races"] = benchmark::Counter(std::size(kCourses) * kRaces * static_cast<double>(state.iterations()));
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ExportMeetingDay)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the export wrote per sheet below the header row, to be written again without the store.
struct Value {
  // Cell coordinates as exported; rows above the header are kept, and only the header row itself
  // is dropped.
  int row, column;
  std::string text;
};
using SheetValues = std::vector<Value>;

// Numbers become text through ShortNumberText, so every captured value is a string.
std::string ValueText(const xlsx::Sheet& sheet, int row, int column) {
  const xlsx::CellValue value = sheet.ValueAt(row, column);
  if (value.type == xlsx::CellType::Number) return ShortNumberText(value.number);
  return std::string(value.text);
}

// Runs one real export and reads the sheets back course by course, then race by race, so sheet c *
// 12 + race - 1 belongs to course c; an empty result means the export or an open failed.
std::vector<SheetValues> Capture(VoteStore& store) {
  std::vector<SheetValues> sheets;
  if (!ExportOnce(store)) return sheets;
  ExcelApplication app;
  for (const Course& course : kCourses) {
    Workbook* book = app.Workbooks().Open(store.Book(course));
    if (book == nullptr) return {};
    for (int race = 1; race <= kRaces; ++race) {
      SheetValues values;
      xlsx::Sheet& sheet = book->Worksheets(race).Data();
      for (const xlsx::Row& row : sheet.rows())
        for (const xlsx::Cell& cell : row.cells)
          if (cell.type != xlsx::CellType::Blank && row.index != kVoteHeaderRow)
            values.push_back({row.index, cell.column, ValueText(sheet, row.index, cell.column)});
      sheets.push_back(std::move(values));
    }
  }
  return sheets;
}

// Rows a block of used slots took: the last row holding its running number.
int BlockRows(const SheetValues& values, int column) {
  // The largest distance below the header of any value in the column: a running number five rows
  // down gives 5, and no values give 0.
  int rows = 0;
  for (const Value& v : values)
    if (v.column == column && v.row > kVoteHeaderRow) rows = std::max(rows, v.row - kVoteHeaderRow);
  return rows;
}

void BM_EngineOnlySameCells(benchmark::State& state) {
  VoteStore& store = Store();
  // Captured once per process before the timing loop, so reading the store is never timed.
  static const std::vector<SheetValues> written = Capture(store);
  // Any count other than 36 means Capture failed.
  if (written.size() != std::size(kCourses) * kRaces) {
    state.SkipWithError("the export to copy failed");
    return;
  }
  RecordingWindow window;
  std::size_t cells = 0;
  for (auto _ : state) {
    ExcelApplication app(&window);
    for (std::size_t c = 0; c < std::size(kCourses); ++c) {
      Workbook& book = app.Workbooks().Add();
      while (book.Worksheets().Count() < 13) book.Worksheets().Add();
      for (int race = 1; race <= kRaces; ++race) {
        const SheetValues& values = written[c * kRaces + static_cast<std::size_t>(race - 1)];
        Worksheet& sheet = book.Worksheets(race);
        LayOutVoteSheet(sheet);
        for (const Value& v : values) {
          // Numbers go back as text too, since Capture stored every value as a string.
          sheet.Cells(v.row, v.column).SetValue(v.text);
          // The bracket colours of the horse and bracket columns.
          if (v.row > kVoteHeaderRow && (v.column == Col("F") || v.column == Col("G") || v.column == Col("J") ||
                                         v.column == Col("K"))) {
            const int bracket = static_cast<int>(LeadingValue(v.text));
            sheet.Cells(v.row, v.column).Interior().SetColorIndex(BracketColour(bracket));
            sheet.Cells(v.row, v.column).Font().SetColorIndex(BracketFontColour(bracket));
          }
        }
        FrameWinBlock(sheet, kRunners);
        // Each slot block is finished over as many rows as the export filled, counted by the
        // running numbers in its first column.
        for (const SlotBlock* block : {&kQuinellaBlock, &kExactaBlock, &kTrioBlock, &kTrifectaBlock})
          FinishSlotBlock(sheet, *block, BlockRows(values, block->first));
        FrameBracketBlock(sheet);
        // Sums over all iterations and is divided by the iteration count below to give one day's
        // cells.
        cells += values.size();
      }
      // Fixed names, so each iteration overwrites the three baseline books.
      if (!book.SaveAs(store.root / ("baseline" + std::to_string(c) + ".xlsx"))) {
        state.SkipWithError("the baseline could not be saved");
        return;
      }
    }
  }
  state.counters["cells_per_day"] = benchmark::Counter(static_cast<double>(cells) / static_cast<double>(state.iterations()));
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_EngineOnlySameCells)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
