/*
 * Tests the exacta odds record. O4 fills the 306 ordered pairs of an 18-horse race so that cell k
 * holds k tenths. The tests read cells by horses, by cell number and through HyoUma, then check
 * cancelled, empty and out-of-race cells.
 */
#include "records/v_tan.h"

#include <gtest/gtest.h>

#include "market_fixture.h"

namespace corvane {
namespace {

using namespace market_test;

RecordBytes O4(int runners) {
  const auto pairs = OrderedPairs();
  // Cells are 13 bytes from byte 41, with six odds digits at +4; 41 + 306 × 13 = 4019 is where the
  // HyoUma field starts.
  RecordBytes r = CombinationRecord("O4", 4031, 41, 13, pairs, 2, runners);
  for (std::size_t k = 0; k < pairs.size(); ++k)
    r.Put(41 + k * 13 + 4, Padded(static_cast<long long>(k + 1), 6));
  r.Put(4019, "00000000306");
  return r;
}

TEST(vTan, EveryOrderedPairReadsItsCell) {
  vTan t;
  t.SetRecord(O4(18).Bytes());
  int k = 0;
  for (auto [a, b, c] : OrderedPairs()) ASSERT_EQ(t.Odds(a, b), OddsShown(++k, 6)) << a << "-" << b;
  // 2-1 is cell 18, after the 17 pairs that start with 1, and 18-17 is the last cell, 306.
  struct Case {
    std::string got, want;
  } cases[] = {
      {t.Odds(1, 2), "    0.1"}, {t.Odds(2, 1), "    1.8"}, {t.Odds(18, 17), "   30.6"},
      {t.zUma1(18), " 2"},       {t.zUma2(18), " 1"},       {t.zOdds(306), "   30.6"},
      {t.zUma1(306), "18"},      {t.zUma2(306), "17"},      {t.HyoUma(), "00000000306"},
      {t.Odds(5, 5), ""},        {t.Odds(19, 1), ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// Stars cancel a cell just as dashes do, and past 12 runners every pair gives an empty string.
TEST(vTan, CancelledAndEmptyCellsAndHorsesOutsideTheRace) {
  RecordBytes r = O4(12);
  r.Put(41 + 4, "******");
  r.Put(41 + 13 + 4, "000000");
  r.Put(41 + 26, "          ");
  vTan t;
  t.SetRecord(r.Bytes());
  EXPECT_EQ(t.Odds(1, 2), "  ﾄﾘｹｼ");
  EXPECT_EQ(t.Odds(1, 3), "    0.0");
  EXPECT_EQ(t.zOdds(2), "");
  EXPECT_EQ(t.Odds(1, 4), "      ");
  EXPECT_EQ(t.zUma2(3), "");
  EXPECT_NE(t.Odds(12, 11), "");
  EXPECT_EQ(t.Odds(13, 1), "");
}

}  // namespace
}  // namespace corvane
