// O6 odds: trifecta (first, second, third in order) over the 4896 ordered triples. The record
// is one text line of 83283 characters; a series file holds one line per announcement.
#pragma once

#include "records/odds_common.h"

namespace corvane {

class vTan3 : public OddsReader {
 public:
  // The line and its CR LF.
  static constexpr std::size_t kLength = 83285;
  static const RecordLayout& RecordLayoutO6();

  explicit vTan3(OddsFolders folders = {});

  // Odds of a first, b second, c third; empty unless all three run and differ.
  std::string Odds(int a, int b, int c) const;
  // The raw field behind Odds (TrifectaOddsText makes its text); false when the three name no cell.
  bool OddsField(int a, int b, int c, std::string_view& field) const;
  // Cell k (1 to 4896) in order 1-2-3, 1-2-4, ..., 1-2-18, 1-3-2, ..., 18-17-16.
  std::string zUma1(int k) const { return Get("zUma1", k); }
  std::string zUma2(int k) const { return Get("zUma2", k); }
  std::string zUma3(int k) const { return Get("zUma3", k); }
  std::string zOdds(int k) const;
  std::string HyoUma() const { return Get("HyoUma"); }

  std::vector<std::pair<std::string, std::string>> Inspect() const override;
};

}  // namespace corvane
