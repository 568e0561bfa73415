// The layout of the horse-history sheets (the per-horse results sheet and the special horses
// sheet share it) as data: the race head rows, the 35 columns of a horse block with their
// headers and widths, the cells of a run row and the formats of a block. A block whose
// header row is r uses row r - 2 (record labels, market and name-origin labels), r - 1 (the
// horse's line), r (headers) and r + 1 .. r + n (its n runs, newest first).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "records/jv_den.h"
#include "records/jv_sei.h"
#include "records/record_reader.h"
#include "sheets/race/race_sheet_layout.h"
#include "sheets/shared/sheet_printing.h"

namespace corvane {

inline constexpr int kHistoryHeadRows = 4;  // the race's rows, repeated on every printed page
inline constexpr int kFirstHistoryHeaderRow = 8;
// The next block's header row after a block with `runs` run rows.
constexpr int NextHistoryHeaderRow(int headerRow, int runs) { return headerRow + runs + 4; }
// A horse's rows on paper: its horse line above the header row to the row before the next
// horse's line.
constexpr RowBlock HorseBlockRows(int headerRow, int runs) { return {headerRow - 1, NextHistoryHeaderRow(headerRow, runs) - 2}; }
inline constexpr int kLastHistoryColumn = Col("AI");

// Headers and widths of columns A to AI.
std::span<const ColumnHeader> HistoryHeaders();

// A head-row cell from the race's record (RA or TK: both name these members alike).
using HistoryHeadCell = RaceHeadCell;
std::span<const HistoryHeadCell> HistoryHeadCells();

// A run-row cell from the run's own SE record.
struct RunCell {
  int column;
  std::string (*text)(const JvSei&);
};
std::span<const RunCell> HistoryRunCells();
// A run-row cell from the RA record of the run's race.
struct PastRaceCell {
  int column;
  std::string (*text)(const JvDen&);
};
std::span<const PastRaceCell> HistoryPastRaceCells();
inline constexpr int kInnerOuterColumn = Col("E");  // only at courses "04" and "08"
inline constexpr int kBracketColumn = Col("AB");    // empty for bracket "0"

// The sheet cleared, whitened and selected, printed landscape one page wide with the head rows
// on every page, the head rows' fixed labels, centring and the column widths.
void LayOutHistorySheet(Worksheet& sheet);
// Print area and page breaks of a written sheet: every horse's block whole on one page.
void FinishHistoryPrinting(Worksheet& sheet, std::span<const RowBlock> horses);
// The head rows from the race's record (`raceRecord`: RA true, TK false); `runners` goes to
// K4.
void WriteHistoryHead(Worksheet& sheet, const RecordReader& race, bool raceRecord, std::string_view runners);
// Header row r with its fill, white text, hairlines and frame, the record labels of row
// r - 2 and the centring of the horse line.
void LayOutHistoryBlock(Worksheet& sheet, int headerRow);
// The fill of a run's placing (1st 38, 2nd 34, 3rd 36) and of a favourite's popularity (40).
void MarkRun(Worksheet& sheet, int row, int place, bool favourite);
// Formats of runs r + 1 .. r + n: dates, "0.0", centring, hairlines (vertical only for one
// run) and the thin frame.
void LayOutHistoryRuns(Worksheet& sheet, int headerRow, int runs);

}  // namespace corvane
