/*
 * Checks JvHyo3, which reads the trifecta vote counts of H6 records. H6Line fills each of the 4896
 * ordered triples with its combination, a count equal to its slot number and the same number as
 * popularity, so a wrong offset shows up as a wrong number. The tests cover slot access,
 * first-line-only reading, cut lines, and empty or missing files.
 */
#include "records/jv_hyo3.h"

#include <gtest/gtest.h>

#include "market_fixture.h"
#include "records/odds_common.h"

namespace corvane {
namespace {

using namespace market_test;

std::string H6Line(int runners) {
  RecordBytes r("H6", 102890);
  OddsRaceKey(r, "20240526", "05", "11", '4');
  r.Put(28, Two(runners)).Put(30, Two(runners)).Put(32, "1").Put(33, std::string(18, '0'));
  int k = 0;
  for (auto [a, b, c] : OrderedTriples()) {
    // Slot k takes 21 bytes from 51: six for the combination, eleven for the count and four for
    // popularity. Slot 4896 ends at 51 + 4896 × 21 = 102867, where the two totals begin.
    const std::size_t at = 51 + static_cast<std::size_t>(k++) * 21;
    r.Put(at, Two(a) + Two(b) + Two(c)).Put(at + 6, Padded(k, 11)).Put(at + 17, Padded(k, 4));
  }
  r.Put(102867, "00012345678").Put(102878, "00000000100");
  return r.Line();
}

TEST(JvHyo3, FirstLineCutIntoSlots) {
  TempFolder dir;
  JvHyo3 h;
  // Two lines: the first is read.
  std::string second = H6Line(12);
  // The second line has 12 runners, so Runners() reading 18 shows that only the first line was
  // loaded.
  ASSERT_TRUE(h.Jv_Open(dir.Write("HQ.txt", H6Line(18) + "\r\n" + second + "\r\n")));
  EXPECT_EQ(h.File(), -1);
  EXPECT_EQ(h.Runners(), 18);
  struct Case {
    std::string got, want;
  } cases[] = {
      {h.HyoTan3_Uma1(1), "01"},        {h.HyoTan3_Uma2(1), "02"},
      {h.HyoTan3_Uma3(1), "03"},        {h.HyoTan3(1), "00000000001"},
      {h.HyoTan3_Uma1(4896), "18"},     {h.HyoTan3_Uma2(4896), "17"},
      {h.HyoTan3_Uma3(4896), "16"},     {h.HyoTan3(4896), "00000004896"},
      {h.HyoTan3_Uma1(273), "02"},      {h.HyoTan3_Uma2(273), "01"},
      {h.HyoTan3_Uma3(273), "03"},      {h.HyoTotal(), "00012345678"},
      {h.HyoTotalHenkan(), "00000000100"}, {h.HyoTan3(4897), ""},
      {h.Get("HyoTan3_Ninki", 4896), "4896"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
  // The sheets find a combination's slot by the trifecta order.
  EXPECT_EQ(h.HyoTan3(TrifectaCell(2, 1, 3)), "00000000273");
}

TEST(JvHyo3, ShortLineGivesEmptyPiecesAndEmptyFileLoadsNothing) {
  TempFolder dir;
  JvHyo3 h;
  // The line is cut after ten whole slots, at 51 + 21 × 10 = 261 bytes. Slot 11 and the totals lie
  // past the end and read empty.
  ASSERT_TRUE(h.Jv_Open(dir.Write("short.txt", H6Line(18).substr(0, 51 + 21 * 10) + "\r\n")));
  EXPECT_EQ(h.File(), -1);
  EXPECT_EQ(h.HyoTan3(10), "00000000010");
  EXPECT_EQ(h.HyoTan3(11), "");
  EXPECT_EQ(h.HyoTotal(), "");
  EXPECT_FALSE(h.Jv_Open(dir.Write("empty.txt", "")));
  EXPECT_EQ(h.File(), 0);
  EXPECT_FALSE(h.Jv_Open(dir.path() / "missing.txt"));
}

}  // namespace
}  // namespace corvane
