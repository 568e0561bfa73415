#include "records/v_wak.h"

#include <gtest/gtest.h>

#include "market_fixture.h"
#include "records/v_wide.h"

namespace corvane {
namespace {

using testing::RecordBytes;
using testing::TempFolder;
using market_test::OddsRaceKey;
using market_test::Two;

struct Horse {
  std::string win = "    ", low = "    ", high = "    ";
  std::string winNinki = "  ", placeNinki = "  ";
};

// An O1 record of race 2024/05/26 Tokyo 11R announced at `hhmm` with the given horses (cells
// 1 to n) and every bracket pair a-b holding odds a.b (a*10 + b tenths).
std::string O1(std::string_view hhmm, const std::vector<Horse>& horses, char kubun = '1',
               std::string_view hyoTan = "00000012345") {
  RecordBytes r("O1", 962);
  OddsRaceKey(r, "20240526", "05", "11", kubun);
  r.Put(28, std::string("0526") + std::string(hhmm));
  r.Put(36, Two(static_cast<int>(horses.size())));
  r.Put(38, Two(static_cast<int>(horses.size())));
  r.Put(40, "7777");
  for (std::size_t i = 0; i < horses.size(); ++i) {
    const int n = static_cast<int>(i + 1);
    r.Put(44 + i * 8, Two(n)).Put(46 + i * 8, horses[i].win).Put(50 + i * 8, horses[i].winNinki);
    r.Put(268 + i * 12, Two(n))
        .Put(270 + i * 12, horses[i].low)
        .Put(274 + i * 12, horses[i].high)
        .Put(278 + i * 12, horses[i].placeNinki);
  }
  std::size_t cell = 0;
  for (auto [a, b, c] : market_test::BracketPairs()) {
    const std::size_t at = 604 + cell++ * 9;
    r.Put(at, std::to_string(a) + std::to_string(b));
    r.Put(at + 2, "000" + std::to_string(a) + std::to_string(b));
    r.Put(at + 7, "01");
  }
  r.Put(928, hyoTan).Put(939, "00000054321").Put(950, "00000000777");
  return r.Bytes();
}

std::vector<Horse> ThreeHorses() {
  std::vector<Horse> h(3);
  h[0] = {"0023", "0011", "0015", "01", "02"};
  h[1] = {"----", "----", "----", "--", "--"};  // scratched
  h[2] = {"0000", "    ", "0000", "00", "00"};
  return h;
}

TEST(vWak, MembersAtTheirPositions) {
  TempFolder dir;
  vWak r;
  ASSERT_TRUE(r.Jv_Open(dir.Write("ZO.txt", O1("1000", ThreeHorses()))));
  EXPECT_EQ(r.File(), -1);
  EXPECT_EQ(r.Count(), 1);
  EXPECT_EQ(r.Baba(), "東京");
  EXPECT_EQ(r.Race(), "11");
  EXPECT_EQ(r.Kaiji(), "02");
  EXPECT_EQ(r.Nichi(), "08");
  EXPECT_EQ(r.JvDate(), "2024/05/26");
  EXPECT_EQ(r.xDate(), "20240526");
  EXPECT_EQ(r.DateBabaRace(), "202405260511");
  EXPECT_EQ(r.Tosu(), "03");
  EXPECT_EQ(r.SyussoTosu(), "03");
  EXPECT_EQ(r.Runners(), 3);
  EXPECT_EQ(r.GetOdds(), "1000");
  EXPECT_EQ(r.OddsTime(), "10:00");
  EXPECT_EQ(r.GetOddsDate(), "202405261000");
  struct Case {
    std::string got, want;
  } cases[] = {
      {r.Uma(1), " 1"},       {r.Uma(3), " 3"},        {r.Tan(1), "  2.3"},
      {r.Tan(2), " ﾄﾘｹｼ"},    {r.Tan(3), "     "},     {r.FukL(1), "  1.1"},
      {r.FukH(1), "  1.5"},   {r.FukL(2), " ﾄﾘｹｼ"},    {r.FukL(3), "     "},
      {r.FukH(3), "     "},   {r.TanNinki(1), "1"},    {r.TanNinki(2), ""},
      {r.TanNinki(3), ""},    {r.FukNinki(1), "2"},    {r.Tan(29), ""},
      {r.Tan(0), ""},         {r.zWak1(1), "1"},       {r.zWak2(1), "1"},
      {r.zWak1(36), "8"},     {r.zWak2(12), "5"},      {r.zOdds(16), "   3.3"},
      {r.zOdds(37), ""},      {r.HyoTan(), "00000012345"}, {r.HyoFuk(), "00000054321"},
      {r.HyoWak(), "00000000777"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
  // Every bracket pair in either order reads its own cell (odds a.b with a <= b).
  for (int a = 1; a <= 8; ++a)
    for (int b = 1; b <= 8; ++b) {
      const int lo = std::min(a, b), hi = std::max(a, b);
      EXPECT_EQ(r.Odds(a, b), "   " + std::to_string(lo) + "." + std::to_string(hi))
          << a << "-" << b;
    }
  EXPECT_EQ(r.Odds(2, 9), "");
  EXPECT_EQ(r.Odds(0, 1), "");
}

TEST(vWak, BracketCellsBlankZeroAndCancelled) {
  RecordBytes r("O1", 962);
  OddsRaceKey(r, "20240526", "05", "11").Put(36, "08");
  r.Put(604, "11").Put(606, "-----");  // cell 1: cancelled
  r.Put(613, "12").Put(615, "00000");  // cell 2: no votes
  // cell 3 left blank: no such pair
  vWak w;
  w.SetRecord(r.Bytes());
  EXPECT_EQ(w.Odds(1, 1), " ﾄﾘｹｼ");
  EXPECT_EQ(w.zOdds(1), "  ﾄﾘｹｼ");
  EXPECT_EQ(w.Odds(1, 2), "     ");
  EXPECT_EQ(w.zOdds(2), "");
  EXPECT_EQ(w.Odds(3, 1), "     ");
  EXPECT_EQ(w.zWak1(3), "");
  EXPECT_EQ(w.zOdds(3), "");
}

TEST(vWak, WakjunFollowsTheRunnersOfTheRecord) {
  vWak r;
  std::vector<Horse> nine(9);
  r.SetRecord(O1("1000", nine));
  EXPECT_EQ(r.Wakjun(7), 7);
  EXPECT_EQ(r.Wakjun(8), 8);
  EXPECT_EQ(r.Wakjun(9), 8);
  std::vector<Horse> sixteen(16);
  r.SetRecord(O1("1000", sixteen));
  EXPECT_EQ(r.Wakjun(14), 7);
  EXPECT_EQ(r.Wakjun(15), 8);
  EXPECT_EQ(r.Wakjun(16), 8);
}

std::vector<std::string> Ranking(const vWak& r, std::string (vWak::*horse)(int) const, int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back((r.*horse)(i));
  return out;
}

TEST(vWak, RankingTiesComeOutInTheSortsOrder) {
  using V = std::vector<std::string>;
  vWak r;
  std::vector<Horse> h(3);
  h[0].win = "0050";
  h[1].win = "0050";
  h[2].win = "0023";
  r.SetRecord(O1("1000", h));
  r.Odds_Ninki_Sort();
  EXPECT_EQ(Ranking(r, &vWak::SrtTanUma, 3), (V{"3", "2", "1"}));
  EXPECT_EQ((V{r.SrtTan(1), r.SrtTan(2), r.SrtTan(3)}), (V{"2.3", "5", "5"}));
  h[1].win = "0023";
  h[2].win = "0050";
  r.SetRecord(O1("1000", h));
  r.Odds_Ninki_Sort();
  EXPECT_EQ(Ranking(r, &vWak::SrtTanUma, 3), (V{"2", "1", "3"}));

  // Each pass starts from the order the one before left: equal lowest place odds keep the
  // win order (2, 3, 1), and the highest place odds 1.0, 2.0, 2.0 then give 1, 3, 2 (from
  // horse order they would give 1, 2, 3).
  h[0] = {"0030", "0015", "0010"};
  h[1] = {"0010", "0015", "0020"};
  h[2] = {"0020", "0015", "0020"};
  r.SetRecord(O1("1000", h));
  r.Odds_Ninki_Sort();
  EXPECT_EQ(Ranking(r, &vWak::SrtTanUma, 3), (V{"2", "3", "1"}));
  EXPECT_EQ(Ranking(r, &vWak::SrtFukLUma, 3), (V{"2", "3", "1"}));
  EXPECT_EQ(Ranking(r, &vWak::SrtFukHUma, 3), (V{"1", "3", "2"}));
  EXPECT_EQ((V{r.SrtFukH(1), r.SrtFukH(2), r.SrtFukH(3)}), (V{"1", "2", "2"}));
  EXPECT_EQ(r.SrtTan(4), "");
  EXPECT_EQ(r.SrtTanUma(0), "");
}

TEST(vWak, ScratchedAndEmptyOddsRankLastAs9999) {
  using V = std::vector<std::string>;
  vWak r;
  r.SetRecord(O1("1000", ThreeHorses()));
  r.Odds_Ninki_Sort();
  // Horse 1 has odds; 2 (ﾄﾘｹｼ) and 3 (no votes) read as 0 and become 9999.
  EXPECT_EQ(Ranking(r, &vWak::SrtTanUma, 3), (V{"1", "2", "3"}));
  EXPECT_EQ((V{r.SrtTan(1), r.SrtTan(2), r.SrtTan(3)}), (V{"2.3", "9999", "9999"}));
  EXPECT_EQ(r.SrtFukL(3), "9999");
  EXPECT_EQ(r.SrtFukH(2), "9999");
  EXPECT_EQ(r.SrtFukHUma(1), "1");
}

TEST(vWak, RankingWaitsForALoadedRecord) {
  vWak r;
  r.Odds_Ninki_Sort();
  EXPECT_EQ(r.SrtTan(1), "");
  EXPECT_FALSE(r.Jv_Open("/nonexistent/ZO.txt"));
  r.Odds_Ninki_Sort();
  EXPECT_EQ(r.SrtTanUma(1), "");
}

class OddsStore : public ::testing::Test {
 protected:
  OddsFolders Folders() const { return {dir_.path() / "den", dir_.path() / "odz"}; }
  void Put(std::string_view folder, std::string_view ext, const std::string& bytes) {
    dir_.Write(std::string(folder) + "/2024/20240526/ZO202405260511" + std::string(ext), bytes);
  }
  static constexpr std::string_view kKey = "2024\\20240526\\ZO202405260511";
  TempFolder dir_;
};

// The three announcements 10:00, 11:00 and 12:00 of the race day, told apart by HyoTan.
std::string Series() {
  std::vector<Horse> h(2);
  return O1("1000", h, '1', "00000000010") + O1("1100", h, '1', "00000000011") +
         O1("1200", h, '1', "00000000012");
}

TEST_F(OddsStore, AutoPrefersConfirmedThenCollectedThenDelivered) {
  vWak r(Folders());
  EXPECT_FALSE(r.Jv_Open_AUTO(kKey));
  EXPECT_EQ(r.File(), 0);
  Put("odz", ".jra", O1("0900", {}, '1', "00000000001"));
  ASSERT_TRUE(r.Jv_Open_AUTO(kKey));
  EXPECT_EQ(r.HyoTan(), "00000000001");
  Put("odz", ".odz", Series());
  ASSERT_TRUE(r.Jv_Open_AUTO(kKey));
  EXPECT_EQ(r.HyoTan(), "00000000012");  // the last announcement
  EXPECT_EQ(r.Count(), 3);
  Put("den", ".txt", O1("0000", {}, '4', "00000000099"));
  ASSERT_TRUE(r.Jv_Open_AUTO(kKey));
  EXPECT_EQ(r.HyoTan(), "00000000099");
  EXPECT_EQ(r.Count(), 1);
  // An empty time is the same choice.
  ASSERT_TRUE(r.Jv_Open_Time(kKey, ""));
  EXPECT_EQ(r.HyoTan(), "00000000099");
}

TEST_F(OddsStore, TimeChoosesTheLastAnnouncementAtOrBefore) {
  Put("den", ".txt", O1("0000", {}, '4', "00000000099"));
  Put("odz", ".odz", Series());
  vWak r(Folders());
  struct Case {
    const char* time;
    const char* hyo;
    int count;
  } cases[] = {
      {"202405261130", "00000000011", 2}, {"202405260900", "00000000010", 1},
      {"202405261200", "00000000012", 3}, {"202405261000", "00000000010", 1},
      {"202405271000", "00000000012", 3}, {"202405251800", "00000000010", 1},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(r.Jv_Open_Time(kKey, c.time)) << c.time;
    EXPECT_EQ(r.File(), -1);
    EXPECT_EQ(r.HyoTan(), c.hyo) << c.time;
    EXPECT_EQ(r.Count(), c.count) << c.time;
  }
}

// A collected series ends with the final odds, whose announcement time is zeros: a time
// after the last announcement must still give that announcement, not odds fixed only when
// betting closed.
TEST_F(OddsStore, TimeNeverChoosesTheFinalRecordOfASeries) {
  std::string final = O1("0000", std::vector<Horse>(2), '4', "00000000099");
  final.replace(27, 8, "00000000");
  Put("odz", ".odz", Series() + final);
  vWak r(Folders());
  struct Case {
    const char* time;
    const char* hyo;
    int count;
  } cases[] = {
      {"202405261230", "00000000012", 3}, {"202405271000", "00000000012", 3},
      {"202405261130", "00000000011", 2}, {"202405260900", "00000000010", 1},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(r.Jv_Open_Time(kKey, c.time)) << c.time;
    EXPECT_EQ(r.HyoTan(), c.hyo) << c.time;
    EXPECT_EQ(r.Count(), c.count) << c.time;
  }
  // Without a time the final odds are the ones to show.
  ASSERT_TRUE(r.Jv_Open_Time(kKey, ""));
  EXPECT_EQ(r.HyoTan(), "00000000099");
  // A series of final odds only has nothing else to give.
  Put("odz", ".odz", final);
  ASSERT_TRUE(r.Jv_Open_Time(kKey, "202405261230"));
  EXPECT_EQ(r.HyoTan(), "00000000099");
  EXPECT_EQ(r.Count(), 1);
}

TEST_F(OddsStore, TimedOpenFallsBackToDeliveredThenConfirmed) {
  vWak r(Folders());
  Put("den", ".txt", O1("0000", {}, '4', "00000000099"));
  ASSERT_TRUE(r.Jv_Open_Time(kKey, "202405261130"));
  EXPECT_EQ(r.HyoTan(), "00000000099");
  Put("odz", ".jra", Series());
  ASSERT_TRUE(r.Jv_Open_Time(kKey, "202405261130"));
  EXPECT_EQ(r.HyoTan(), "00000000011");
  // Quinella-place odds have no delivered series: the confirmed file is next.
  dir_.Write("odz/2024/20240526/WO202405260511.jra", std::string(2654, ' '));
  vWide wide(Folders());
  EXPECT_FALSE(wide.Jv_Open_Time("2024/20240526/WO202405260511", "202405261130"));
  EXPECT_FALSE(wide.Jv_Open_AUTO("2024/20240526/WO202405260511"));
}

TEST_F(OddsStore, SequentialReadsSlotAfterSlot) {
  vWak r(Folders());
  std::vector<Horse> nine(9), sixteen(16);
  Put("odz", ".odz",
      O1("1000", nine, '1', "00000000010") + O1("1100", sixteen, '1', "00000000011"));
  const auto path = dir_.path() / "odz" / "2024" / "20240526" / "ZO202405260511.odz";
  ASSERT_TRUE(r.Jv_REAL_TIME(path));
  EXPECT_EQ(r.File(), -1);
  EXPECT_EQ(r.Count(), 2);
  r.Jv_Read(1);
  EXPECT_EQ(r.OddsTime(), "10:00");
  EXPECT_EQ(r.Wakjun(9), 8);
  r.Jv_Read(2);
  EXPECT_EQ(r.OddsTime(), "11:00");
  EXPECT_EQ(r.Wakjun(9), 5);  // the cached runners follow the slot
  r.Jv_Read(3);               // no such slot: the current record stays
  EXPECT_EQ(r.OddsTime(), "11:00");
  r.Jv_Read(1);
  EXPECT_EQ(r.OddsTime(), "10:00");
  r.Jv_Close();
  r.Jv_Read(2);
  EXPECT_EQ(r.OddsTime(), "10:00");
  // A missing file: File 0, Count as it was, and reads change nothing.
  EXPECT_FALSE(r.Jv_REAL_TIME(path.parent_path() / "ZO202405260512.odz"));
  EXPECT_EQ(r.File(), 0);
  EXPECT_EQ(r.Count(), 2);
  r.Jv_Read(2);
  EXPECT_EQ(r.OddsTime(), "10:00");
}

TEST_F(OddsStore, MissingFileKeepsThePreviousRecord) {
  Put("den", ".txt", O1("0000", {}, '4', "00000000099"));
  vWak r(Folders());
  ASSERT_TRUE(r.Jv_Open_AUTO(kKey));
  EXPECT_FALSE(r.Jv_Open_AUTO("2024\\20240526\\ZO202405260512"));
  EXPECT_EQ(r.File(), 0);
  EXPECT_EQ(r.HyoTan(), "00000000099");
  // A key that would leave the store is no candidate at all.
  EXPECT_FALSE(r.Jv_Open_AUTO("..\\..\\den\\2024\\20240526\\ZO202405260511"));
}

}  // namespace
}  // namespace corvane
