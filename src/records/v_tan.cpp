/*
 * Defines the O4 exacta layout of 306 cells of 13 bytes from byte 41 and reads the odds of one
 * ordered pair. Odds checks both horses against the race and maps the ordered pair to its cell
 * with ExactaCell. It then formats the 6-byte odds field at offset 4 of that cell with
 * PairOddsText.
 */
#include "records/v_tan.h"

namespace corvane {

namespace {
constexpr std::size_t kBlock = 41, kCell = 13;
}  // namespace

const RecordLayout& vTan::RecordLayoutO4() {
  static const RecordLayout layout(
      "O4", kLength,
      Join({OddsHeaderMembers(),
            {Field("Hatubai", 40, 1)},
            CombinationMembers(kBlock, kCell, 306, 2,
                               {{"zOdds", 4, 6, CellOddsText}, {"zNinki", 10, 3}}),
            {Field("HyoUma", 4019, 11)}}));
  return layout;
}

vTan::vTan(OddsFolders folders)
    : OddsReader(RecordLayoutO4(), OddsKind{false, false}, std::move(folders)) {}

std::string vTan::Odds(int a, int b) const {
  // Callers pass horses of the race; anything else must not reach past the block.
  if (!InRace(a, b)) return {};
  const int k = ExactaCell(a, b);
  // A k of 0 means the pair names no cell and gives empty text.
  return k ? PairOddsText(CellField(kBlock, kCell, k, 4, 6)) : std::string();
}

std::vector<std::pair<std::string, std::string>> vTan::Inspect() const {
  auto out = OddsReader::Inspect();
  AppendPairs(out, "Odds", kMaxHorses, [&](int a, int b) { return Odds(a, b); });
  return out;
}

}  // namespace corvane
