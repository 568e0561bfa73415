// O4 odds: exacta (first and second in order) over the 306 ordered pairs of horses.
#pragma once

#include "records/odds_common.h"

namespace corvane {

class vTan : public OddsReader {
 public:
  static constexpr std::size_t kLength = 4031;
  static const RecordLayout& RecordLayoutO4();

  explicit vTan(OddsFolders folders = {});

  // Odds of a first and b second; empty unless both run in this race and differ.
  std::string Odds(int a, int b) const;
  // Cell k (1 to 306) in order 1-2, 1-3, ..., 1-18, 2-1, 2-3, ..., 18-17.
  std::string zUma1(int k) const { return Get("zUma1", k); }
  std::string zUma2(int k) const { return Get("zUma2", k); }
  std::string zOdds(int k) const { return Get("zOdds", k); }
  std::string HyoUma() const { return Get("HyoUma"); }

  std::vector<std::pair<std::string, std::string>> Inspect() const override;
};

}  // namespace corvane
