/*
 * Holds the fixed layout of a vote-count sheet and the calls that apply it. LayOutVoteSheet must
 * come first, since it clears the whole sheet, sets printing and widths and writes headers A to Q.
 * The writer then fills each block and calls FrameWinBlock, FinishSlotBlock or FrameBracketBlock
 * after that block's cells. FinishVotePrinting comes last. The SlotBlock constants tell
 * FinishSlotBlock each block's columns, fill, narrow and centred columns, headers and status text.
 */
#include "sheets/vote/vote_sheet_layout.h"

#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/shared/sheet_printing.h"

namespace corvane {
namespace {

// 17 headers, one per column from A (1) to Q (17); the trio and trifecta headers come with their
// blocks, only when those are written.
constexpr std::string_view kFixedHeaders[] = {
    "馬番", "人気", "単勝", "複勝", "No", "枠番", "枠番", "枠連", "No",
    "馬番", "馬番", "馬連", "ワイド", "No", "馬番", "馬番", "馬単",
};
constexpr std::string_view kTrioHeaders[] = {"No", "馬番", "馬番", "馬番", "３連複"};
constexpr std::string_view kTrifectaHeaders[] = {"No", "馬番", "馬番", "馬番", "３連単"};

// The totals for bet types 1 to 6, in the columns that close their blocks: H closes the bracket
// block, L and M the quinella block, Q the exacta block. Type 7 is kTrioTotal, written only with
// the trio block.
constexpr VoteTotal kTotals[] = {
    {Col("C"), 1}, {Col("D"), 2}, {Col("H"), 3}, {Col("L"), 4}, {Col("M"), 5}, {Col("Q"), 6},
};

struct Width {
  std::string_view columns;
  double width;
};
constexpr double kEveryColumnWidth = 10;
// These are applied after the width of 10 given to every column, so they override it.
// FinishSlotBlock's narrow width of 6 comes later still.
constexpr Width kWidths[] = {{"A:B", 4}, {"E:G", 4}, {"J:K", 4}, {"I:I", 5}};
constexpr double kNarrowWidth = 6;

constexpr int kWhite = 2;
constexpr int kLavender = 39;

}  // namespace

// Fields in order: first and last column, header fill, centred count, narrow, headers, status and
// slots. The quinella and exacta headers are empty because they are in the fixed row.
const SlotBlock kQuinellaBlock{Col("I"), Col("M"), 35, 3, false, {}, "", 153};
const SlotBlock kExactaBlock{Col("N"), Col("Q"), 36, 3, true, {}, "馬単 票数 ", 306};
const SlotBlock kTrioBlock{Col("R"), Col("V"), 35, 4, true, kTrioHeaders, "３連複 票数 ", 816};
const SlotBlock kTrifectaBlock{Col("W"), Col("AA"), 36, 4, true, kTrifectaHeaders, "３連単 票数 ", 4896};

std::span<const VoteTotal> VoteTotals() { return kTotals; }

// Landscape, one page across, the race and the headers on every page.
constexpr PrintLayout kVotePrint{true, 0, 1, kVoteHeaderRow, 0, 0};

void FinishVotePrinting(Worksheet& sheet) { FinishPrinting(sheet, kVotePrint, {}); }

void LayOutVoteSheet(Worksheet& sheet) {
  sheet.Select();
  // Old counts and formats from an earlier export disappear here, which is why every other step
  // follows it.
  sheet.Cells().Clear();
  SetPrintLayout(sheet, kVotePrint);
  sheet.Cells().Interior().SetColorIndex(kWhite);
  sheet.Columns().SetColumnWidth(kEveryColumnWidth);
  for (const Width& w : kWidths) sheet.Columns(w.columns).SetColumnWidth(w.width);
  sheet.Rows(kVoteHeaderRow).SetHorizontalAlignment(xlCenter);
  sheet.Range("A1:B2").SetHorizontalAlignment(xlCenter);
  // The totals are amounts of votes: thousands separated.
  Block(sheet, kVoteTotalRow, Col("B"), kVoteReturnedRow, Col("AA")).SetNumberFormatLocal("#,##0");
  for (std::size_t i = 0; i < std::size(kFixedHeaders); ++i)
    Put(sheet, kVoteHeaderRow, 1 + static_cast<int>(i), kFixedHeaders[i]);
}

void FrameWinBlock(Worksheet& sheet, int horses) {
  const Range header = sheet.Range("A5:D5");
  header.Interior().SetColorIndex(kLavender);
  header.Font().SetColorIndex(kWhite);
  FrameBlock(Block(sheet, kVoteHeaderRow, Col("A"), VoteRow(horses), Col("D")), 2);
}

void FrameBracketBlock(Worksheet& sheet) {
  Block(sheet, VoteRow(1), Col("E"), VoteRow(kBracketSlots), Col("G")).SetHorizontalAlignment(xlCenter);
  FrameBlock(Block(sheet, kVoteHeaderRow, Col("E"), VoteRow(kBracketSlots), Col("H")), 2);
}

void FinishSlotBlock(Worksheet& sheet, const SlotBlock& block, int rows) {
  for (std::size_t i = 0; i < block.headers.size(); ++i)
    Put(sheet, kVoteHeaderRow, block.first + static_cast<int>(i), block.headers[i]);
  // The quinella fill spans E5:M5, so the bracket block's header E:H takes the same colour. Every
  // other block fills only its own header cells.
  const Range header = block.first == kQuinellaBlock.first ? sheet.Range(kQuinellaHeaderFill)
                                                           : Block(sheet, kVoteHeaderRow, block.first,
                                                                   kVoteHeaderRow, block.last);
  header.Interior().SetColorIndex(block.headerFill);
  // Exacta: N (14) + 3 - 1 = 16 (P), so the running number and both horses are centred and the
  // count in Q is not; for trio, R (18) + 4 - 1 = 21 (U).
  const int centredLast = block.first + block.centred - 1;
  // A row-1 range carries the width to its whole columns.
  if (block.narrow) Block(sheet, 1, block.first, 1, centredLast).SetColumnWidth(kNarrowWidth);
  // With 0 rows nothing is centred or framed. Three exacta pairs centre N6:P8 and frame N5:Q8.
  if (rows >= 1) Block(sheet, VoteRow(1), block.first, VoteRow(rows), centredLast).SetHorizontalAlignment(xlCenter);
  if (rows >= 1) FrameBlock(Block(sheet, kVoteHeaderRow, block.first, VoteRow(rows), block.last), rows == 1 ? 1 : 2);
}

}  // namespace corvane
