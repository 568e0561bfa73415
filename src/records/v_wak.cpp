/*
 * Defines the O1 layout of win, place and bracket-quinella odds and builds three popularity
 * rankings from it. Win, place and bracket cells are fixed-stride blocks, and the computed Wakjun
 * member gives each horse's bracket for the runner count. ComputeRankings sorts a table of the
 * runners by each odds kind. Odds_Ninki_Sort stores that result in rankings_ for the Srt
 * accessors, while Inspect recomputes it.
 */
#include "records/v_wak.h"

#include "records/popularity_sort.h"

namespace corvane {

namespace {

// Win cells hold number, odds and popularity in 2 + 4 + 2 = 8 bytes. Their 28 cells end at 44 +
// 224 = 268, where the place block starts.
constexpr std::size_t kWinBlock = 44, kWinCell = 8;
// Place cells add a high odds field, giving 2 + 4 + 4 + 2 = 12 bytes. Their 28 cells end at 268 +
// 336 = 604, where the bracket block starts.
constexpr std::size_t kPlaceBlock = 268, kPlaceCell = 12;
// Bracket cells hold two brackets, 5 bytes of odds and 2 of popularity. Their 36 cells cover the
// pairs of brackets 1 to 8, equal pairs included, and end at 604 + 324 = 928, where HyoTan starts.
constexpr std::size_t kBracketBlock = 604, kBracketCell = 9;

}  // namespace

const RecordLayout& vWak::RecordLayoutO1() {
  static const RecordLayout layout(
      "O1", kLength,
      Join({OddsHeaderMembers(),
            {
                Field("TanHatubai", 40, 1),
                Field("FukHatubai", 41, 1),
                Field("WakHatubai", 42, 1),
                Field("FukChakubaraiKey", 43, 1),
                Indexed("Uma", kWinBlock, 2, 1, 28, kWinCell, HorseNumber2),
                Indexed("Tan", kWinBlock + 2, 4, 1, 28, kWinCell, WinPlaceOddsText),
                Indexed("TanNinki", kWinBlock + 6, 2, 1, 28, kWinCell, PopularityText),
                Indexed("FukUma", kPlaceBlock, 2, 1, 28, kPlaceCell, HorseNumber2),
                Indexed("FukL", kPlaceBlock + 2, 4, 1, 28, kPlaceCell, WinPlaceOddsText),
                Indexed("FukH", kPlaceBlock + 6, 4, 1, 28, kPlaceCell, WinPlaceOddsText),
                Indexed("FukNinki", kPlaceBlock + 10, 2, 1, 28, kPlaceCell, PopularityText),
                Indexed("zWak1", kBracketBlock, 1, 1, 36, kBracketCell, CellBracket),
                Indexed("zWak2", kBracketBlock + 1, 1, 1, 36, kBracketCell, CellBracket),
                Indexed("zOdds", kBracketBlock + 2, 5, 1, 36, kBracketCell, BracketCellOdds),
                Indexed("zNinki", kBracketBlock + 7, 2, 1, 36, kBracketCell),
                Field("HyoTan", 928, 11),
                Field("HyoFuk", 939, 11),
                Field("HyoWak", 950, 11),
                Computed(
                    "Wakjun",
                    [](const RecordReader& r, int n) {
                      // The cast holds because this member appears only in vWak's layout.
                      return std::to_string(static_cast<const vWak&>(r).Wakjun(n));
                    },
                    1, kMaxHorses),
            }}));
  return layout;
}

vWak::vWak(OddsFolders folders)
    : OddsReader(RecordLayoutO1(), OddsKind{true, false}, std::move(folders)) {}

std::string vWak::Odds(int a, int b) const {
  const int k = BracketPairCell(a, b);
  if (k == 0) return {};
  // Offset 2 and length 5 are the odds bytes of the bracket cell, the same bytes the zOdds member
  // reads.
  return WinPlaceOddsText(CellField(kBracketBlock, kBracketCell, k, 2, 5));
}

vWak::Rankings vWak::ComputeRankings() const {
  const int runners = Runners();
  // Rows 1 to 3 hold the win, low place and high place values; row 4 holds the horse number and
  // row 5 its bracket. Each horse's number and bracket therefore travel with its values whenever a
  // sort reorders the entries.
  SortTable table(5, runners);
  auto value = [](const std::string& odds) {
    // Blank, zero and cancelled odds read as 0 and rank last.
    double v = LeadingValue(odds);
    // Mapping 0 to 9999 places horses without odds after every real value. For example, odds 3.2,
    // 0 and 1.5 rank as 1.5, 3.2, then the blank one.
    return v == 0 ? 9999.0 : v;
  };
  for (int i = 1; i <= runners; ++i) {
    table(1, i) = value(Tan(i));
    table(2, i) = value(FukL(i));
    table(3, i) = value(FukH(i));
    table(4, i) = static_cast<double>(i);
    table(5, i) = static_cast<double>(Wakjun(i));
  }
  Rankings out;
  Sort sort;
  // Each pass starts from the order the previous one left: ties follow from that order.
  for (int key = 1; key <= 3; ++key) {
    sort.Sort_Min(table, static_cast<std::int16_t>(runners), static_cast<std::int16_t>(key), 5);
    auto& ranking = out[static_cast<std::size_t>(key - 1)];
    // Each ranking stores the runners in sorted order, with the key's value, the horse number from
    // row 4 and the bracket from row 5.
    for (int row = 1; row <= runners; ++row)
      ranking.push_back(Ranked{std::get<double>(table(key, row)),
                               static_cast<int>(std::get<double>(table(4, row))),
                               static_cast<int>(std::get<double>(table(5, row)))});
  }
  return out;
}

void vWak::Odds_Ninki_Sort() {
  // Without a loaded record, rankings_ keeps whatever it held before.
  if (!Loaded()) return;
  rankings_ = ComputeRankings();
}

std::string vWak::RankOdds(int table, int n) const {
  const auto& r = rankings_[static_cast<std::size_t>(table)];
  // n counts from 1 over the stored ranking. Before Odds_Ninki_Sort has run, the ranking is empty
  // and every n gives empty text.
  if (n < 1 || static_cast<std::size_t>(n) > r.size()) return {};
  return ShortNumberText(r[static_cast<std::size_t>(n - 1)].odds);
}

std::string vWak::RankHorse(int table, int n) const {
  const auto& r = rankings_[static_cast<std::size_t>(table)];
  if (n < 1 || static_cast<std::size_t>(n) > r.size()) return {};
  return std::to_string(r[static_cast<std::size_t>(n - 1)].horse);
}

std::vector<std::pair<std::string, std::string>> vWak::Inspect() const {
  auto out = OddsReader::Inspect();
  // Only brackets 1 to 8 are listed, the range Odds accepts.
  AppendPairs(out, "Odds", 8, [&](int a, int b) { return Odds(a, b); });
  // The rankings as Odds_Ninki_Sort would leave them for this record.
  const Rankings rankings = Loaded() ? ComputeRankings() : Rankings{};
  static constexpr const char* kNames[3][2] = {
      {"SrtTan", "SrtTanUma"}, {"SrtFukL", "SrtFukLUma"}, {"SrtFukH", "SrtFukHUma"}};
  for (std::size_t t = 0; t < 3; ++t) {
    const auto& ranking = rankings[t];
    // All odds entries of a ranking come before its horse numbers: SrtTan(1) to SrtTan(n), then
    // SrtTanUma(1) onward.
    for (std::size_t n = 0; n < ranking.size(); ++n)
      out.emplace_back(std::string(kNames[t][0]) + "(" + std::to_string(n + 1) + ")",
                       ShortNumberText(ranking[n].odds));
    for (std::size_t n = 0; n < ranking.size(); ++n)
      out.emplace_back(std::string(kNames[t][1]) + "(" + std::to_string(n + 1) + ")",
                       std::to_string(ranking[n].horse));
  }
  return out;
}

}  // namespace corvane
