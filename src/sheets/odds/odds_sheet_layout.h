// The layout of the odds sheet as data: the head cells, the captions of the odds table and
// the announcement table, where the matrix blocks start and how far apart they lie, and the
// bet types of the blocks in the order they are written. Nothing here reads the store.
#pragma once

#include <span>
#include <string_view>

#include "sheets/shared/sheet_grid.h"
#include "sheets/shared/sheet_printing.h"

namespace corvane {

// The six odds readers, as the tables below name them.
enum class OddsSource { Wak, Uma, Wide, Tan, Fuk, Tan3 };

// Row 5 holds the captions of the odds table (A to O) and of the announcement table (P to R);
// horse i of the table is in row i + 5.
inline constexpr int kOddsCaptionRow = 5;
constexpr int OddsTableRow(int i) { return i + kOddsCaptionRow; }
inline constexpr int kOddsTableColumns = 15;  // A to O
inline constexpr double kOddsColumnWidth = 6.5;
// Rows 1-2 (race and the time of the odds) head every printed page; the matrices are narrow,
// so pages are upright, one page across.
inline constexpr int kOddsPrintTitleRows = 2;
inline constexpr PrintLayout kOddsPrint{false, 0, 1, kOddsPrintTitleRows, 0, 0};

// Races of more horses than the records hold get the header area only.
inline constexpr int kMostRunners = 18;

// The captions of row 5, A to O.
std::span<const std::string_view> OddsTableCaptions();

// The announcement table: P5:R5 captions, then one row per bet type.
inline constexpr int kAnnouncementTimeColumn = Col("P");
inline constexpr int kAnnouncementTypeColumn = Col("Q");
inline constexpr int kAnnouncementVotesColumn = Col("R");
std::span<const std::string_view> AnnouncementCaptions();  // 発表時間 式別 票数

// A row of the announcement table: the bet type, the reader whose announcement time it
// shows, and that reader's member holding the vote total.
struct AnnouncementRow {
  int row;
  std::string_view betType;
  OddsSource source;
  std::string_view votes;
};
std::span<const AnnouncementRow> AnnouncementRows();

// Where the first matrix block starts and how far one horse block is from the next. With
// the fixed block size (OdzTosu), fields of up to 17 horses take the rows of an 18-horse
// field.
constexpr int FirstOddsBlockRow(int runners, bool fixedSize) {
  return fixedSize && runners <= 17 ? 26 : runners + 8;
}
constexpr int OddsBlockStep(int runners, bool fixedSize) {
  return fixedSize && runners <= 17 ? 21 : runners + 3;
}
// The bracket block has its 8 brackets whatever the field.
inline constexpr int kBrackets = 8;
inline constexpr int kBracketBlockStep = 11;
inline constexpr std::string_view kBracketBlockTitle = "枠連";

// Two-horse blocks in the order written; `flag` indexes Settings::ExcelSiki. The progress
// bar moves on after a block whether or not it was written, except between the two
// quinella-place blocks, where it moves only when they are written.
enum class PairValue { Odds, WideLow, WideHigh };
struct PairBlock {
  std::string_view title;
  int flag;
  OddsSource source;
  PairValue value;
  bool stepWhenLeftOut;
};
std::span<const PairBlock> PairBlocks();

// Three-horse blocks in the order written: one matrix per first horse.
struct TripleBlock {
  std::string_view title;
  int flag;
  OddsSource source;
};
std::span<const TripleBlock> TripleBlocks();

// Palette indexes of the sheet.
inline constexpr int kOddsSheetFill = 2;      // white
inline constexpr int kOddsCaptionFont = 2;    // white
inline constexpr int kOddsCaptionFill = 39;   // lavender

// A2's text for records without an announcement time, by data kubun: the kind of odds they
// are; empty for intermediate odds (their time is shown) and kinds without a label.
std::string_view OddsKindLabel(char dataKubun);

// The whole sheet cleared, whitened and given its column width, printed landscape one page
// wide, A1 selected, the captions of row 5 (A to R) and the bet types of the announcement
// table written and centred.
void LayOutOddsSheet(Worksheet& sheet);
// Centring, caption colours and frames of the odds table of `runners` horses.
void FormatOddsTable(Worksheet& sheet, int runners);
// The lines of a table or matrix: hairlines inside, a thin frame around.
void FrameOddsRange(const Range& range);
// A matrix of `size` rows and columns under its header row `row` (numbers in column A):
// framed, its odds with one decimal.
void FrameOddsMatrix(Worksheet& sheet, int row, int size);
// Print area and page breaks of a written odds sheet: no table split between pages.
void FinishOddsPrinting(Worksheet& sheet, std::span<const RowBlock> tables);

}  // namespace corvane
