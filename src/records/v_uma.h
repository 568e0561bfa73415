// O2 odds: quinella (either order) over the 153 pairs of horses.
#pragma once

#include "records/odds_common.h"

namespace corvane {

class vUma : public OddsReader {
 public:
  static constexpr std::size_t kLength = 2042;
  static const RecordLayout& RecordLayoutO2();

  explicit vUma(OddsFolders folders = {});

  // Odds of horses a and b in either order; empty unless both run in this race and differ.
  std::string Odds(int a, int b) const;
  // Cell k (1 to 153) in pair order 1-2, 1-3, ..., 17-18.
  std::string zUma1(int k) const { return Get("zUma1", k); }
  std::string zUma2(int k) const { return Get("zUma2", k); }
  std::string zOdds(int k) const { return Get("zOdds", k); }
  std::string HyoUma() const { return Get("HyoUma"); }

  std::vector<std::pair<std::string, std::string>> Inspect() const override;
};

}  // namespace corvane
