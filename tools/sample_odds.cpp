/*
 * Prices every bet on a sample race from its runners' chances. MakeRaceBook normalises the
 * starters' chances and draws the first three places one after another among the horses left. It
 * sums each ordered triple into the cells of every bet type, sizes the pools from the prize and
 * ranks the cells. RaceBook then turns a cell's chance into odds, votes and popularity on demand.
 * RacePayouts reads the official placings and asks the book for the odds and popularity of each
 * paid combination.
 */
#include "tools/sample_odds.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "records/odds_common.h"
#include "tools/sample_random.h"

namespace corvane {
namespace {

// What the organiser keeps of each pool.
constexpr double kTakeout[kBetTypes] = {0.20, 0.20, 0.225, 0.225, 0.225, 0.25, 0.25, 0.275};
// Pool sizes relative to the win pool.
constexpr double kPoolShare[kBetTypes] = {1.0, 1.3, 0.4, 2.5, 1.2, 1.5, 3.5, 7.0};
// Cells per type for horse numbers 1–18 and brackets 1–8: 18 for win and place, and 8·9/2 = 36
// bracket pairs with the same bracket allowed. Quinella and quinella place have 18·17/2 = 153
// unordered pairs, exacta 18·17 = 306 ordered pairs, trio 18·17·16/6 = 816 and trifecta 18·17·16 =
// 4896.
constexpr int kCellCount[kBetTypes] = {18, 18, 36, 153, 153, 306, 816, 4896};

}  // namespace

int TrioCellOf(int a, int b, int c) {
  // The table is built on the first call only, as a function-local static. It is indexed (a·19 +
  // b)·19 + c so numbers 1–18 fit without shifting, and entries with a repeated horse stay 0.
  static const std::vector<short> table = [] {
    std::vector<short> t(19 * 19 * 19, 0);
    for (int x = 1; x <= kMaxHorses; ++x)
      for (int y = 1; y <= kMaxHorses; ++y)
        for (int z = 1; z <= kMaxHorses; ++z)
          if (x != y && x != z && y != z) t[static_cast<std::size_t>((x * 19 + y) * 19 + z)] = static_cast<short>(TrioCell(x, y, z));
    return t;
  }();
  return table[static_cast<std::size_t>((a * 19 + b) * 19 + c)];
}

int RaceBook::Cells(BetType type) const { return kCellCount[type]; }

int RaceBook::Odds10(BetType type, int cell) const {
  const double p = chance[type][static_cast<std::size_t>(cell)];
  if (p <= 0) return 0;
  // Place and quinella place pay on any of three places: their "odds" is the middle of the
  // range.
  const double payout = (1 - kTakeout[type]) / p;
  // Example: a win chance of 0.25 with 20% takeout pays 0.8 / 0.25 = 3.2, stored as 32. The floor
  // of 10 keeps every odds at 1.0 or more, and the ceiling allows one more digit for the trifecta.
  return std::clamp(static_cast<int>(std::lround(payout * 10)), 10, type == kTrifecta ? 9999999 : 999999);
}

int RaceBook::OddsLow10(BetType type, int cell) const {
  const int mid = Odds10(type, cell);
  // Low and high are three quarters and five quarters of the middle value, never below 1.0, and
  // high never below low. Example: middle 32 gives 24 and 40; middle 12 gives a low of max(10, 9)
  // = 10.
  return mid == 0 ? 0 : std::max(10, mid * 3 / 4);
}

int RaceBook::OddsHigh10(BetType type, int cell) const {
  const int mid = Odds10(type, cell);
  return mid == 0 ? 0 : std::max(OddsLow10(type, cell), mid * 5 / 4);
}

long long RaceBook::Votes(BetType type, int cell) const {
  // Place and quinella-place chances sum to 3 over all cells, because each ordered triple adds its
  // chance to three horses or three pairs. Dividing by 3 makes their cell votes add up to the pool
  // like the other types.
  return std::llround(static_cast<double>(pool[type]) * chance[type][static_cast<std::size_t>(cell)] /
                      (type == kPlace || type == kWide ? 3.0 : 1.0));
}

int RaceBook::Popularity(BetType type, int cell) const {
  return rank[type][static_cast<std::size_t>(cell)];
}

RaceBook MakeRaceBook(const SampleRace& race, int snapshot) {
  RaceBook b;
  const int n = static_cast<int>(race.runners.size());
  b.runners = n;
  // p is indexed by horse number with slot 0 unused, hence n + 1 entries.
  std::vector<double> p(static_cast<std::size_t>(n + 1), 0.0);
  // Seeded by race key and snapshot, so a given snapshot of a race wanders the same way every time
  // it is built.
  SampleRandom rng = SampleRandom::For("book" + race.Key() + std::to_string(snapshot));
  double sum = 0;
  for (const SampleRunner& x : race.runners) {
    // starts and brackets are pushed in runner order but read by horse number - 1, so runners must
    // be listed in horse-number order.
    b.starts.push_back(x.abnormality == 0);
    b.brackets.push_back(x.wak);
    if (x.abnormality != 0) continue;
    // Snapshot 0 keeps the runner's own chance. Snapshot s multiplies it by exp of a uniform value
    // in [-0.12s, 0.12s), which for s = 2 is roughly between 0.79 and 1.27, before renormalising.
    const double wander = snapshot == 0 ? 0 : 0.12 * snapshot * (rng.Unit() * 2 - 1);
    p[static_cast<std::size_t>(x.uma)] = x.chance * std::exp(wander);
    sum += p[static_cast<std::size_t>(x.uma)];
  }
  // Scratched horses add nothing, so after this division the starters' win chances sum to 1.
  for (double& v : p) v /= sum;

  for (int t = 0; t < kBetTypes; ++t) b.chance[static_cast<std::size_t>(t)].assign(static_cast<std::size_t>(kCellCount[t] + 1), 0.0);
  auto& win = b.chance[kWin];
  auto& place = b.chance[kPlace];
  for (int i = 1; i <= n; ++i) win[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i)];
  // Every ordered triple of starters, drawn one place after the other by their chances.
  for (int i = 1; i <= n; ++i) {
    const double pi = p[static_cast<std::size_t>(i)];
    if (pi <= 0) continue;
    for (int j = 1; j <= n; ++j) {
      const double pj = p[static_cast<std::size_t>(j)];
      if (j == i || pj <= 0) continue;
      // Chance that i wins and j is second: j's share among the horses left once i is gone.
      // Example: pi = 0.4 and pj = 0.3 give 0.4·0.3/0.6 = 0.2.
      const double pij = pi * pj / (1 - pi);
      b.chance[kExacta][static_cast<std::size_t>(ExactaCell(i, j))] += pij;
      b.chance[kQuinella][static_cast<std::size_t>(QuinellaCell(i, j))] += pij;
      const int wi = b.brackets[static_cast<std::size_t>(i - 1)], wj = b.brackets[static_cast<std::size_t>(j - 1)];
      // Two horses from the same bracket add into that bracket's same-bracket cell.
      b.chance[kBracket][static_cast<std::size_t>(BracketPairCell(wi, wj))] += pij;
      for (int k = 1; k <= n; ++k) {
        const double pk = p[static_cast<std::size_t>(k)];
        if (k == i || k == j || pk <= 0) continue;
        // Third place is drawn again among the horses still left. With the numbers above and pk =
        // 0.2, the triple gets 0.2·0.2/0.3 ≈ 0.133.
        const double pijk = pij * pk / (1 - pi - pj);
        b.chance[kTrifecta][static_cast<std::size_t>(TrifectaCell(i, j, k))] += pijk;
        b.chance[kTrio][static_cast<std::size_t>(TrioCellOf(i, j, k))] += pijk;
        // Each triple counts for all three horses' place cells and all three pairs' quinella-place
        // cells, which is why those types sum to 3.
        place[static_cast<std::size_t>(i)] += pijk;
        place[static_cast<std::size_t>(j)] += pijk;
        place[static_cast<std::size_t>(k)] += pijk;
        b.chance[kWide][static_cast<std::size_t>(QuinellaCell(i, j))] += pijk;
        b.chance[kWide][static_cast<std::size_t>(QuinellaCell(i, k))] += pijk;
        b.chance[kWide][static_cast<std::size_t>(QuinellaCell(j, k))] += pijk;
      }
    }
  }

  // Pools grow with the race's prize money.
  const double winPool = 400000.0 * std::sqrt(race.plan.prize / 550.0) * (race.thisWeek ? 1 : 0.8);
  // Example: prize 550 in a race of this week gives a win pool of 400000, and other weeks get 80%
  // of that. Each snapshot step removes 2% from every pool (snapshot 2 keeps 96%), so pools grow
  // toward the final state.
  for (int t = 0; t < kBetTypes; ++t) {
    b.pool[static_cast<std::size_t>(t)] = std::llround(winPool * kPoolShare[t] * (1 - 0.02 * snapshot));
    // Tickets on a scratched horse are refunded: its share of the pool before the scratch.
    for (const SampleRunner& x : race.runners)
      if (x.abnormality != 0)
        b.returned[static_cast<std::size_t>(t)] += std::llround(static_cast<double>(b.pool[static_cast<std::size_t>(t)]) * std::min(0.3, x.chance) * (t <= kPlace ? 1.0 : 2.0));
  }
  for (int t = 0; t < kBetTypes; ++t) {
    const auto& c = b.chance[static_cast<std::size_t>(t)];
    std::vector<int> cells;
    for (int k = 1; k < static_cast<int>(c.size()); ++k)
      if (c[static_cast<std::size_t>(k)] > 0) cells.push_back(k);
    // stable_sort keeps equal chances in cell order, so ties rank the lower cell first. Rank 1 is
    // the largest chance, and cells with zero chance keep rank 0.
    std::stable_sort(cells.begin(), cells.end(), [&](int a, int z) {
      return c[static_cast<std::size_t>(a)] > c[static_cast<std::size_t>(z)];
    });
    auto& r = b.rank[static_cast<std::size_t>(t)];
    r.assign(c.size(), 0);
    for (std::size_t k = 0; k < cells.size(); ++k) r[static_cast<std::size_t>(cells[k])] = static_cast<int>(k) + 1;
  }
  return b;
}

std::array<std::vector<Payout>, kBetTypes> RacePayouts(const SampleRace& race, const RaceBook& book) {
  std::array<std::vector<Payout>, kBetTypes> out;
  // Horse numbers by official placing (dead heats share a placing).
  std::vector<int> first, second, third;
  // Dead heats put two runners into the same placing list, in the order race.order gives them.
  for (int i : race.order) {
    const SampleRunner& x = race.runners[static_cast<std::size_t>(i)];
    if (x.finish == 1) first.push_back(x.uma);
    else if (x.finish == 2) second.push_back(x.uma);
    else if (x.finish == 3) third.push_back(x.uma);
  }
  // Appends one payout of type t. The cell is the index the book uses for that combination, and
  // popularity comes from its rank.
  const auto pay = [&](BetType t, std::array<int, 3> horses, int cell) {
    Payout p;
    p.horses = horses;
    // Amounts are paid in steps of 10 yen.
    p.yen = std::max<long long>(100, static_cast<long long>(book.Odds10(t, cell)) * 10 / 10 * 10);
    // Place and quinella place pay the low end of their odds range.
    if (t == kPlace || t == kWide) p.yen = std::max<long long>(100, book.OddsLow10(t, cell) * 10LL);
    p.popularity = book.Popularity(t, cell);
    out[t].push_back(p);
  };
  // Runners-up: the second placing, or the other winner of a dead heat for first.
  std::vector<std::pair<int, int>> ordered;  // (first, second) pairs of the exacta
  // A dead heat for first pays both orders of the exacta. Otherwise the winner pairs with each
  // horse placed second, one pair per dead-heat runner-up.
  if (first.size() >= 2) {
    ordered = {{first[0], first[1]}, {first[1], first[0]}};
  } else {
    for (int s : second) ordered.emplace_back(first[0], s);
  }
  std::vector<std::array<int, 3>> triples;  // trifecta
  for (auto [a, b] : ordered) {
    // After a dead heat for first, the third horse is one placed second, or one placed third when
    // nobody is second. Otherwise it is any horse placed third.
    const std::vector<int>& thirds = first.size() >= 2 ? second.empty() ? third : second : third;
    for (int c : thirds) triples.push_back({a, b, c});
  }
  std::vector<int> top3;
  for (int v : first) top3.push_back(v);
  for (int v : second) top3.push_back(v);
  for (int v : third) top3.push_back(v);

  for (int w : first) pay(kWin, {w, 0, 0}, w);
  for (int h : top3) pay(kPlace, {h, 0, 0}, h);
  std::vector<int> seen;
  for (auto [a, b] : ordered) {
    const int wa = book.brackets[static_cast<std::size_t>(a - 1)], wb = book.brackets[static_cast<std::size_t>(b - 1)];
    const int cell = BracketPairCell(wa, wb);
    // Two pairs drawn from the same two brackets map to one cell, so each bracket cell is paid
    // once.
    if (std::find(seen.begin(), seen.end(), cell) == seen.end()) {
      seen.push_back(cell);
      pay(kBracket, {std::min(wa, wb), std::max(wa, wb), 0}, cell);
    }
  }
  seen.clear();
  for (auto [a, b] : ordered) {
    const int cell = QuinellaCell(a, b);
    if (std::find(seen.begin(), seen.end(), cell) != seen.end()) continue;
    seen.push_back(cell);
    pay(kQuinella, {std::min(a, b), std::max(a, b), 0}, cell);
  }
  // Quinella place: every pair among the first three placings, except two thirds together.
  for (std::size_t i = 0; i < top3.size(); ++i)
    for (std::size_t j = i + 1; j < top3.size(); ++j) {
      // Two horses dead-heating for third are skipped only when the placings hold more than three
      // horses. With exactly three horses, every pair pays.
      const bool bothThird = std::count(third.begin(), third.end(), top3[i]) && std::count(third.begin(), third.end(), top3[j]);
      if (bothThird && top3.size() > 3) continue;
      const int a = std::min(top3[i], top3[j]), b = std::max(top3[i], top3[j]);
      pay(kWide, {a, b, 0}, QuinellaCell(a, b));
    }
  for (auto [a, b] : ordered) pay(kExacta, {a, b, 0}, ExactaCell(a, b));
  seen.clear();
  // Trio cells ignore order, so both exacta orders of a dead heat for first would otherwise pay
  // the same trio twice.
  for (const auto& t : triples) {
    const int cell = TrioCellOf(t[0], t[1], t[2]);
    if (std::find(seen.begin(), seen.end(), cell) != seen.end()) continue;
    seen.push_back(cell);
    std::array<int, 3> s = t;
    std::sort(s.begin(), s.end());
    pay(kTrio, s, cell);
  }
  // Trifecta is ordered, so every triple pays in its own cell.
  for (const auto& t : triples) pay(kTrifecta, t, TrifectaCell(t[0], t[1], t[2]));
  return out;
}

}  // namespace corvane
