/*
 * Tests the quinella odds record. O2 fills the 153 unordered pairs of an 18-horse race so that
 * cell k holds k tenths, and the tests read pairs in both orders, by cell number and through
 * HyoUma.
 */
#include "records/v_uma.h"

#include <gtest/gtest.h>

#include "market_fixture.h"

namespace corvane {
namespace {

using namespace market_test;

// Quinella record: cell k holds its pair and odds of k tenths.
RecordBytes O2(int runners) {
  const auto pairs = HorsePairs();
  // Cells are 13 bytes from byte 41, with six odds digits at +4 and a three-digit field at +10; 41
  // + 153 × 13 = 2030 starts the HyoUma field.
  RecordBytes r = CombinationRecord("O2", 2042, 41, 13, pairs, 2, runners);
  for (std::size_t k = 0; k < pairs.size(); ++k)
    r.Put(41 + k * 13 + 4, Padded(static_cast<long long>(k + 1), 6)).Put(41 + k * 13 + 10, "001");
  r.Put(2030, "00012345678");
  return r;
}

TEST(vUma, EveryPairInEitherOrderReadsItsCell) {
  vUma u;
  u.SetRecord(O2(18).Bytes());
  EXPECT_EQ(u.Runners(), 18);
  int k = 0;
  for (auto [a, b, c] : HorsePairs()) {
    ++k;
    EXPECT_EQ(u.Odds(a, b), OddsShown(k, 6)) << a << "-" << b;
    EXPECT_EQ(u.Odds(b, a), OddsShown(k, 6)) << b << "-" << a;
  }
  // Pairs are counted with the smaller horse first. 1-x takes cells 1 to 17, so 2-3 is cell 18,
  // and 17-18 is the last cell, 153. Cell numbers outside 1 to 153 give nothing.
  struct Case {
    std::string got, want;
  } cases[] = {
      {u.Odds(1, 2), "    0.1"},  {u.Odds(18, 17), "   15.3"}, {u.Odds(2, 3), "    1.8"},
      {u.zUma1(1), " 1"},         {u.zUma2(1), " 2"},         {u.zUma1(153), "17"},
      {u.zUma2(153), "18"},       {u.zUma1(18), " 2"},        {u.zUma2(18), " 3"},
      {u.zOdds(153), "   15.3"},  {u.zOdds(0), ""},           {u.zOdds(154), ""},
      {u.HyoUma(), "00012345678"}, {u.Odds(4, 4), ""},        {u.Odds(0, 1), ""},
      {u.Odds(1, 19), ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(vUma, CancelledZeroAndEmptyCells) {
  RecordBytes r = O2(18);
  r.Put(41 + 4, "------");       // 1-2 cancelled
  r.Put(41 + 13 + 4, "000000");  // 1-3 no votes
  r.Put(41 + 2 * 13, "          ");  // 1-4 empty slot
  vUma u;
  u.SetRecord(r.Bytes());
  EXPECT_EQ(u.Odds(1, 2), "  ﾄﾘｹｼ");
  EXPECT_EQ(u.zOdds(1), "  ﾄﾘｹｼ");
  EXPECT_EQ(u.Odds(3, 1), "    0.0");
  EXPECT_EQ(u.zOdds(2), "");
  // A blank cell still gives six spaces from Odds, but an empty string from zOdds and zUma1.
  EXPECT_EQ(u.Odds(1, 4), "      ");
  EXPECT_EQ(u.zOdds(3), "");
  EXPECT_EQ(u.zUma1(3), "");
}

// Only horses up to the record's runner count are read: 10-11 fails with 10 runners, and a record
// with 0 runners reads no pair at all.
TEST(vUma, HorsesOutsideTheRaceReadNothing) {
  vUma u;
  u.SetRecord(O2(10).Bytes());
  EXPECT_NE(u.Odds(9, 10), "");
  EXPECT_EQ(u.Odds(10, 11), "");
  EXPECT_EQ(u.Odds(11, 1), "");
  u.SetRecord(O2(0).Bytes());
  EXPECT_EQ(u.Odds(1, 2), "");
}

}  // namespace
}  // namespace corvane
