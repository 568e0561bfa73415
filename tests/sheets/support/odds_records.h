// Odds records of a race made with the record builders, every cell of a bet type holding odds
// that name its combination, so a test can tell from a cell which combination was read:
// quinella a-b (a < b) 100a + b tenths, exacta f-s 100f + s, quinella place 100a + b (lowest)
// and 200a + b (highest), trio x-y-z 10000x + 100y + z, trifecta likewise in its order.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "records/odds_common.h"
#include "tests/sheets/support/sheet_store.h"

namespace corvane::testing {

// One odds record: the race key, data kubun, announcement time (hhmm; zeros unless kubun 1)
// and the field.
struct OddsStamp {
  std::string key;
  char kubun = '4';
  std::string hhmm = "0000";
  int runners = 0;
};

inline RecordBuilder OddsHead(std::string_view type, const OddsStamp& s) {
  RecordBuilder b = RaceRecord(type, s.key, s.kubun);
  // Only intermediate odds carry their announcement time; the other kinds have zeros.
  const std::string when = s.kubun == '1' ? s.key.substr(4, 4) + s.hhmm : "00000000";
  b.Set("HappyoTime", when).Set("Tosu", s.runners).Set("SyussoTosu", s.runners);
  return b;
}

// Win odds fall with the horse number (the last horse is the favourite); `scratched` horses
// have cancelled odds everywhere.
inline std::string O1(const OddsStamp& s, const std::vector<int>& scratched = {}, long long votes = 123456) {
  RecordBuilder b = OddsHead("O1", s);
  auto out = [&](int h) { return std::find(scratched.begin(), scratched.end(), h) != scratched.end(); };
  for (int i = 1; i <= s.runners; ++i) {
    b.Set("Uma", i, i).Set("FukUma", i, i);
    if (out(i)) {
      b.Fill("Tan", '-', i).Fill("FukL", '-', i).Fill("FukH", '-', i).Set("TanNinki", i, "--").Set("FukNinki", i, "--");
    } else {
      b.Set("Tan", i, 10 * (s.runners - i + 1) + 5).Set("FukL", i, 10 + i).Set("FukH", i, 30 + i);
      b.Set("TanNinki", i, s.runners - i + 1).Set("FukNinki", i, i);
    }
  }
  for (int a = 1; a <= 8; ++a)
    for (int c = a; c <= 8; ++c) {
      const int k = BracketPairCell(a, c);
      b.Set("zWak1", k, a).Set("zWak2", k, c).Set("zOdds", k, 100 * a + c);
    }
  b.Set("HyoTan", votes).Set("HyoFuk", votes + 1).Set("HyoWak", votes + 2);
  return b.Bytes();
}

inline std::string PairRecord(std::string_view type, const OddsStamp& s, long long votes,
                              const std::vector<int>& scratched = {}) {
  RecordBuilder b = OddsHead(type, s);
  auto out = [&](int h) { return std::find(scratched.begin(), scratched.end(), h) != scratched.end(); };
  const bool ordered = type == "O4";
  for (int a = 1; a <= s.runners; ++a)
    for (int c = 1; c <= s.runners; ++c) {
      if (a == c || (!ordered && a > c)) continue;
      const int k = ordered ? ExactaCell(a, c) : QuinellaCell(a, c);
      b.Set("zUma1", k, a).Set("zUma2", k, c);
      if (type == "O3") b.Set("zWideL", k, 100 * a + c).Set("zWideH", k, 200 * a + c);
      else b.Set("zOdds", k, 100 * a + c);
      if (out(a) || out(c)) {
        if (type == "O3") b.Fill("zWideL", '-', k).Fill("zWideH", '-', k);
        else b.Fill("zOdds", '-', k);
      }
    }
  b.Set("HyoUma", votes);
  return b.Bytes();
}

inline std::string TripleRecord(std::string_view type, const OddsStamp& s, long long votes) {
  RecordBuilder b = OddsHead(type, s);
  const bool ordered = type == "O6";
  const auto one = b.Ref("zUma1"), two = b.Ref("zUma2"), three = b.Ref("zUma3"), odds = b.Ref("zOdds");
  for (int x = 1; x <= s.runners; ++x)
    for (int y = 1; y <= s.runners; ++y)
      for (int z = 1; z <= s.runners; ++z) {
        if (x == y || x == z || y == z) continue;
        if (!ordered && !(x < y && y < z)) continue;
        const int k = ordered ? TrifectaCell(x, y, z) : TrioCell(x, y, z);
        b.Put(one, k, x).Put(two, k, y).Put(three, k, z).Put(odds, k, 10000LL * x + 100 * y + z);
      }
  b.Set("HyoUma", votes);
  return b.Bytes();
}

// O1 to O6 of a race, by type number 1-6.
inline std::string OddsOf(int type, const OddsStamp& s, long long votes = 123456) {
  switch (type) {
    case 1: return O1(s, {}, votes);
    case 2: return PairRecord("O2", s, votes);
    case 3: return PairRecord("O3", s, votes);
    case 4: return PairRecord("O4", s, votes);
    case 5: return TripleRecord("O5", s, votes);
    default: return TripleRecord("O6", s, votes);
  }
}

inline const char* OddsPrefix(int type) {
  static constexpr const char* kPrefixes[] = {"ZO", "UO", "WO", "SO", "YO", "QO"};
  return kPrefixes[type - 1];
}

// The file a race's odds of `type` are kept in: the race-data folder's ".txt" or the
// real-time folder's ".odz".
inline std::filesystem::path OddsPath(const RaceSheetStore& store, int type, const std::string& key,
                                      std::string_view extension) {
  const std::filesystem::path folder = extension == ".txt" ? store.folders.den : store.folders.odz;
  return OddsFilePath(folder, OddsKey(OddsPrefix(type), key), extension);
}

}  // namespace corvane::testing
