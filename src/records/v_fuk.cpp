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

std::string vFuk::Odds(int a, int b, int c) const {
  if (!InRace(a, b, c)) return {};
  const int k = TrioCell(a, b, c);
  return k ? PairOddsText(CellField(kBlock, kCell, k, 6, 6)) : std::string();
}

std::vector<std::pair<std::string, std::string>> vFuk::Inspect() const {
  auto out = OddsReader::Inspect();
  AppendTriples(out, "Odds", kMaxHorses, [&](int a, int b, int c) { return Odds(a, b, c); });
  return out;
}

}  // namespace corvane
