// The workbook engine against libxlsxwriter, writing the same race workbook: 12 sheets of a
// header row and 18 runner rows over 300 columns, mixed text and numbers, bracket colours,
// the white whole-sheet fill, column widths, and bracket frames of hairlines and thin lines.
// Our side goes through the object model cell by cell, as the sheet writers do; the
// libxlsxwriter side is handed each cell's final format ready-made.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <array>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "sheets/model/excel_app.h"
#include "sheets/model/excel_constants.h"
#include "sheets/model/palette.h"
#include "sheets/model/sheet_excel.h"

namespace corvane {
namespace {

// Runners fill rows 7 to 24 under the header in row 6, across columns 1 to 300.
constexpr int kSheets = 12;
constexpr int kRunners = 18;
constexpr int kColumns = 300;
constexpr int kHeaderRow = 6;

const std::array<const char*, 8> kWords = {"ﾄﾘｹｼ", "中山", "1-2", "芝", "ダ", "良", "牡3", "アーモンドアイ"};

// Fixed names, so each iteration overwrites the last file and the size counter reads the final
// one.
std::filesystem::path BenchFile(const char* name) { return std::filesystem::temp_directory_path() / name; }

// What each cell holds, shared by both writers.
std::string HeaderText(int column) { return "見出" + std::to_string(column); }
// Column 3 and every fourth column hold text, and the rest hold numbers; in runner rows, column 1
// holds the bracket number on both sides.
bool IsTextCell(int column) { return column == 3 || column % 4 == 0; }
// Cycles through the eight words, so horse 1, column 4 takes kWords[5].
const char* TextOf(int horse, int column) { return kWords[static_cast<size_t>(horse + column) % kWords.size()]; }
// Horse 2, column 10 gives 3 + 1 = 4.0.
double NumberOf(int horse, int column) { return horse * 1.5 + column * 0.1; }
// Widths cycle through 4 to 8, so column 7 is 6 wide.
double WidthOf(int column) { return 4 + column % 5; }
// Walks the per-bracket runner counts, one digit each, until the horse falls in a bracket's range:
// with counts 2,2,2,2,2,2,3,3, horse 13 is bracket 7, and past the last count it answers 8. The
// pattern needs eight digit characters.
int BracketOf(int horse, const std::string& pattern) {
  int first = 1;
  for (int bracket = 1; bracket <= 8; ++bracket) {
    const int count = pattern[static_cast<size_t>(bracket - 1)] - '0';
    if (horse < first + count) return bracket;
    first += count;
  }
  return 8;
}

void WriteRaceSheet(Worksheet& ws) {
  // The sheet is cleared and filled white before anything else, so the header and bracket formats
  // below sit over that fill.
  ws.Cells().Clear();
  ws.Cells().Interior().SetColorIndex(2);
  for (int column = 1; column <= kColumns; ++column) {
    ws.Cells(kHeaderRow, column).SetValue(HeaderText(column));
    ws.Columns(column).SetColumnWidth(WidthOf(column));
  }
  const Range header = ws.Range(ws.Cells(kHeaderRow, 1), ws.Cells(kHeaderRow, kColumns));
  header.Font().SetColorIndex(2);
  header.Interior().SetColorIndex(39);
  header.SetHorizontalAlignment(xlCenter);
  // HairlineBorders and ThinFrame act on the shared CurrentRange, so it is set before each pair;
  // they get the range's row count, which is 1 for the header.
  CurrentRange = header;
  HairlineBorders(1);
  ThinFrame();

  const std::string pattern = BracketPattern(kRunners);
  for (int horse = 1; horse <= kRunners; ++horse) {
    const int row = kHeaderRow + horse;
    const int bracket = BracketOf(horse, pattern);
    const Range frame = ws.Cells(row, 1);
    frame.SetValue(std::to_string(bracket));
    frame.Interior().SetColorIndex(BracketColour(bracket));
    frame.Font().SetColorIndex(BracketFontColour(bracket));
    for (int column = 2; column <= kColumns; ++column) {
      if (IsTextCell(column)) ws.Cells(row, column).SetValue(TextOf(horse, column));
      else ws.Cells(row, column).SetValue(NumberOf(horse, column));
    }
  }
  int first = 1;
  for (int bracket = 1; bracket <= 8; ++bracket) {
    const int count = pattern[static_cast<size_t>(bracket - 1)] - '0';
    // One range per bracket, from its first runner's row to its last, across all columns.
    CurrentRange = ws.Range(ws.Cells(kHeaderRow + first, 1), ws.Cells(kHeaderRow + first + count - 1, kColumns));
    HairlineBorders(count);
    ThinFrame();
    first += count;
  }
  // Cleared so that later border calls cannot reach this sheet.
  CurrentRange = Range();
}

void BM_EngineRaceWorkbook(benchmark::State& state) {
  const auto path = BenchFile("corvane_bench_engine.xlsx");
  for (auto _ : state) {
    ExcelApplication app;
    Workbook& workbook = app.Workbooks().Add();
    while (workbook.Worksheets().Count() < kSheets) workbook.Worksheets().Add();
    for (int sheet = 1; sheet <= kSheets; ++sheet) WriteRaceSheet(workbook.Worksheets(sheet));
    if (!workbook.SaveAs(path)) state.SkipWithError("save failed");
  }
  // Size of the file the last iteration saved.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_EngineRaceWorkbook)->Unit(benchmark::kMillisecond);

// Re-exporting over last run's workbook: read it, clear and rewrite every sheet, save in place.
void BM_EngineRewriteRaceWorkbook(benchmark::State& state) {
  const auto path = BenchFile("corvane_bench_rewrite.xlsx");
  {
    ExcelApplication app;
    Workbook& workbook = app.Workbooks().Add();
    while (workbook.Worksheets().Count() < kSheets) workbook.Worksheets().Add();
    for (int sheet = 1; sheet <= kSheets; ++sheet) WriteRaceSheet(workbook.Worksheets(sheet));
    workbook.SaveAs(path);
  }
  for (auto _ : state) {
    ExcelApplication app;
    Workbook* workbook = app.Workbooks().Open(path);
    // Every sheet is rewritten over the opened content, and the book is saved to the same path.
    for (int sheet = 1; sheet <= kSheets; ++sheet) WriteRaceSheet(workbook->Worksheets(sheet));
    if (!workbook->Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_EngineRewriteRaceWorkbook)->Unit(benchmark::kMillisecond);

// ---- libxlsxwriter ---------------------------------------------------------------------------

struct CellLook {
  // The default look is a white fill, an automatic font and no borders; its key is 2.
  int fill = 2;   // palette index
  int font = 0;   // palette index, 0 automatic
  bool centre = false;
  uint8_t left = 0, right = 0, top = 0, bottom = 0;  // 0 none, 1 hair, 2 thin
  // Packs the look into one key for the format cache: fill in bits 0 to 7, font in bits 8 to 15,
  // centre in bit 16, and the borders four bits each from bit 20. Keys stay distinct only while
  // palette indexes are below 256.
  uint64_t Key() const {
    return uint64_t(fill) | uint64_t(font) << 8 | uint64_t(centre) << 16 | uint64_t(left) << 20 |
           uint64_t(right) << 24 | uint64_t(top) << 28 | uint64_t(bottom) << 32;
  }
};

// Holds one libxlsxwriter format per distinct look; the formats belong to the workbook given here,
// so a cache lives no longer than one workbook.
class Formats {
 public:
  explicit Formats(lxw_workbook* workbook) : workbook_(workbook) {}
  lxw_format* Get(const CellLook& look) {
    // A null placeholder reserves the slot, so one lookup both finds an existing format and makes
    // room for a new one.
    auto [found, added] = formats_.try_emplace(look.Key(), nullptr);
    if (!added) return found->second;
    lxw_format* format = workbook_add_format(workbook_);
    format_set_font_name(format, "ＭＳ Ｐゴシック");
    format_set_font_size(format, 11);
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_bg_color(format, static_cast<lxw_color_t>(PaletteRgb(look.fill)));
    // Font 0 leaves the colour unset, which keeps the automatic colour.
    if (look.font != 0) format_set_font_color(format, static_cast<lxw_color_t>(PaletteRgb(look.font)));
    if (look.centre) format_set_align(format, LXW_ALIGN_CENTER);
    // Weight 2 is a thin line, 1 a hairline, and anything else no line.
    auto line = [](uint8_t weight) { return weight == 2 ? LXW_BORDER_THIN : weight == 1 ? LXW_BORDER_HAIR : LXW_BORDER_NONE; };
    if (look.left) format_set_left(format, line(look.left));
    if (look.right) format_set_right(format, line(look.right));
    if (look.top) format_set_top(format, line(look.top));
    if (look.bottom) format_set_bottom(format, line(look.bottom));
    found->second = format;
    return format;
  }

 private:
  lxw_workbook* workbook_;
  std::unordered_map<uint64_t, lxw_format*> formats_;
};

void BM_LibxlsxwriterRaceWorkbook(benchmark::State& state) {
  const auto path = BenchFile("corvane_bench_libxlsxwriter.xlsx");
  for (auto _ : state) {
    lxw_workbook* workbook = workbook_new(path.string().c_str());
    Formats formats(workbook);
    const std::string pattern = BracketPattern(kRunners);
    for (int sheet = 1; sheet <= kSheets; ++sheet) {
      lxw_worksheet* ws = workbook_add_worksheet(workbook, (std::to_string(sheet) + "R").c_str());
      lxw_format* white = formats.Get(CellLook{});
      // Columns 301 onward get the default width and the white format, standing in for the
      // engine's whole-sheet fill.
      worksheet_set_column(ws, kColumns, LXW_COL_MAX - 1, 8.38, white);
      for (int column = 1; column <= kColumns; ++column) {
        worksheet_set_column(ws, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1), WidthOf(column), white);
      }
      for (int column = 1; column <= kColumns; ++column) {
        // The header is a one-row block: thin top and bottom, thin outer sides at columns 1 and
        // 300, hairlines between cells, fill 39, font 2, centred.
        CellLook look{39, 2, true, uint8_t(column == 1 ? 2 : 1), uint8_t(column == kColumns ? 2 : 1), 2, 2};
        worksheet_write_string(ws, kHeaderRow - 1, static_cast<lxw_col_t>(column - 1), HeaderText(column).c_str(),
                               formats.Get(look));
      }
      int first = 1;
      for (int bracket = 1; bracket <= 8; ++bracket) {
        const int count = pattern[static_cast<size_t>(bracket - 1)] - '0';
        for (int horse = first; horse < first + count; ++horse) {
          // libxlsxwriter counts from 0, so horse 1 lands in zero-based row 6, which is the
          // engine's row 7.
          const auto row = static_cast<lxw_row_t>(kHeaderRow + horse - 1);
          for (int column = 1; column <= kColumns; ++column) {
            CellLook look;
            // Borders are thin on the block's outer edges and hairlines inside: in a bracket of
            // three starting at horse 13, horse 13 has a thin top, horse 14 hairlines above and
            // below, and horse 15 a thin bottom.
            look.left = column == 1 ? 2 : 1;
            look.right = column == kColumns ? 2 : 1;
            look.top = horse == first ? 2 : 1;
            look.bottom = horse == first + count - 1 ? 2 : 1;
            if (column == 1) {
              look.fill = BracketColour(bracket);
              look.font = BracketFontColour(bracket);
              // The bracket number, with the bracket's fill and font colours.
              worksheet_write_number(ws, row, 0, bracket, formats.Get(look));
            } else if (IsTextCell(column)) {
              worksheet_write_string(ws, row, static_cast<lxw_col_t>(column - 1), TextOf(horse, column), formats.Get(look));
            } else {
              worksheet_write_number(ws, row, static_cast<lxw_col_t>(column - 1), NumberOf(horse, column), formats.Get(look));
            }
          }
        }
        first += count;
      }
    }
    // Closing writes the file and frees the workbook with its formats, so the Formats cache must
    // not be used after this.
    if (workbook_close(workbook) != LXW_NO_ERROR) state.SkipWithError("save failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_LibxlsxwriterRaceWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
