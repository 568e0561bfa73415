/*
 * Tests vWide by building a quinella-place record whose every pair cell holds known odds, then
 * reading it back by horse pair and by cell index. The second test overwrites cells with dashes,
 * zeros and blanks to check how cancelled, zero and empty cells render.
 */
#include "records/v_wide.h"

#include <gtest/gtest.h>

#include "market_fixture.h"

namespace corvane {
namespace {

using namespace market_test;

// Quinella-place record: cell k holds its pair, lowest odds k and highest odds k + 1000.
RecordBytes O3(int runners) {
  const auto pairs = HorsePairs();
  RecordBytes r = CombinationRecord("O3", 2654, 41, 17, pairs, 2, runners);
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    // Each pair cell is 17 bytes from offset 41, with the lowest odds 4 bytes in, the highest at 9
    // and a three-byte field at 14; pair k = 1 starts at 58.
    const auto at = 41 + k * 17;
    r.Put(at + 4, Padded(static_cast<long long>(k + 1), 5))
        .Put(at + 9, Padded(static_cast<long long>(k + 1001), 5))
        .Put(at + 14, "001");
  }
  // This is the field HyoUma reads back below.
  r.Put(2642, "00000009999");
  return r;
}

TEST(vWide, EveryPairReadsItsLowestAndHighestOdds) {
  vWide w;
  w.SetRecord(O3(18).Bytes());
  int k = 0;
  for (auto [a, b, c] : HorsePairs()) {
    ++k;
    // WideL is called with the pair reversed to show that the lookup does not depend on which
    // horse comes first.
    ASSERT_EQ(w.WideL(b, a), OddsShown(k, 5)) << a << "-" << b;
    ASSERT_EQ(w.WideH(a, b), OddsShown(k + 1000, 5)) << a << "-" << b;
  }
  // With 18 runners there are 153 pairs, so 17-18 is cell 153: its lowest odds 153 show as 15.3
  // and its highest 1153 as 115.3. A horse paired with itself or horse 0 gives an empty string.
  struct Case {
    std::string got, want;
  } cases[] = {
      {w.WideL(1, 2), "   0.1"},   {w.WideH(1, 2), " 100.1"},  {w.WideL(17, 18), "  15.3"},
      {w.zWideL(153), "  15.3"},   {w.zWideH(153), " 115.3"},  {w.zUma1(153), "17"},
      {w.zUma2(153), "18"},        {w.HyoUma(), "00000009999"}, {w.WideL(5, 5), ""},
      {w.WideH(0, 5), ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(vWide, CancelledZeroAndEmptyCells) {
  RecordBytes r = O3(16);
  r.Put(41 + 4, "-----").Put(41 + 9, "-----");
  r.Put(41 + 17 + 4, "00000").Put(41 + 17 + 9, "00000");
  r.Put(41 + 34, "              ");
  vWide w;
  w.SetRecord(r.Bytes());
  EXPECT_EQ(w.WideL(1, 2), "  ﾄﾘｹｼ");
  EXPECT_EQ(w.zWideH(1), "  ﾄﾘｹｼ");
  // The two kinds of accessor differ. By pair, the zero cell reads as 0.0 and the blank cell as
  // six spaces. By index, both read as empty.
  EXPECT_EQ(w.WideL(1, 3), "   0.0");
  EXPECT_EQ(w.zWideL(2), "");
  EXPECT_EQ(w.WideH(1, 4), "      ");
  EXPECT_EQ(w.zWideH(3), "");
  EXPECT_EQ(w.WideL(16, 17), "");  // horse 17 does not run
}

}  // namespace
}  // namespace corvane
