/*
 * Defines the O2 quinella layout of 153 cells of 13 bytes from byte 41 and reads the odds of one
 * unordered pair. QuinellaCell maps the two horses, in either order, to a single cell.
 * PairOddsText then formats that cell's 6-byte odds field at offset 4.
 */
#include "records/v_uma.h"

namespace corvane {

namespace {
constexpr std::size_t kBlock = 41, kCell = 13;
}  // namespace

const RecordLayout& vUma::RecordLayoutO2() {
  static const RecordLayout layout(
      "O2", kLength,
      Join({OddsHeaderMembers(),
            {Field("Hatubai", 40, 1)},
            CombinationMembers(kBlock, kCell, 153, 2,
                               {{"zOdds", 4, 6, CellOddsText}, {"zNinki", 10, 3}}),
            {Field("HyoUma", 2030, 11)}}));
  return layout;
}

vUma::vUma(OddsFolders folders)
    : OddsReader(RecordLayoutO2(), OddsKind{true, false}, std::move(folders)) {}

std::string vUma::Odds(int a, int b) const {
  // Checked before QuinellaCell so only horses of this race are mapped to a cell.
  if (!InRace(a, b)) return {};
  const int k = QuinellaCell(a, b);
  return k ? PairOddsText(CellField(kBlock, kCell, k, 4, 6)) : std::string();
}

std::vector<std::pair<std::string, std::string>> vUma::Inspect() const {
  auto out = OddsReader::Inspect();
  AppendPairs(out, "Odds", kMaxHorses, [&](int a, int b) { return Odds(a, b); });
  return out;
}

}  // namespace corvane
