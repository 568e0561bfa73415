#include "records/v_tan3.h"

namespace corvane {

namespace {
constexpr std::size_t kBlock = 41, kCell = 17, kOdds = 6, kOddsLen = 7;
constexpr int kCells = 4896;
}  // namespace

const RecordLayout& vTan3::RecordLayoutO6() {
  static const RecordLayout layout(
      "O6", kLength,
      Join({OddsHeaderMembers(),
            {Field("Hatubai", 40, 1)},
            CombinationMembers(kBlock, kCell, kCells, 3,
                               {{"zOdds", kOdds, kOddsLen, TrifectaOddsText}, {"zNinki", 13, 4}}),
            {Field("HyoUma", 83273, 11)}}));
  return layout;
}

vTan3::vTan3(OddsFolders folders)
    : OddsReader(RecordLayoutO6(), OddsKind{false, true}, std::move(folders)) {}

// The line is kept whole and every cell is cut from it where it lies: a member costs the
// same whether the sheet asks for one cell or all of them.
bool vTan3::OddsField(int a, int b, int c, std::string_view& field) const {
  const int k = InRace(a, b, c) ? TrifectaCell(a, b, c) : 0;
  if (k == 0) return false;
  field = CellField(kBlock, kCell, k, kOdds, kOddsLen);
  return true;
}

std::string vTan3::Odds(int a, int b, int c) const {
  std::string_view field;
  return OddsField(a, b, c, field) ? TrifectaOddsText(field) : std::string();
}

std::string vTan3::zOdds(int k) const {
  if (k < 1 || k > kCells) return {};
  return TrifectaOddsText(CellField(kBlock, kCell, k, kOdds, kOddsLen));
}

std::vector<std::pair<std::string, std::string>> vTan3::Inspect() const {
  auto out = OddsReader::Inspect();
  AppendTriples(out, "Odds", kMaxHorses, [&](int a, int b, int c) { return Odds(a, b, c); });
  return out;
}

}  // namespace corvane
