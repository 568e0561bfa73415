// The betting side of a sample race: the chance of every combination of every bet type, the
// odds and votes that follow from them, and the payouts of the result.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/sample_world.h"

namespace corvane {

// Bet types in the order of the vote totals: win, place, bracket quinella, quinella,
// quinella place, exacta, trio, trifecta.
enum BetType { kWin, kPlace, kBracket, kQuinella, kWide, kExacta, kTrio, kTrifecta, kBetTypes };

struct RaceBook {
  int runners = 0;                 // registered horses (highest horse number)
  std::vector<bool> starts;        // by horse number - 1
  std::vector<int> brackets;       // by horse number - 1
  // Chances by cell (index 0 unused): win and place by horse number, the rest by the cell
  // numbers of the odds records.
  std::array<std::vector<double>, kBetTypes> chance;
  std::array<long long, kBetTypes> pool{};      // tickets sold
  std::array<long long, kBetTypes> returned{};  // tickets refunded (scratched horse)

  // Odds times ten of a cell; 0 when the cell names a combination that cannot run.
  int Odds10(BetType type, int cell) const;
  // Place and quinella-place odds come as a range.
  int OddsLow10(BetType type, int cell) const;
  int OddsHigh10(BetType type, int cell) const;
  // Tickets sold on a cell.
  long long Votes(BetType type, int cell) const;
  // Popularity of a cell among the cells of its type (1 = most backed); 0 for none.
  int Popularity(BetType type, int cell) const;
  int Cells(BetType type) const;

  // Ranks computed once for Popularity.
  std::array<std::vector<int>, kBetTypes> rank;
};

// The trio cell of three different horses (1-18) in any order, from a table built once: the
// sample fills every cell of thousands of records.
int TrioCellOf(int a, int b, int c);

// The book of a race from its runners' chances; `snapshot` 0 is the final state, 1, 2, ...
// earlier moments whose chances wander further from it.
RaceBook MakeRaceBook(const SampleRace& race, int snapshot);

// One paid combination: horse numbers (brackets for the bracket quinella), amount in yen per
// 100-yen ticket, popularity.
struct Payout {
  std::array<int, 3> horses{};
  long long yen = 0;
  int popularity = 0;
};

// The payouts of a race by bet type, dead heats included.
std::array<std::vector<Payout>, kBetTypes> RacePayouts(const SampleRace& race, const RaceBook& book);

}  // namespace corvane
