// O1 odds: win, place and bracket quinella, with the three popularity rankings the odds sheet
// lists beside them.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "records/odds_common.h"

namespace corvane {

class vWak : public OddsReader {
 public:
  static constexpr std::size_t kLength = 962;
  static const RecordLayout& RecordLayoutO1();

  explicit vWak(OddsFolders folders = {});

  std::string SyussoTosu() const { return Get("SyussoTosu"); }
  // Win cell n (1 to 28): horse number, odds, popularity; place cell n likewise.
  std::string Uma(int n) const { return Get("Uma", n); }
  std::string Tan(int n) const { return Get("Tan", n); }
  std::string FukL(int n) const { return Get("FukL", n); }
  std::string FukH(int n) const { return Get("FukH", n); }
  std::string TanNinki(int n) const { return Get("TanNinki", n); }
  std::string FukNinki(int n) const { return Get("FukNinki", n); }
  // Bracket quinella odds of brackets a and b in either order (a = b allowed); empty when
  // either is not 1 to 8.
  std::string Odds(int a, int b) const;
  // Bracket cell k (1 to 36).
  std::string zWak1(int k) const { return Get("zWak1", k); }
  std::string zWak2(int k) const { return Get("zWak2", k); }
  std::string zOdds(int k) const { return Get("zOdds", k); }
  std::string HyoTan() const { return Get("HyoTan"); }
  std::string HyoFuk() const { return Get("HyoFuk"); }
  std::string HyoWak() const { return Get("HyoWak"); }
  // Bracket of horse n for this race's number of runners.
  int Wakjun(int n) const { return corvane::Wakjun(n, Runners()); }

  // Ranks the horses by win, lowest place and highest place odds (nothing when File is 0).
  void Odds_Ninki_Sort();
  // The n-th horse of a ranking (n from 1) and its odds as the shortest number text; empty
  // outside the ranking.
  std::string SrtTan(int n) const { return RankOdds(0, n); }
  std::string SrtTanUma(int n) const { return RankHorse(0, n); }
  std::string SrtFukL(int n) const { return RankOdds(1, n); }
  std::string SrtFukLUma(int n) const { return RankHorse(1, n); }
  std::string SrtFukH(int n) const { return RankOdds(2, n); }
  std::string SrtFukHUma(int n) const { return RankHorse(2, n); }

  std::vector<std::pair<std::string, std::string>> Inspect() const override;

 private:
  struct Ranked {
    double odds = 0;
    int horse = 0;
    int bracket = 0;
  };
  using Rankings = std::array<std::vector<Ranked>, 3>;
  Rankings ComputeRankings() const;
  std::string RankOdds(int table, int n) const;
  std::string RankHorse(int table, int n) const;

  Rankings rankings_;
};

}  // namespace corvane
