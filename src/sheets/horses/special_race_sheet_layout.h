// The layout of the special race sheet where it is its own: the registration slot's columns
// of a horse row and the formats of the horse rows. Everything else (header rows, column
// groups, past runs, horse record) is the race sheet's layout with RaceSheetShape's
// `registration` set.
#pragma once

#include <span>
#include <string>

#include "records/jv_tok.h"
#include "sheets/race/race_sheet_layout.h"

namespace corvane {

// A cell of horse row n from registration slot n of the TK record.
struct SlotColumn {
  int column;
  std::string (*text)(const JvTok& tok, int slot);
};
// Columns B to R of a horse row.
std::span<const SlotColumn> RegistrationSlotColumns();

// Slot `slot` of `tok` into row `row`.
void WriteRegistrationSlot(Worksheet& sheet, int row, const JvTok& tok, int slot);

// Fonts, alignments and formats of the rows of `horses` registered horses, and the frame of
// T6:AG down to the last of them (after the rows are written).
void LayOutRegisteredHorses(Worksheet& sheet, int horses);

}  // namespace corvane
