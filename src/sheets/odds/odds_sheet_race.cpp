// One race's odds sheet: the head, the announcement table, the odds table with its rankings
// and the matrix blocks below it.
#include <algorithm>
#include <string>
#include <vector>

#include "records/odds_common.h"
#include "records/text_routines.h"
#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/odds/odds_sheet_job.h"
#include "sheets/shared/sheet_text.h"
#include "xlsx/sheet.h"

namespace corvane {

// Maps an odds kind to its reader. The return after the switch handles a value that matches no
// case by falling back to the bracket reader `wak`.
const OddsReader& OddsReaders::Of(OddsSource source) const {
  switch (source) {
    case OddsSource::Wak: return wak;
    case OddsSource::Uma: return uma;
    case OddsSource::Wide: return wide;
    case OddsSource::Tan: return tan;
    case OddsSource::Fuk: return fuk;
    case OddsSource::Tan3: return tan3;
  }
  return wak;
}

// The non-const overload forwards to the const lookup, so the source-to-reader mapping is written
// once. The result refers to a member of this non-const object.
OddsReader& OddsReaders::Of(OddsSource source) {
  return const_cast<OddsReader&>(static_cast<const OddsReaders&>(*this).Of(source));
}

namespace {

using WakText = std::string (*)(const vWak&);
// One head cell in row 1: where it goes and the function that turns the O1 record into its text.
struct HeadCell {
  int row;
  int column;
  WakText text;
};
constexpr HeadCell kHeadCells[] = {
    {1, Col("A"), [](const vWak& w) { return w.Baba(); }},
    {1, Col("B"), [](const vWak& w) { return w.Race(); }},
    {1, Col("C"), [](const vWak& w) { return ShortJapaneseDate(w.JvDate()); }},
    {1, Col("E"), [](const vWak& w) { return w.Kaiji() + "回"; }},
    {1, Col("F"), [](const vWak& w) { return w.Nichi() + "日"; }},
    {1, Col("I"), [](const vWak& w) { return w.Tosu(); }},
    {1, Col("J"), [](const vWak&) { return std::string("登録"); }},
    {1, Col("K"), [](const vWak& w) { return w.SyussoTosu(); }},
    {1, Col("L"), [](const vWak&) { return std::string("出走"); }},
};

// Intermediate odds carry their announcement time; the other kinds have zeros there.
bool Announced(const OddsReader& reader) {
  // Reads one byte at offset 3 of the record. Only "1" counts as announced, so an empty view or
  // any other kind returns false and the time cell stays blank.
  const std::string_view kubun = reader.Bytes(3, 1);
  return kubun == "1";
}

// A2: when the odds shown were announced, or what kind of odds they are.
std::string ShownTime(const vWak& wak) {
  // The kind byte at offset 3 selects the label. A missing byte is passed as a blank, so
  // OddsKindLabel always gets a character.
  const std::string_view kubun = wak.Bytes(3, 1);
  const std::string_view label = OddsKindLabel(kubun.empty() ? ' ' : kubun[0]);
  // A kind with no label shows the announcement time followed by 現在. Any other kind shows its
  // label in A2.
  return label.empty() ? wak.OddsTime() + "現在" : std::string(label);
}

// Joins course, race number, date and meeting numbers with their units for the window's first
// status field.
std::string StatusLine(const vWak& w) {
  return w.Baba() + " " + w.Race() + "R " + w.Year() + "年 " + w.Month() + "月 " + w.Day() + "日 " +
         w.Kaiji() + "回 " + w.Nichi() + "日";
}

// One announcement row per entry of AnnouncementRows, each reading the reader of its own odds
// kind.
void WriteAnnouncements(Worksheet& sheet, const OddsReaders& readers) {
  for (const AnnouncementRow& row : AnnouncementRows()) {
    const OddsReader& reader = readers.Of(row.source);
    const bool loaded = reader.Loaded();
    // The time is written only when the reader is loaded and its kind byte marks announced odds.
    // Otherwise the cell is cleared to an empty text.
    Put(sheet, row.row, kAnnouncementTimeColumn, loaded && Announced(reader) ? reader.GetOdds() : std::string());
    // An unloaded source shows "0票". A loaded one shows the leading number of its votes field
    // followed by 票.
    Put(sheet, row.row, kAnnouncementVotesColumn,
        (loaded ? LeadingNumber(reader.Get(row.votes)) : std::string("0")) + "票");
  }
}

// The number of horses the sheet lays out: 0 (header area only) when the O1 field is not a
// number or names more horses than the records hold.
int SheetRunners(const vWak& wak) {
  // The horse count of the O1 record, taken as a number. WriteOddsSheet treats anything under 2 as
  // "head only".
  const int runners = PlainNumber(wak.Tosu());
  return runners <= kMostRunners ? runners : 0;
}

// Horse numbers first..last (1-based) that share a bracket, one run at a time.
template <typename Fn>
void ForEachBracketRun(const vWak& wak, int runners, Fn fn) {
  // Extends each run while the next horse has the same bracket. Example: brackets 1,1,2,3,3 for
  // five runners give calls (1,2,1), (3,3,2) and (4,5,3). A bracket that reappears after a gap
  // gets a second run.
  for (int first = 1; first <= runners;) {
    const int bracket = wak.Wakjun(first);
    int last = first;
    while (last < runners && wak.Wakjun(last + 1) == bracket) ++last;
    fn(first, last, bracket);
    first = last + 1;
  }
}

// Sets both the fill and the font colour from the bracket number, so the text stays readable on
// every bracket colour.
void Colour(const Range& range, int bracket) {
  range.Interior().SetColorIndex(BracketColour(bracket));
  range.Font().SetColorIndex(BracketFontColour(bracket));
}

// One row per horse number. The row also carries rank i of each sorted list.
void WriteTable(OddsSheetJob& job, Worksheet& sheet, const vWak& wak, int runners) {
  for (int i = 1; i <= runners; ++i) {
    // Events are let through once per horse, which keeps the window responsive during a long race.
    job.window.LetEventsThrough();
    const int row = OddsTableRow(i);
    const std::string rank = std::to_string(i);
    // A to F hold horse i's own values in horse-number order: number, win odds, low and high place
    // odds, and their popularity ranks.
    Put(sheet, row, Col("A"), wak.Uma(i));
    Put(sheet, row, Col("B"), wak.Tan(i));
    Put(sheet, row, Col("C"), wak.FukL(i));
    Put(sheet, row, Col("D"), wak.FukH(i));
    Put(sheet, row, Col("E"), wak.TanNinki(i));
    Put(sheet, row, Col("F"), wak.FukNinki(i));
    // G, J and M repeat the rank. H/I, K/L and N/O hold the horse and odds at that rank of the
    // win, low-place and high-place lists. WriteOddsSheet sorts them with Odds_Ninki_Sort first,
    // so these columns depend on that call coming earlier.
    Put(sheet, row, Col("G"), rank);
    Put(sheet, row, Col("H"), wak.SrtTanUma(i));
    Put(sheet, row, Col("I"), wak.SrtTan(i));
    Put(sheet, row, Col("J"), rank);
    Put(sheet, row, Col("K"), wak.SrtFukLUma(i));
    Put(sheet, row, Col("L"), wak.SrtFukL(i));
    Put(sheet, row, Col("M"), rank);
    Put(sheet, row, Col("N"), wak.SrtFukHUma(i));
    Put(sheet, row, Col("O"), wak.SrtFukH(i));
    // Progress moves by one per horse.
    job.Advance();
  }
  // Only column A, the horse numbers, takes bracket colours: one block per run of horses that
  // share a bracket.
  ForEachBracketRun(wak, runners, [&](int first, int last, int bracket) {
    Colour(Block(sheet, OddsTableRow(first), Col("A"), OddsTableRow(last), Col("A")), bracket);
  });
}

// The header row and column of a horse matrix at `row`: horse numbers on their brackets'
// colours, title cell and headers centred.
void HorseHeaders(Worksheet& sheet, const vWak& wak, int titleRow, int row, int runners) {
  // Centres the header row from the title row across the `runners` horse columns plus the label
  // column. It also centres column 1 down to the last horse row.
  Block(sheet, titleRow, 1, row, runners + 1).SetHorizontalAlignment(xlCenter);
  Block(sheet, titleRow, 1, row + runners, 1).SetHorizontalAlignment(xlCenter);
  ForEachBracketRun(wak, runners, [&](int first, int last, int bracket) {
    // The offset of 1 skips the label column and the header row. Horse n sits in column n+1 across
    // the top and in row `row`+n down the side.
    Colour(Block(sheet, row, first + 1, row, last + 1), bracket);
    Colour(Block(sheet, row + first, 1, row + last, 1), bracket);
  });
}

// The bracket matrix is always kBrackets square, whatever the runner count. It returns the row
// after a fixed kBracketBlockStep.
int WriteBracketBlock(OddsSheetJob& job, Worksheet& sheet, const vWak& wak, int row) {
  job.Status(std::string(kBracketBlockTitle));
  Put(sheet, row, 1, kBracketBlockTitle);
  Block(sheet, row, 1, row, kBrackets + 1).SetHorizontalAlignment(xlCenter);
  Block(sheet, row, 1, row + kBrackets, 1).SetHorizontalAlignment(xlCenter);
  for (int a = 1; a <= kBrackets; ++a) {
    job.window.LetEventsThrough();
    const std::string number = std::to_string(a);
    Put(sheet, row, a + 1, number);
    Put(sheet, row + a, 1, number);
    // Each bracket's column and row header takes its own colour, one cell at a time.
    Colour(sheet.Cells(row, a + 1), a);
    Colour(sheet.Cells(row + a, 1), a);
    // Both halves and the same-bracket diagonal.
    for (int b = 1; b <= kBrackets; ++b) Put(sheet, row + b, a + 1, wak.Odds(a, b));
    // Progress moves by one per bracket.
    job.Advance();
  }
  FrameOddsMatrix(sheet, row, kBrackets);
  // The next block starts a fixed distance below, however many brackets hold horses.
  return row + kBracketBlockStep;
}

// The two wide values come from the wide reader, whatever the block's source. The plain odds come
// from the tan reader when the source is Tan, and from the uma reader for any other source.
std::string PairOdds(const OddsReaders& readers, const PairBlock& block, int a, int b) {
  switch (block.value) {
    case PairValue::WideLow: return readers.wide.WideL(a, b);
    case PairValue::WideHigh: return readers.wide.WideH(a, b);
    case PairValue::Odds: break;
  }
  // The exacta's first horse is the column's, the second the row's.
  return block.source == OddsSource::Tan ? readers.tan.Odds(a, b) : readers.uma.Odds(a, b);
}

// Pair matrix: horse a by column (a+1), horse b by row (row+b), with the title in the top-left
// cell.
void WritePairBlock(OddsSheetJob& job, Worksheet& sheet, const OddsReaders& readers,
                    const PairBlock& block, int row, int runners) {
  job.Status(std::string(block.title));
  Put(sheet, row, 1, block.title);
  for (int a = 1; a <= runners; ++a) {
    job.window.LetEventsThrough();
    const std::string number = std::to_string(a);
    Put(sheet, row, a + 1, number);
    Put(sheet, row + a, 1, number);
    // The diagonal stays empty because a horse cannot pair with itself.
    for (int b = 1; b <= runners; ++b)
      if (b != a) Put(sheet, row + b, a + 1, PairOdds(readers, block, a, b));
  }
  // The title row and the header row are the same row here, because the title sits in the header
  // row's first cell.
  HorseHeaders(sheet, readers.wak, row, row, runners);
  FrameOddsMatrix(sheet, row, runners);
}

// A triple's odds into its cell: the usual field as the number its text reads as (thousands of
// cells a race), anything else as its text, and an empty text where the three name no cell.
void PutTripleOdds(Worksheet& sheet, int row, int column, const OddsReaders& readers, const TripleBlock& block,
                   int a, int b, int c) {
  // Trio blocks read the fuk reader. Every other block reads tan3.
  const bool trio = block.source == OddsSource::Fuk;
  std::string_view field;
  // When the reader has no field for these three horses, the cell is cleared so that no earlier
  // value remains.
  if (!(trio ? readers.fuk.OddsField(a, b, c, field) : readers.tan3.OddsField(a, b, c, field))) {
    Put(sheet, row, column, "");
    return;
  }
  double value = 0;
  // When the field parses as a number and the sheet accepts a typed number, the cell holds a
  // number and the text formatting is skipped.
  if (OddsValue(field, value) && sheet.Data().SetTypedNumber(row, column, value)) return;
  // Otherwise the field's text is written, formatted for trios or trifectas.
  Put(sheet, row, column, trio ? PairOddsText(field) : TrifectaOddsText(field));
}

// One matrix per first horse a: second horse by column, third horse by row.
int WriteTripleBlocks(OddsSheetJob& job, Worksheet& sheet, const OddsReaders& readers,
                      const TripleBlock& block, int row, int runners, int step, std::vector<RowBlock>& blocks) {
  // The title goes one row above each matrix's header row, so the header row starts one below
  // `row`.
  ++row;
  // For the status line. Example: " / 16" gives "title 3 / 16" while the third matrix is written.
  const std::string of = " / " + std::to_string(runners);
  for (int a = 1; a <= runners; ++a) {
    job.Status(std::string(block.title) + " " + std::to_string(a) + of);
    Put(sheet, row - 1, 1, block.title);
    // The first horse shows as "No " and two digits in the top-left cell.
    Put(sheet, row, 1, "No " + TwoDigitText(std::to_string(a)));
    for (int b = 1; b <= runners; ++b) {
      job.window.LetEventsThrough();
      const std::string number = std::to_string(b);
      Put(sheet, row, b + 1, number);
      Put(sheet, row + b, 1, number);
      // The header number for b is written even when b equals a, but that column's odds stay
      // empty.
      if (b == a) continue;
      for (int c = 1; c <= runners; ++c)
        if (c != a && c != b) PutTripleOdds(sheet, row + c, b + 1, readers, block, a, b, c);
    }
    HorseHeaders(sheet, readers.wak, row - 1, row, runners);
    FrameOddsMatrix(sheet, row, runners);
    // Each matrix becomes one print block, from its title row to its last horse row.
    blocks.push_back({row - 1, row + runners});
    // Example: with runners 3, row 100 and step 6, the titles land at 100, 106 and 112, the blocks
    // are {100,104}, {106,110} and {112,116}, and 119 is returned.
    row += step;
    job.Advance();
  }
  return row;
}

}  // namespace

// Writes one race's odds sheet into worksheet `race` of the active workbook. The steps are: head,
// announcements, then (for two or more runners) the odds table, the bracket matrix, the pair
// matrices and the triple matrices.
void WriteOddsSheet(OddsSheetJob& job, OddsReaders& readers, int race) {
  vWak& wak = readers.wak;
  job.window.SetStatusText(1, StatusLine(wak));
  Worksheet& sheet = ExcelApp->ActiveWorkbook()->Worksheets(race);
  // LayOutOddsSheet runs before any cell is written, so the head and the tables land on the
  // prepared sheet.
  LayOutOddsSheet(sheet);
  for (const HeadCell& cell : kHeadCells) Put(sheet, cell.row, cell.column, cell.text(wak));
  Put(sheet, 2, Col("A"), ShownTime(wak));
  WriteAnnouncements(sheet, readers);

  // Each table prints whole on one page, below the race's head rows.
  std::vector<RowBlock> blocks;
  const int runners = SheetRunners(wak);
  // With fewer than two runners only the head area is written, and printing is finished with no
  // blocks.
  if (runners < 2) {
    FinishOddsPrinting(sheet, blocks);
    return;
  }
  // The sort must precede WriteTable, whose ranked columns read the sorted lists.
  wak.Odds_Ninki_Sort();
  WriteTable(job, sheet, wak, runners);
  FormatOddsTable(sheet, runners);
  // The first print block reaches the lower of the table's last horse row and the last
  // announcement row.
  blocks.push_back({kOddsCaptionRow, std::max(OddsTableRow(runners), AnnouncementRows().back().row)});

  // A nonzero OdzTosu setting makes the step between matrices and the first matrix row independent
  // of this race's runners.
  const bool fixedSize = job.settings.OdzTosu != 0;
  const int step = OddsBlockStep(runners, fixedSize);
  const int first = FirstOddsBlockRow(runners, fixedSize);
  // The bracket matrix is written for every race that reaches this point, whether or not any
  // optional reader is loaded.
  int row = WriteBracketBlock(job, sheet, wak, first);
  blocks.push_back({first, first + kBrackets});
  for (const PairBlock& block : PairBlocks()) {
    // A pair matrix needs its source loaded and its block ticked in the settings.
    const bool written = readers.Of(block.source).Loaded() && job.BlockWanted(block.flag);
    if (written) {
      WritePairBlock(job, sheet, readers, block, row, runners);
      blocks.push_back({row, row + runners});
      row += step;
    }
    // A left-out block that has stepWhenLeftOut still moves progress by one.
    if (written || block.stepWhenLeftOut) job.Advance();
  }
  // Each triple block continues from the row the previous block left. The row passes through
  // WriteTripleBlocks.
  for (const TripleBlock& block : TripleBlocks())
    if (readers.Of(block.source).Loaded() && job.BlockWanted(block.flag))
      row = WriteTripleBlocks(job, sheet, readers, block, row, runners, step, blocks);
  FinishOddsPrinting(sheet, blocks);
}

}  // namespace corvane
