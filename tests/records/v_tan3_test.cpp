/*
 * Tests the trifecta odds record and how it is found. O6 builds a record whose 4896 cells hold k
 * plus bonus tenths. The tests read cells directly, open a collected series by key, choose an
 * announcement by time, and step through a file line by line. Count, GetOdds and the odds readers
 * all follow whichever line was last loaded.
 */
#include "records/v_tan3.h"

#include <gtest/gtest.h>

#include "market_fixture.h"

namespace corvane {
namespace {

using namespace market_test;

// Trifecta record: cell k holds its triple and odds of k tenths (plus `bonus`, so that
// announcements differ).
RecordBytes O6(int runners, std::string_view hhmm = "1130", int bonus = 0) {
  const auto triples = OrderedTriples();
  // Cells are 17 bytes from byte 41, with seven odds digits at +6 and a four-digit field at +13.
  // The 18 × 17 × 16 = 4896 cells end at byte 83272, and the field at 83273 is what HyoUma
  // returns.
  RecordBytes r = CombinationRecord("O6", 83285, 41, 17, triples, 3, runners);
  // Byte 28 holds month-day and then the announcement time; GetOdds returns the last four of these
  // eight digits.
  r.Put(28, std::string("0526") + std::string(hhmm));
  for (std::size_t k = 0; k < triples.size(); ++k)
    r.Put(41 + k * 17 + 6, Padded(static_cast<long long>(k + 1 + bonus), 7))
        .Put(41 + k * 17 + 13, "0001");
  r.Put(83273, "00098765432");
  return r;
}

TEST(vTan3, EveryOrderedTripleReadsItsCell) {
  vTan3 t;
  t.SetRecord(O6(18).Line());
  int k = 0;
  for (auto [a, b, c] : OrderedTriples())
    ASSERT_EQ(t.Odds(a, b, c), OddsShown(++k, 7)) << a << "-" << b << "-" << c;
  // Order matters: 1-3-2 is cell 17, after the 16 cells 1-2-x, and 2-1-3 is cell 273, after the
  // 272 cells that start with 1.
  struct Case {
    std::string got, want;
  } cases[] = {
      {t.Odds(1, 2, 3), "     0.1"},  {t.Odds(1, 3, 2), "     1.7"},
      {t.Odds(2, 1, 3), "    27.3"},  {t.Odds(18, 17, 16), "   489.6"},
      {t.zUma1(4896), "18"},          {t.zUma2(4896), "17"},
      {t.zUma3(4896), "16"},          {t.zUma3(17), " 2"},
      {t.zOdds(4896), "   489.6"},    {t.zOdds(4897), ""},
      {t.HyoUma(), "00098765432"},    {t.GetOdds(), "1130"},
      {t.Odds(1, 1, 2), ""},          {t.Odds(1, 2, 0), ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// Ten runners. Dashes cancel a cell and zeros show 0.0, while a blank cell gives an empty string
// from Odds as well as from zOdds.
TEST(vTan3, CancelledZeroAndEmptyCells) {
  RecordBytes r = O6(10);
  r.Put(41 + 6, "-------");
  r.Put(41 + 17 + 6, "0000000");
  r.Put(41 + 34, "                 ");
  vTan3 t;
  t.SetRecord(r.Line());
  EXPECT_EQ(t.Odds(1, 2, 3), "   ﾄﾘｹｼ");
  EXPECT_EQ(t.zOdds(1), "   ﾄﾘｹｼ");
  EXPECT_EQ(t.Odds(1, 2, 4), "     0.0");
  EXPECT_EQ(t.zOdds(2), "     0.0");
  EXPECT_EQ(t.Odds(1, 2, 5), "");
  EXPECT_EQ(t.zOdds(3), "");
  EXPECT_EQ(t.zUma1(3), "");
  EXPECT_NE(t.Odds(10, 9, 8), "");
  EXPECT_EQ(t.Odds(11, 1, 2), "");
  // A short line: the cells it does not reach are empty.
  t.SetRecord(r.Line().substr(0, 41 + 17 * 5));
  // The cut keeps exactly five cells, so cell 5 still reads, but the HyoUma field far beyond them
  // is gone.
  EXPECT_NE(t.zOdds(5), "");
  EXPECT_EQ(t.zOdds(6), "");
  EXPECT_EQ(t.HyoUma(), "");
}

std::string Lines(const std::vector<RecordBytes>& records) {
  std::string out;
  for (const auto& r : records) out += r.Bytes();
  return out;
}

TEST(vTan3, OpensTheLastLineOrTheLineForATime) {
  TempFolder dir;
  const OddsFolders folders{dir.path() / "den", dir.path() / "odz"};
  dir.Write("odz/2024/20240526/QO202405260511.odz",
            Lines({O6(18, "1000", 0), O6(18, "1100", 10000), O6(18, "1200", 20000)}));
  vTan3 t(folders);
  const std::string key = OddsKey("QO", "202405260511");
  ASSERT_TRUE(t.Jv_Open_AUTO(key));
  EXPECT_EQ(t.GetOdds(), "1200");
  EXPECT_EQ(t.Odds(1, 2, 3), "  2000.1");
  EXPECT_EQ(t.Count(), 3);
  ASSERT_TRUE(t.Jv_Open_Time(key, "202405261130"));
  EXPECT_EQ(t.GetOdds(), "1100");
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.Odds(1, 2, 3), "  1000.1");
  ASSERT_TRUE(t.Jv_Open_Time(key, "202405260900"));
  EXPECT_EQ(t.GetOdds(), "1000");
  EXPECT_EQ(t.Count(), 1);
  // The confirmed file wins without a time.
  dir.Write("den/2024/20240526/QO202405260511.txt", O6(18, "0000", 5).Bytes());
  // Once the confirmed file exists, AUTO reads it (0.6 is cell 1 plus bonus 5), but a timed open
  // still reads the series.
  ASSERT_TRUE(t.Jv_Open_AUTO(key));
  EXPECT_EQ(t.Odds(1, 2, 3), "     0.6");
  ASSERT_TRUE(t.Jv_Open_Time(key, "202405261230"));
  EXPECT_EQ(t.GetOdds(), "1200");
}

// The closing line has 4 at byte 3 and zeros from byte 28. Timed opens skip it, while AUTO takes
// it: 1-2-3 reads 0.8, which is cell 1 plus bonus 7.
TEST(vTan3, TimeNeverChoosesTheFinalLineOfASeries) {
  TempFolder dir;
  RecordBytes final = O6(18, "0000", 7);
  final.Put(3, "4").Put(28, "00000000");
  dir.Write("odz/2024/20240526/QO202405260511.odz",
            Lines({O6(18, "1000", 0), O6(18, "1100", 10000), final}));
  vTan3 t(OddsFolders{dir.path() / "den", dir.path() / "odz"});
  const std::string key = "2024/20240526/QO202405260511";
  ASSERT_TRUE(t.Jv_Open_Time(key, "202405261230"));
  EXPECT_EQ(t.GetOdds(), "1100");
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.Odds(1, 2, 3), "  1000.1");
  ASSERT_TRUE(t.Jv_Open_AUTO(key));
  EXPECT_EQ(t.Odds(1, 2, 3), "     0.8");
}

TEST(vTan3, SequentialReadsEveryLine) {
  TempFolder dir;
  const auto path = dir.Write("QO.odz", Lines({O6(18, "1000", 0), O6(12, "1100", 10000),
                                                O6(18, "1200", 20000)}));
  vTan3 t;
  ASSERT_TRUE(t.Jv_REAL_TIME(path));
  EXPECT_EQ(t.Count(), 3);
  t.Jv_Read(2);
  EXPECT_EQ(t.OddsTime(), "11:00");
  EXPECT_EQ(t.Runners(), 12);
  EXPECT_EQ(t.Odds(1, 2, 13), "");
  t.Jv_Read(1);
  EXPECT_EQ(t.OddsTime(), "10:00");
  EXPECT_NE(t.Odds(1, 2, 13), "");
  t.Jv_Read(3);
  EXPECT_EQ(t.zOdds(4896), "  2489.6");
  t.Jv_Read(4);
  EXPECT_EQ(t.OddsTime(), "12:00");
  t.Jv_Close();
  // A failed open leaves File at 0 and Count at 0.
  EXPECT_FALSE(t.Jv_REAL_TIME(dir.path() / "missing.odz"));
  EXPECT_EQ(t.File(), 0);
  EXPECT_EQ(t.Count(), 0);
}

}  // namespace
}  // namespace corvane
