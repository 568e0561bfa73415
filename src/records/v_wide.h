// O3 odds: quinella place, lowest and highest, over the 153 pairs of horses.
#pragma once

#include "records/odds_common.h"

namespace corvane {

class vWide : public OddsReader {
 public:
  static constexpr std::size_t kLength = 2654;
  static const RecordLayout& RecordLayoutO3();

  explicit vWide(OddsFolders folders = {});

  // Lowest / highest odds of horses a and b in either order; empty unless both run in this
  // race and differ.
  std::string WideL(int a, int b) const;
  std::string WideH(int a, int b) const;
  // Cell k (1 to 153) in pair order.
  std::string zUma1(int k) const { return Get("zUma1", k); }
  std::string zUma2(int k) const { return Get("zUma2", k); }
  std::string zWideL(int k) const { return Get("zWideL", k); }
  std::string zWideH(int k) const { return Get("zWideH", k); }
  std::string HyoUma() const { return Get("HyoUma"); }

  std::vector<std::pair<std::string, std::string>> Inspect() const override;

 private:
  std::string Wide(int a, int b, std::size_t offset) const;
};

}  // namespace corvane
