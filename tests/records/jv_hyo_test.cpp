/*
 * Checks JvHyo, which reads the vote counts of H1 records. H1 puts a group digit from 1 to 9 in
 * front of each slot's number in its count, so a slot read from the wrong group or position shows
 * up at once. One test walks the win, place, bracket, quinella, wide, exacta, trio and total
 * blocks. The other checks Wakjun's horse-to-bracket mapping from the runner count loaded by
 * SetRecord.
 */
#include "records/jv_hyo.h"

#include <gtest/gtest.h>

#include "market_fixture.h"

namespace corvane {
namespace {

using namespace market_test;

// A vote-count record whose every slot holds its combination and a count that names the
// group and the slot (group digit, then the slot number), popularity = slot number.
RecordBytes H1(int runners) {
  RecordBytes r("H1", 28955);
  OddsRaceKey(r, "20240526", "05", "11", '4');
  // Runner counts go at 28 and 30, seven sale flags at 32, and the place-count code at 39, which
  // Get("FukCount") reads back as 3.
  r.Put(28, Two(runners)).Put(30, Two(runners)).Put(32, "1111111").Put(39, "3");
  r.Put(40, std::string(28, '0')).Put(68, std::string(16, '0'));
  for (int n = 1; n <= 28; ++n) {
    // The 28 win slots take 15 bytes each from 84, so the place block starts at 84 + 28 × 15 =
    // 504, and the bracket block follows at 924.
    r.Put(84 + (n - 1) * 15, Two(n)).Put(86 + (n - 1) * 15, "1" + Padded(n, 10)).Put(97 + (n - 1) * 15, Two(n % 100));
    r.Put(504 + (n - 1) * 15, Two(n)).Put(506 + (n - 1) * 15, "2" + Padded(n, 10));
  }
  int k = 0;
  for (auto [a, b, c] : BracketPairs()) {
    const std::size_t at = 924 + static_cast<std::size_t>(k++) * 15;
    r.Put(at, std::to_string(a) + std::to_string(b)).Put(at + 2, "3" + Padded(k, 10));
  }
  k = 0;
  for (auto [a, b, c] : HorsePairs()) {
    const std::size_t i = static_cast<std::size_t>(k++);
    // Quinella slots take 18 bytes each. The 153 pairs end at 1464 + 153 × 18 = 4218, where the
    // wide block begins with the same pair order.
    r.Put(1464 + i * 18, Two(a) + Two(b)).Put(1468 + i * 18, "4" + Padded(k, 10)).Put(1479 + i * 18, Padded(k, 3));
    r.Put(4218 + i * 18, Two(a) + Two(b)).Put(4222 + i * 18, "5" + Padded(k, 10));
  }
  k = 0;
  for (auto [a, b, c] : OrderedPairs()) {
    const std::size_t i = static_cast<std::size_t>(k++);
    // The 306 ordered pairs run from 6972 to 6972 + 306 × 18 = 12480, the start of the trio block.
    r.Put(6972 + i * 18, Two(a) + Two(b)).Put(6976 + i * 18, "6" + Padded(k, 10));
  }
  k = 0;
  for (auto [a, b, c] : HorseTriples()) {
    const std::size_t i = static_cast<std::size_t>(k++);
    // The 816 trio slots of 20 bytes end at 28800. Seven eleven-byte totals start there, and the
    // seven refund totals follow at 28877.
    r.Put(12480 + i * 20, Two(a) + Two(b) + Two(c)).Put(12486 + i * 20, "7" + Padded(k, 10)).Put(12497 + i * 20, Padded(k % 1000, 3));
  }
  for (int t = 1; t <= 7; ++t) {
    r.Put(28800 + (t - 1) * 11, "8" + Padded(t, 10));
    r.Put(28877 + (t - 1) * 11, "9" + Padded(t, 10));
  }
  return r;
}

TEST(JvHyo, SlotsOfEveryGroupAtTheirPositions) {
  TempFolder dir;
  JvHyo h;
  ASSERT_TRUE(h.Jv_Open(dir.Write("HY.txt", H1(18).Bytes())));
  struct Case {
    std::string got, want;
  } cases[] = {
      {h.Baba(), "東京"},                  {h.Tosu(), "18"},
      {h.Hatubai(7), "1"},                 {h.HyoTan_Uma(3), "03"},
      {h.HyoTan(3), "10000000003"},        {h.HyoTan_Ninki(3), "03"},
      {h.HyoFuk(28), "20000000028"},       {h.HyoWak_Uma1(36), "8"},
      {h.HyoWak_Uma2(12), "5"},            {h.HyoWak(36), "30000000036"},
      {h.HyoUma_Uma1(153), "17"},          {h.HyoUma_Uma2(153), "18"},
      {h.HyoUma(2), "40000000002"},        {h.HyoWide(153), "50000000153"},
      {h.HyoTan2_Uma1(18), "02"},          {h.HyoTan2_Uma2(18), "01"},
      {h.HyoTan2(306), "60000000306"},     {h.HyoFuk3_Uma1(816), "16"},
      {h.HyoFuk3_Uma3(816), "18"},         {h.HyoFuk3(17), "70000000017"},
      {h.HyoTotal(1), "80000000001"},      {h.HyoTotal(7), "80000000007"},
      {h.HyoTotalHenkan(7), "90000000007"}, {h.HyoTan(29), ""},
      {h.HyoFuk3(817), ""},                {h.Get("FukCount"), "3"},
      {h.Get("HyoFuk3_Ninki", 816), "816"}, {h.Get("HyoUma_Ninki", 2), "002"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(JvHyo, WakjunFromTheCachedRunners) {
  JvHyo h;
  // Each SetRecord replaces the cached runner count. With 8 runners every horse has its own
  // bracket; with 9, horses 8 and 9 share bracket 8.
  h.SetRecord(H1(8).Bytes());
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(h.Wakjun(n), n);
  h.SetRecord(H1(9).Bytes());
  EXPECT_EQ(h.Wakjun(8), 8);
  EXPECT_EQ(h.Wakjun(9), 8);
  h.SetRecord(H1(18).Bytes());
  EXPECT_EQ(h.Wakjun(13), 7);
  EXPECT_EQ(h.Wakjun(16), 8);
}

}  // namespace
}  // namespace corvane
