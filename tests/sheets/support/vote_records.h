// Vote-count records of one race for tests and benchmarks, made with the record builders:
// every slot names its combination among 18 horses (8 brackets) in the order the service
// lists them, and combinations with a horse outside the field count zero, as the sample does.
#pragma once

#include <initializer_list>
#include <string>

#include "tests/sheets/support/race_key_record.h"
#include "tools/record_builder.h"

namespace corvane::testing {

// The count a fixture gives a combination: its horses as digits after a leading 9, so every
// row read back names the slot it came from.
inline long long Count(std::initializer_list<int> horses) {
  long long count = 9;
  for (int h : horses) count = count * 100 + h;
  return count;
}

// An H1 record of a field of `runners`: every slot names its combination among 18 horses (8
// brackets), as the service lists them; combinations with a horse outside the field count
// zero, as the sample does.
inline RecordBuilder H1(const std::string& key, int runners, const char* quinellaSale = "7") {
  RecordBuilder b = RaceRecord("H1", key, '4');
  b.Set("Tosu", runners).Set("SyussoTosu", runners);
  for (int i = 1; i <= 7; ++i) b.Set("Hatubai", i, i == 4 ? quinellaSale : "7");
  for (int i = 1; i <= 7; ++i) b.Set("HyoTotal", i, 1000 * i).Set("HyoTotalHenkan", i, i);
  for (int h = 1; h <= 28; ++h) {
    const bool runs = h <= runners;
    b.Set("HyoTan_Uma", h, h).Set("HyoTan", h, runs ? Count({h}) : 0).Set("HyoTan_Ninki", h, runs ? h : 0);
    b.Set("HyoFuk_Uma", h, h).Set("HyoFuk", h, runs ? Count({h}) + 1 : 0);
  }
  int slot = 0;
  for (int a = 1; a <= 8; ++a)
    for (int c = a; c <= 8; ++c) {
      ++slot;
      b.Set("HyoWak_Uma1", slot, a).Set("HyoWak_Uma2", slot, c).Set("HyoWak", slot, Count({a, c}));
    }
  const auto u1 = b.Ref("HyoUma_Uma1"), u2 = b.Ref("HyoUma_Uma2"), uc = b.Ref("HyoUma"), wc = b.Ref("HyoWide");
  slot = 0;
  for (int a = 1; a <= 18; ++a)
    for (int c = a + 1; c <= 18; ++c) {
      const bool runs = c <= runners;
      ++slot;
      b.Put(u1, slot, a).Put(u2, slot, c).Put(uc, slot, runs ? Count({a, c}) : 0).Put(wc, slot, runs ? Count({a, c}) + 1 : 0);
    }
  const auto e1 = b.Ref("HyoTan2_Uma1"), e2 = b.Ref("HyoTan2_Uma2"), ec = b.Ref("HyoTan2");
  slot = 0;
  for (int a = 1; a <= 18; ++a)
    for (int c = 1; c <= 18; ++c)
      if (a != c) {
        ++slot;
        b.Put(e1, slot, a).Put(e2, slot, c).Put(ec, slot, a <= runners && c <= runners ? Count({a, c}) : 0);
      }
  const auto t1 = b.Ref("HyoFuk3_Uma1"), t2 = b.Ref("HyoFuk3_Uma2"), t3 = b.Ref("HyoFuk3_Uma3"), tc = b.Ref("HyoFuk3");
  slot = 0;
  for (int a = 1; a <= 18; ++a)
    for (int c = a + 1; c <= 18; ++c)
      for (int d = c + 1; d <= 18; ++d) {
        ++slot;
        b.Put(t1, slot, a).Put(t2, slot, c).Put(t3, slot, d).Put(tc, slot, d <= runners ? Count({a, c, d}) : 0);
      }
  return b;
}

inline RecordBuilder H6(const std::string& key, int runners) {
  RecordBuilder b = RaceRecord("H6", key, '4');
  b.Set("Tosu", runners).Set("SyussoTosu", runners).Set("Hatubai", "7");
  b.Set("HyoTotal", 8000).Set("HyoTotalHenkan", 8);
  const auto u1 = b.Ref("HyoTan3_Uma1"), u2 = b.Ref("HyoTan3_Uma2"), u3 = b.Ref("HyoTan3_Uma3"), c = b.Ref("HyoTan3");
  int slot = 0;
  for (int a = 1; a <= 18; ++a)
    for (int x = 1; x <= 18; ++x)
      for (int y = 1; y <= 18; ++y) {
        if (a == x || a == y || x == y) continue;
        const bool runs = a <= runners && x <= runners && y <= runners;
        ++slot;
      b.Put(u1, slot, a).Put(u2, slot, x).Put(u3, slot, y).Put(c, slot, runs ? Count({a, x, y}) : 0);
      }
  return b;
}

}  // namespace corvane::testing
