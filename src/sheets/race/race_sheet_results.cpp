/*
 * Fills one row of the results list per race, at row race number + 1. The row is cleared first.
 * Then come the race's own details, the winner's time, odds and popularity, the horse numbers and
 * seventeen-column blocks of the first five in finishing order, the jump mile time and 25 laps.
 * ResultsOrder finds the finishing order from the kept SE results, which are indexed by horse
 * number.
 */
#include "sheets/race/race_sheet_results.h"

#include <string>

#include "records/popularity_sort.h"
#include "records/text_routines.h"
#include "sheets/race/race_sheet_layout.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

// Returns a string copy of the trimmed view, since every column routine returns std::string.
std::string Trim(std::string_view text) { return std::string(TrimBlanks(text)); }

using RaceText = std::string (*)(const JvDen&);
// Results-list columns A to V, from the race.
constexpr RaceText kRaceColumns[] = {
    [](const JvDen& d) { return d.JvDate(); },
    [](const JvDen& d) { return d.Baba(); },
    [](const JvDen& d) { return d.Race(); },
    [](const JvDen& d) { return d.Kaiji(); },
    [](const JvDen& d) { return d.Nichi(); },
    [](const JvDen& d) { return d.HassoTime(); },
    [](const JvDen& d) { return Trim(d.Sara()); },
    [](const JvDen& d) { return Trim(d.Ryakusyo6()); },
    [](const JvDen& d) { return Trim(d.Kigo()); },
    [](const JvDen& d) { return d.Class(); },
    [](const JvDen& d) { return d.TrackRyaku(); },
    [](const JvDen& d) { return d.Kyori(); },
    [](const JvDen& d) { return d.TrackRL(); },
    [](const JvDen& d) { return d.Juryo(); },
    [](const JvDen& d) { return Trim(d.Course()); },
    [](const JvDen& d) { return Trim(d.JotaiSiba() + d.JotaiDirt()); },
    [](const JvDen& d) { return d.Tenki(); },
    [](const JvDen& d) { return d.Tosu(); },
    [](const JvDen& d) { return d.HaronTimeS3(); },
    [](const JvDen& d) { return d.HaronTimeS4(); },
    [](const JvDen& d) { return d.HaronTimeL3(); },
    [](const JvDen& d) { return d.HaronTimeL4(); },
};

using RunnerText = std::string (*)(const JvSei&);
// Columns W to Z, from the winner.
constexpr RunnerText kWinnerColumns[] = {
    [](const JvSei& s) { return s.Time(); },
    [](const JvSei& s) { return s.TimeDiff(); },
    [](const JvSei& s) { return s.Odds(); },
    [](const JvSei& s) { return s.Ninki(); },
};
// The seventeen columns of a place block.
constexpr RunnerText kPlaceColumns[] = {
    [](const JvSei& s) { return s.Wak(); },
    [](const JvSei& s) { return s.Uma(); },
    [](const JvSei& s) { return NarrowText(s.Bamei()); },
    [](const JvSei& s) { return s.Kisi(); },
    [](const JvSei& s) { return s.Futan(); },
    [](const JvSei& s) { return s.Sex(); },
    [](const JvSei& s) { return s.Age(); },
    [](const JvSei& s) { return s.Time(); },
    [](const JvSei& s) { return s.Chakusa(); },
    [](const JvSei& s) { return s.HaronTimeL3(); },
    [](const JvSei& s) { return s.Kyakusitu(); },
    [](const JvSei& s) { return TwoDigitText(s.ChakuKakutei()); },
    [](const JvSei& s) { return s.ChakuNyusen(); },
    [](const JvSei& s) { return s.Corner(3); },
    [](const JvSei& s) { return s.Corner(4); },
    [](const JvSei& s) { return s.DataMiningRank(); },
    [](const JvSei& s) { return s.DataMiningTime() + " "; },
};
// These asserts keep the routine tables and the column counts that place the later blocks in step;
// adding or removing a routine without changing the count fails to compile.
static_assert(std::size(kPlaceColumns) == kPlaceBlockColumns);
static_assert(std::size(kRaceColumns) == kRaceDetailColumns);

// Index 0 of the kept results is unused. A horse number out of range, or one with an empty entry,
// gives null.
const JvSei* KeptAt(const KeptResults& kept, int horse) {
  if (horse < 1 || static_cast<std::size_t>(horse) >= kept.size() || !kept[static_cast<std::size_t>(horse)])
    return nullptr;
  return &*kept[static_cast<std::size_t>(horse)];
}

}  // namespace

// Horses with a kept result and a position are sorted. All others, with no result or a blank
// position, follow in horse-number order, so the order always holds all `runners` horses.
std::vector<int> ResultsOrder(const KeptResults& kept, int runners) {
  std::vector<int> placed, unplaced;
  for (int horse = 1; horse <= runners; ++horse) {
    const JvSei* result = KeptAt(kept, horse);
    if (result != nullptr && !result->ChakuKakutei().empty()) placed.push_back(horse);
    else unplaced.push_back(horse);
  }
  // A blank position would sort before "01"; such runners go after every placed one.
  SortTable table(2, static_cast<int>(placed.size()));
  // Column 1 of the sort table holds the position text as the key; column 2 holds the horse
  // number, which is read back in sorted order.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    table(1, row) = TwoDigitText(KeptAt(kept, placed[i])->ChakuKakutei());
    table(2, row) = static_cast<double>(placed[i]);
  }
  Sort().Sort_Min(table, static_cast<std::int16_t>(placed.size()), 1, 2);

  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(runners));
  for (int row = 1; row <= table.Rows(); ++row)
    order.push_back(static_cast<int>(std::get<double>(table(2, row))));
  order.insert(order.end(), unplaced.begin(), unplaced.end());
  return order;
}

void WriteRaceDetails(Worksheet& sheet, int row, int firstColumn, const JvDen& race) {
  int column = firstColumn;
  for (RaceText text : kRaceColumns) Put(sheet, row, column++, text(race));
}

void WriteResultsRow(Worksheet& results, const JvDen& race, const KeptResults& kept, int runners) {
  const int row = ResultsRow(PlainNumber(race.Race()));
  // Clearing first removes values left by an earlier write of the same race. For example, race 11
  // uses row 12, and every column from 1 to DL is cleared.
  Block(results, row, 1, row, kLastResultsColumn).ClearContents();

  WriteRaceDetails(results, row, 1, race);
  // The race details take columns 1 to 22, so the winner's columns start at 23 (W).
  int column = 1 + kRaceDetailColumns;

  const std::vector<int> order = ResultsOrder(kept, runners);
  // With no runners, or no kept result for the first horse, the winner's columns stay blank.
  if (const JvSei* winner = order.empty() ? nullptr : KeptAt(kept, order.front())) {
    for (RunnerText text : kWinnerColumns) Put(results, row, column++, text(*winner));
  }
  // With fewer horses than five, the later places stay blank. A place whose horse has no kept
  // result is skipped. Place 1 fills columns 32 to 48 and place 5 fills 100 to 116.
  for (int p = 1; p <= kPlaces && p <= static_cast<int>(order.size()); ++p) {
    const JvSei* runner = KeptAt(kept, order[static_cast<std::size_t>(p - 1)]);
    if (runner == nullptr) continue;
    Put(results, row, kPlaceHorseColumn + p - 1, runner->Uma());
    for (int item = 1; item <= kPlaceBlockColumns; ++item)
      Put(results, row, PlaceBlockColumn(p, item), kPlaceColumns[item - 1](*runner));
  }

  Put(results, row, kJumpMileColumn, race.SyogaiMileTime());
  for (int lap = 1; lap <= kLaps; ++lap) Put(results, row, kLapColumn + lap - 1, race.LapTime(lap));
  // The print setup is applied again after each row is written.
  PrintResultsSheet(results);
}

}  // namespace corvane
