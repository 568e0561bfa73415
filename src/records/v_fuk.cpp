/*
 * Defines the O5 trio layout and reads one cell's odds from three horse numbers. The layout lays
 * out 816 cells of 15 bytes from byte 41, each with a 6-byte odds field at offset 6 and a
 * popularity field. OddsField maps a trio of this race to its cell with TrioCell and cuts the odds
 * bytes with CellField. Odds then formats those bytes with PairOddsText.
 */
#include "records/v_fuk.h"

namespace corvane {

namespace {
constexpr std::size_t kBlock = 41, kCell = 15;
}  // namespace

const RecordLayout& vFuk::RecordLayoutO5() {
  static const RecordLayout layout(
      "O5", kLength,
      Join({OddsHeaderMembers(),
            {Field("Hatubai", 40, 1)},
            CombinationMembers(kBlock, kCell, 816, 3,
                               {{"zOdds", 6, 6, CellOddsText}, {"zNinki", 12, 3}}),
            {Field("HyoUma", 12281, 11, VoteTotal11)}}));
  return layout;
}

vFuk::vFuk(OddsFolders folders)
    : OddsReader(RecordLayoutO5(), OddsKind{false, false}, std::move(folders)) {}

bool vFuk::OddsField(int a, int b, int c, std::string_view& field) const {
  // InRace is checked first so TrioCell sees only horses of this race. A k of 0 returns false and
  // leaves `field` untouched.
  const int k = InRace(a, b, c) ? TrioCell(a, b, c) : 0;
  if (k == 0) return false;
  field = CellField(kBlock, kCell, k, 6, 6);
  return true;
}

std::string vFuk::Odds(int a, int b, int c) const {
  std::string_view field;
  return OddsField(a, b, c, field) ? PairOddsText(field) : std::string();
}

std::vector<std::pair<std::string, std::string>> vFuk::Inspect() const {
  auto out = OddsReader::Inspect();
  AppendTriples(out, "Odds", kMaxHorses, [&](int a, int b, int c) { return Odds(a, b, c); });
  return out;
}

}  // namespace corvane
