/*
 * Turns the foal sheet's layout tables into worksheet calls. These cover fixed captions, column
 * widths, row heights, and a table of formats applied over cell areas. LayOutFoalSheet clears
 * every cell, so it must run before anything is written. FrameFoalCaptions, FrameFoalBrackets and
 * FinishFoalPrinting run once the cells are filled. The last two derive each bracket's rows from
 * BracketOf and the field size, so the frames and the kept-together page blocks cover the same
 * rows. Lines joins a cell's texts with line feeds, and DistanceBand names the band shown in the
 * captions and the records.
 */
#include "sheets/foal/foal_sheet_layout.h"

#include <vector>

#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/shared/sheet_printing.h"

namespace corvane {
namespace {

// Each caption holds four lines, one per line of the runner cells beneath it; Caption in the sheet
// reads exactly four.
constexpr std::string_view kPedigreeCaption[] = {"　父", "　馬　名", "　母", "　母の父  馬主"};
constexpr std::string_view kOddsCaption[] = {"単勝", "人気(ＤＭ)", "馬体重", "増減"};
constexpr std::string_view kPastRunCaption[] = {"馬場 月日 ﾚｰｽ ｸﾗｽ 頭数 着順", "距離 ﾀｲﾑ 騎手 斤量 人気",
                                                "1(2)着馬 着差 馬体重 増減", "天候 馬場状態 上り ｺｰﾅｰ位置"};
// Five titles, one for each column from G to K.
constexpr std::string_view kPastRunTitles[] = {"前走", "前々走", "３走", "４走", "５走"};

struct ColumnWidth {
  std::string_view columns;
  double width;
};
// This width is given to every column first; the entries of kWidths then override it for A to K.
constexpr double kEveryColumnWidth = 5;
constexpr ColumnWidth kWidths[] = {
    {"A:B", 2.5}, {"C:C", 21}, {"D:D", 8}, {"E:E", 13}, {"F:F", 10}, {"G:K", 23.5},
};
constexpr double kRowHeight = 15;
// Rows 3 to the last runner hold four lines of up to 10 points. The height follows from the
// lines: the Japanese fonts a spreadsheet substitutes where ＭＳ ゴシック is missing set their
// lines about one and a half times the type size apart.
constexpr double LinesHeight(int lines, double points) { return lines * points * 1.5 + 4; }
// 4 × 10 × 1.5 + 4 = 64 points.
constexpr double kRunnerRowHeight = LinesHeight(4, 10);

enum class Format { VerticalCentre, Top, Centre, Right, Stacked, Gothic, Wrap, Size14, Size10, Size9 };

// An area of columns `first` to `last` from row `row`, down to the last runner's row when
// `toLastRunner` is set.
struct FoalFormat {
  std::string_view first, last;
  int row;
  bool toLastRunner;
  Format format;
};
// Entries are applied in order, so where two of them set the same property on the same cell, the
// later one wins.
constexpr FoalFormat kFormats[] = {
    {"A", "A", 1, false, Format::Size14},
    {"A", "K", 3, false, Format::VerticalCentre},
    {"A", "B", 4, true, Format::VerticalCentre},
    {"C", "C", 4, true, Format::Top},
    {"A", "A", 1, false, Format::Centre},
    {"A", "A", 2, false, Format::Centre},
    {"F", "F", 1, false, Format::Centre},  // the start time
    {"A", "B", 3, false, Format::Centre},
    {"D", "F", 3, false, Format::Centre},
    {"G", "K", 2, false, Format::Centre},
    {"A", "B", 4, true, Format::Centre},
    {"E", "F", 4, true, Format::Centre},
    {"D", "D", 4, true, Format::Right},
    {"K", "K", 3, false, Format::Right},
    {"A", "B", 3, false, Format::Stacked},
    {"J", "K", 3, false, Format::Gothic},
    // Every four-line cell wraps at its line feeds, the runner columns C to F as well.
    {"C", "K", 3, true, Format::Wrap},
    {"C", "K", 4, true, Format::Size10},
    {"A", "B", 3, false, Format::Size10},
    {"K", "K", 3, false, Format::Size10},
    {"C", "J", 3, false, Format::Size9},
};

constexpr int kWhite = 2;
constexpr int kLavender = 39;

// Each format sets exactly one property on the whole range.
void Apply(const Range& range, Format format) {
  switch (format) {
    case Format::VerticalCentre: range.SetVerticalAlignment(xlCenter); break;
    case Format::Top: range.SetVerticalAlignment(xlTop); break;
    case Format::Centre: range.SetHorizontalAlignment(xlCenter); break;
    case Format::Right: range.SetHorizontalAlignment(xlRight); break;
    case Format::Stacked: range.SetOrientation(xlVertical); break;
    case Format::Gothic: range.Font().SetName("ＭＳ ゴシック"); break;
    case Format::Wrap: range.SetWrapText(true); break;
    case Format::Size14: range.Font().SetSize(14); break;
    case Format::Size10: range.Font().SetSize(10); break;
    case Format::Size9: range.Font().SetSize(9); break;
  }
}

}  // namespace

// For example, {"a", "b"} gives "a\nb". An empty line still adds its separator, so {"", "x"} gives
// "\nx" and the later lines keep their positions. An empty list gives an empty string.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  bool first = true;
  for (std::string_view line : lines) {
    if (!first) out += '\n';
    first = false;
    out.append(line);
  }
  return out;
}

std::span<const std::string_view> FoalPedigreeCaption() { return kPedigreeCaption; }
std::span<const std::string_view> FoalOddsCaption() { return kOddsCaption; }
std::span<const std::string_view> FoalPastRunCaption() { return kPastRunCaption; }
std::span<const std::string_view> FoalPastRunTitles() { return kPastRunTitles; }

// The band edges: 1600 gives 短距離, 1601 and 2200 give 中距離, and 2201 gives 長距離. Any value below
// 1601, zero included, counts as short.
std::string_view DistanceBand(int metres) {
  if (metres < 1601) return "短距離";
  if (metres <= 2200) return "中距離";
  return "長距離";
}

// Landscape, one page across, the heading and captions on every page.
constexpr PrintLayout kFoalPrint{true, 0, 1, kFoalCaptionRow, 0, 0};

// Each of brackets 1 to 8 that holds horses becomes one block. For example, a span starting at
// horse 5 with 2 horses covers rows 8 to 9. Empty brackets are left out.
void FinishFoalPrinting(Worksheet& sheet, int runners) {
  std::vector<RowBlock> brackets;
  for (int bracket = 1; bracket <= 8; ++bracket) {
    const BracketSpan span = BracketOf(runners, bracket);
    if (span.horses > 0) brackets.push_back({FoalRow(span.first), FoalRow(span.first + span.horses - 1)});
  }
  FinishPrinting(sheet, kFoalPrint, brackets, kFoalLastColumn);
}

// With no runners, `last` is row 3, the caption row.
void LayOutFoalSheet(Worksheet& sheet, int runners) {
  const int last = FoalRow(runners);
  sheet.Select();
  // Clearing comes first, so that a sheet reused for a smaller field loses the previous race's
  // rows.
  sheet.Cells().Clear();
  SetPrintLayout(sheet, kFoalPrint);
  sheet.Cells().Interior().SetColorIndex(kWhite);
  sheet.Cells().SetRowHeight(kRowHeight);
  sheet.Columns().SetColumnWidth(kEveryColumnWidth);
  // Setting the height on column A alone resizes the whole rows, from the caption row to the last
  // runner.
  Block(sheet, kFoalCaptionRow, 1, last, 1).SetRowHeight(kRunnerRowHeight);
  for (const ColumnWidth& width : kWidths) sheet.Columns(width.columns).SetColumnWidth(width.width);

  // The race number and going in rows 1 and 2 span columns A and B.
  sheet.Range("A1:B1").SetMergeCells(true);
  sheet.Range("A2:B2").SetMergeCells(true);
  for (const FoalFormat& f : kFormats) {
    // A field without runners has no runner rows to format.
    if (f.toLastRunner && last < f.row) continue;
    Apply(Block(sheet, f.row, Col(f.first), f.toLastRunner ? last : f.row, Col(f.last)), f.format);
  }
  // The titles go to row 2, above the past-run captions of row 3.
  for (std::size_t k = 0; k < std::size(kPastRunTitles); ++k)
    Put(sheet, 2, kFoalPastRunColumn + static_cast<int>(k), kPastRunTitles[k]);
}

void FrameFoalCaptions(Worksheet& sheet) {
  const Range captions = Block(sheet, kFoalCaptionRow, 1, kFoalCaptionRow, kFoalLastColumn);
  captions.Interior().SetColorIndex(kLavender);
  captions.Font().SetColorIndex(kWhite);
  FrameBlock(captions, 1);
}

// Uses the same spans as FinishFoalPrinting, so each frame matches a block that is kept on one
// page.
void FrameFoalBrackets(Worksheet& sheet, int runners) {
  for (int bracket = 1; bracket <= 8; ++bracket) {
    const BracketSpan span = BracketOf(runners, bracket);
    if (span.horses <= 0) continue;
    FrameBlock(Block(sheet, FoalRow(span.first), 1, FoalRow(span.first + span.horses - 1), kFoalLastColumn),
               span.horses);
  }
}

}  // namespace corvane
