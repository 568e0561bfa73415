/*
 * Tests the trio odds record. O5 fills all 816 cells of an 18-horse race so that cell k holds k
 * tenths, and the tests read those cells by horses in any order, by cell number, and through
 * HyoUma.
 */
#include "records/v_fuk.h"

#include <gtest/gtest.h>

#include "market_fixture.h"

namespace corvane {
namespace {

using namespace market_test;

RecordBytes O5(int runners) {
  const auto triples = HorseTriples();
  // Cells are 15 bytes from byte 41, with six odds digits at +6 and a three-digit field at +12.
  RecordBytes r = CombinationRecord("O5", 12293, 41, 15, triples, 3, runners);
  for (std::size_t k = 0; k < triples.size(); ++k)
    r.Put(41 + k * 15 + 6, Padded(static_cast<long long>(k + 1), 6)).Put(41 + k * 15 + 12, "001");
  r.Put(12281, "00001234567");
  return r;
}

TEST(vFuk, EveryTripleInAnyOrderReadsItsCell) {
  vFuk f;
  f.SetRecord(O5(18).Bytes());
  int k = 0;
  for (auto [a, b, c] : HorseTriples()) {
    ++k;
    ASSERT_EQ(f.Odds(a, b, c), OddsShown(k, 6));
    ASSERT_EQ(f.Odds(c, a, b), OddsShown(k, 6));
    ASSERT_EQ(f.Odds(b, c, a), OddsShown(k, 6));
  }
  // Odds(4,3,1) is cell 17, because the 16 cells 1-2-x come first and then 1-3-4. zUma1 to zUma3
  // give a cell's horses, right-aligned to two places.
  struct Case {
    std::string got, want;
  } cases[] = {
      {f.Odds(1, 2, 3), "    0.1"},  {f.Odds(4, 3, 1), "    1.7"},
      {f.Odds(18, 16, 17), "   81.6"}, {f.zUma1(17), " 1"},
      {f.zUma2(17), " 3"},           {f.zUma3(17), " 4"},
      {f.zUma3(816), "18"},          {f.zOdds(816), "   81.6"},
      {f.HyoUma(), "    1234567"},   {f.Odds(1, 1, 2), ""},
      {f.Odds(2, 2, 2), ""},         {f.Odds(1, 2, 19), ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// With 8 runners, a dash-filled cell shows ﾄﾘｹｼ and zeros show 0.0. A blank cell shows six spaces
// through Odds but nothing through zOdds, and any horse above 8 gives an empty string.
TEST(vFuk, CancelledAndEmptyCellsAndHorsesOutsideTheRace) {
  RecordBytes r = O5(8);
  r.Put(41 + 6, "------");
  r.Put(41 + 15 + 6, "000000");
  r.Put(41 + 30, "            ");
  vFuk f;
  f.SetRecord(r.Bytes());
  EXPECT_EQ(f.Odds(3, 2, 1), "  ﾄﾘｹｼ");
  EXPECT_EQ(f.Odds(1, 2, 4), "    0.0");
  EXPECT_EQ(f.zOdds(2), "");
  EXPECT_EQ(f.Odds(1, 2, 5), "      ");
  EXPECT_EQ(f.zUma1(3), "");
  EXPECT_NE(f.Odds(6, 7, 8), "");
  EXPECT_EQ(f.Odds(7, 8, 9), "");
}

}  // namespace
}  // namespace corvane
