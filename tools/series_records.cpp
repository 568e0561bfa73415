/*
 * Builds one made-up odds record of type O1 to O6 for a race key, using RecordBuilder. It fills
 * the header from the key, then writes one of two cell sets: win, place and bracket cells for O1,
 * or pair and triple combination cells for the other types. Every odds value comes from
 * SeriesOdds10 of the cell and the announcement slot. The scratched horse's cells hold dashes
 * instead.
 */
#include "tools/series_records.h"

#include "records/odds_common.h"
#include "tools/record_builder.h"

namespace corvane {

// The result always lies in 11..9000 for non-negative inputs. For example, cell 1 at slot 1 gives
// (37 + 11) % 8990 + 11 = 59.
int SeriesOdds10(int cell, int slot) { return 11 + (cell * 37 + slot * 11) % 8990; }

std::string SeriesOddsRecord(const SeriesRecordFields& fields) {
  RecordBuilder b("O" + std::to_string(fields.type));
  const std::string& key = fields.key;
  b.Set("DataKubun", std::string(1, fields.kubun)).Set("MakeDate", key.substr(0, 8));
  b.Set("Year", key.substr(0, 4)).Set("Month", key.substr(4, 2)).Set("Day", key.substr(6, 2));
  // Kaiji and Nichi are fixed at 03 and 08, whatever the key says.
  b.Set("BabaNo", key.substr(8, 2)).Set("Kaiji", "03").Set("Nichi", "08").Set("Race", key.substr(10, 2));
  // Only data kubun 1 (intermediate odds) carries the announcement time; every other kubun gets
  // zeros.
  b.Set("HappyoTime", fields.kubun == '1' ? fields.announced : "00000000");
  const int n = fields.runners;
  b.Set("Tosu", n).Set("SyussoTosu", n - (fields.cancelled != 0 ? 1 : 0));
  const auto gone = [&](int h) { return h == fields.cancelled; };
  const auto odds = [&](int cell, std::size_t width, bool cancelled) {
    std::string field = cancelled ? std::string(width, '-') : std::to_string(SeriesOdds10(cell, fields.slot));
    // Left-pads the odds with zeros to the field width. Dashes already fill the width.
    if (field.size() < width) field.insert(0, width - field.size(), '0');
    return field;
  };
  if (fields.type == 1) {
    b.Set("TanHatubai", "7").Set("FukHatubai", "7").Set("WakHatubai", "7");
    for (int h = 1; h <= n; ++h) {
      b.Set("Uma", h, h).Set("Tan", h, odds(h, 4, gone(h))).Set("TanNinki", h, gone(h) ? "--" : "01");
      b.Set("FukUma", h, h).Set("FukL", h, odds(h + 20, 4, gone(h))).Set("FukH", h, odds(h + 40, 4, gone(h)));
    }
    for (int a = 1; a <= 8; ++a)
      for (int c = a; c <= 8; ++c) {
        int inA = 0, inC = 0;
        for (int h = 1; h <= n; ++h) {
          inA += Wakjun(h, n) == a;
          inC += Wakjun(h, n) == c;
        }
        // Skips brackets that hold no horse. A same-bracket pair needs at least two horses in that
        // bracket.
        if (inA == 0 || inC == 0 || (a == c && inA < 2)) continue;
        const int cell = BracketPairCell(a, c);
        b.Set("zWak1", cell, a).Set("zWak2", cell, c).Set("zOdds", cell, odds(cell, 5, false));
      }
    return b.Bytes();
  }
  b.Set("Hatubai", "7");
  const bool triple = fields.type >= 5;
  // O3 cells are 5 wide, O6 cells are 7 wide, and the rest are 6 wide.
  const std::size_t width = fields.type == 3 ? 5 : fields.type == 6 ? 7 : 6;
  const auto u1 = b.Ref("zUma1"), u2 = b.Ref("zUma2"), u3 = triple ? b.Ref("zUma3") : b.Ref("zUma1");
  const auto low = fields.type == 3 ? b.Ref("zWideL") : b.Ref("zOdds");
  const auto high = fields.type == 3 ? b.Ref("zWideH") : low;
  for (int a = 1; a <= n; ++a)
    for (int c = 1; c <= n; ++c)
      for (int d = triple ? 1 : 0; d <= (triple ? n : 0); ++d) {
        if (a == c || (triple && (d == a || d == c))) continue;
        const bool unordered = fields.type == 2 || fields.type == 3 || fields.type == 5;
        // Unordered types keep only ascending combinations, so each set of horses is written once.
        if (unordered && (c < a || (triple && d < c))) continue;
        const int k = fields.type <= 3 ? QuinellaCell(a, c)
                      : fields.type == 4 ? ExactaCell(a, c)
                      : fields.type == 5 ? TrioCell(a, c, d)
                                       : TrifectaCell(a, c, d);
        const bool cancelled = gone(a) || gone(c) || (triple && gone(d));
        b.Put(u1, k, a).Put(u2, k, c);
        if (triple) b.Put(u3, k, d);
        b.Put(low, k, odds(k, width, cancelled));
        // Wide's upper odds use cell k + 500 so that they differ from the lower ones.
        if (fields.type == 3) b.Put(high, k, odds(k + 500, width, cancelled));
      }
  return b.Bytes();
}

}  // namespace corvane
