// The layout of a vote-count sheet as data: the header row, the totals, the blocks of used
// slots with their columns, fills, widths and frames. Nothing here reads the store.
#pragma once

#include <span>
#include <string_view>

#include "sheets/shared/sheet_grid.h"

namespace corvane {

// Row 5 holds the headers; the k-th row of a block is row k + 5.
inline constexpr int kVoteHeaderRow = 5;
constexpr int VoteRow(int k) { return k + kVoteHeaderRow; }
inline constexpr int kVoteTotalRow = 3;
inline constexpr int kVoteReturnedRow = 4;
// The win block holds at most this many horses (the record's win slots).
inline constexpr int kVoteMaxHorses = 28;
inline constexpr int kBracketSlots = 36;

// A total of the H1 record: its cell's column and the bet type (1 win ... 7 trio).
struct VoteTotal {
  int column;
  int betType;
};
// Win to exacta, always written.
std::span<const VoteTotal> VoteTotals();
inline constexpr VoteTotal kTrioTotal{Col("V"), 7};
inline constexpr int kTrifectaTotalColumn = Col("AA");

// A block of used slots: its columns, the header fill, the columns that are narrow and
// centred (from the first), its headers (written with the block; the quinella and exacta
// headers are part of the fixed row), and the status text of its slot loop.
struct SlotBlock {
  int first, last;
  int headerFill;
  int centred;        // columns from `first` centred (running number and horses)
  bool narrow;        // those columns width 6
  std::span<const std::string_view> headers;  // empty: written with the fixed row
  std::string_view status;                    // "" for no status
  int slots;
};
extern const SlotBlock kQuinellaBlock;  // I:M (bracket pairs in I:K when quinella is not sold)
extern const SlotBlock kExactaBlock;    // N:Q
extern const SlotBlock kTrioBlock;      // R:V
extern const SlotBlock kTrifectaBlock;  // W:AA

// The sheet cleared and whitened, printed landscape one page wide with rows 1-5 on every page,
// the widths, the centred cells and the headers of A to Q.
void LayOutVoteSheet(Worksheet& sheet);
// The win block's header colours and frame over its `horses` rows.
void FrameWinBlock(Worksheet& sheet, int horses);
// The bracket block: E6:G41 centred, E5:H41 framed.
void FrameBracketBlock(Worksheet& sheet);
// A block after its slots: headers, fill, widths, centring and the frame by the number of
// rows written (none for 0, hairlines between columns for 1, and between rows too for more).
void FinishSlotBlock(Worksheet& sheet, const SlotBlock& block, int rows);
// The print area of a written sheet: its used cells.
void FinishVotePrinting(Worksheet& sheet);
// The range E5:M5 filled as the quinella header (the bracket block shares it).
inline constexpr std::string_view kQuinellaHeaderFill = "E5:M5";

}  // namespace corvane
