/*
 * Defines the O3 wide layout of 153 cells of 17 bytes from byte 41 and reads the odds of one
 * unordered pair. Each cell holds a low and a high odds field. WideL and WideH share Wide, which
 * checks the horses and finds the cell with QuinellaCell. Wide then formats the 5-byte field at
 * the offset its caller chose.
 */
#include "records/v_wide.h"

namespace corvane {

namespace {
// Within a cell, low odds take bytes 4 to 8, high odds bytes 9 to 13 and popularity starts at 14.
// The 153 × 17 = 2601 bytes end at 2642, where HyoUma starts.
constexpr std::size_t kBlock = 41, kCell = 17, kLow = 4, kHigh = 9;
}  // namespace

const RecordLayout& vWide::RecordLayoutO3() {
  static const RecordLayout layout(
      "O3", kLength,
      Join({OddsHeaderMembers(),
            {Field("Hatubai", 40, 1)},
            CombinationMembers(kBlock, kCell, 153, 2,
                               {{"zWideL", kLow, 5, CellOddsText},
                                {"zWideH", kHigh, 5, CellOddsText},
                                {"zNinki", 14, 3}}),
            {Field("HyoUma", 2642, 11)}}));
  return layout;
}

vWide::vWide(OddsFolders folders)
    : OddsReader(RecordLayoutO3(), OddsKind{false, false}, std::move(folders)) {}

std::string vWide::Wide(int a, int b, std::size_t offset) const {
  if (!InRace(a, b)) return {};
  const int k = QuinellaCell(a, b);
  // `offset` is kLow or kHigh, as passed by WideL and WideH. A k of 0 gives empty text.
  return k ? WideOddsText(CellField(kBlock, kCell, k, offset, 5)) : std::string();
}

std::string vWide::WideL(int a, int b) const { return Wide(a, b, kLow); }
std::string vWide::WideH(int a, int b) const { return Wide(a, b, kHigh); }

std::vector<std::pair<std::string, std::string>> vWide::Inspect() const {
  auto out = OddsReader::Inspect();
  AppendPairs(out, "WideL", kMaxHorses, [&](int a, int b) { return WideL(a, b); });
  AppendPairs(out, "WideH", kMaxHorses, [&](int a, int b) { return WideH(a, b); });
  return out;
}

}  // namespace corvane
