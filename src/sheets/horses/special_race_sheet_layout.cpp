/*
 * Maps registration slot n of a TK record onto the cells of horse row n. Once every row is
 * written, it formats the horse rows and frames T to AG from the header row down to the last
 * horse.
 */
#include "sheets/horses/special_race_sheet_layout.h"

#include "records/text_routines.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

// Names and trainer names are trimmed of blanks, and the trainer code is joined to "CH" before it
// is written to R.
constexpr SlotColumn kSlotColumns[] = {
    {Col("B"), [](const JvTok& t, int n) { return t.UmaNo(n); }},
    {Col("C"), [](const JvTok& t, int n) { return std::string(TrimBlanks(t.UmaBamei(n))); }},
    {Col("D"), [](const JvTok& t, int n) { return t.UmaKigo(n); }},
    {Col("E"), [](const JvTok& t, int n) { return t.UmaFutan(n); }},
    {Col("F"), [](const JvTok& t, int n) { return t.UmaSex(n); }},
    {Col("O"), [](const JvTok& t, int n) { return t.UmaKoryu(n); }},
    {Col("P"), [](const JvTok& t, int n) { return t.UmaTozai(n); }},
    {Col("Q"), [](const JvTok& t, int n) { return std::string(TrimBlanks(t.UmaChok(n))); }},
    {Col("R"), [](const JvTok& t, int n) { return Joined("CH", t.UmaChokCode(n)); }},
};

}  // namespace

std::span<const SlotColumn> RegistrationSlotColumns() { return kSlotColumns; }

void WriteRegistrationSlot(Worksheet& sheet, int row, const JvTok& tok, int slot) {
  for (const SlotColumn& column : kSlotColumns) Put(sheet, row, column.column, column.text(tok, slot));
}

void LayOutRegisteredHorses(Worksheet& sheet, int horses) {
  const int last = RunnerRow(horses);
  LayOutRunnerColumns(sheet, last);
  FrameBlock(Block(sheet, kHeaderRow, Col("T"), last, Col("AG")), 2);
}

}  // namespace corvane
