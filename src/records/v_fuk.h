// O5 odds: trio (three horses in any order) over the 816 triples of horses.
#pragma once

#include "records/odds_common.h"

namespace corvane {

class vFuk : public OddsReader {
 public:
  static constexpr std::size_t kLength = 12293;
  static const RecordLayout& RecordLayoutO5();

  explicit vFuk(OddsFolders folders = {});

  // Odds of horses a, b and c in any order; empty unless all three run and differ.
  std::string Odds(int a, int b, int c) const;
  // The raw field behind Odds (PairOddsText makes its text); false when the three name no cell.
  bool OddsField(int a, int b, int c, std::string_view& field) const;
  // Cell k (1 to 816) in order 1-2-3, 1-2-4, ..., 16-17-18.
  std::string zUma1(int k) const { return Get("zUma1", k); }
  std::string zUma2(int k) const { return Get("zUma2", k); }
  std::string zUma3(int k) const { return Get("zUma3", k); }
  std::string zOdds(int k) const { return Get("zOdds", k); }
  // The vote total right-aligned in eleven characters without leading zeros.
  std::string HyoUma() const { return Get("HyoUma"); }

  std::vector<std::pair<std::string, std::string>> Inspect() const override;
};

}  // namespace corvane
