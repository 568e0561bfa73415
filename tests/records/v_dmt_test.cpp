/*
 * Tests the forecast record. Forecasts builds a record whose entries carry chosen forecast times,
 * and Time_Ninki ranks the first n entries by time. DataMiningRank, DataMiningTime and the other
 * readers then report per horse. Ranks are held on the object until SetRecord loads a new record.
 */
#include "records/v_dmt.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;

// A forecast record whose entries 1, 2, ... carry the given forecast time fields.
std::string Forecasts(std::initializer_list<const char*> times) {
  RecordBytes r("DM", vDmt::kLength);
  r.Put(3, "2").Put(4, "20240526").RaceKey("20240526", "05", "03", "04", "11").Put(28, "0930");
  // Entries start at byte 32 and take 15 bytes each: horse number (2), forecast time (5), then the
  // two four-digit fields read back by GosaP and GosaM. Entry 18 starts at 32 + 15 × 17 = 287.
  std::size_t at = 32;
  int n = 1;
  for (const char* t : times) {
    // Horse numbers are zero-padded to two digits, so 1 gives "01".
    const std::string uma = (n < 10 ? "0" : "") + std::to_string(n);
    r.Put(at, uma).Put(at + 2, t).Put(at + 7, "0012").Put(at + 11, "0034");
    at += 15;
    ++n;
  }
  return r;
}

std::vector<std::string> Ranks(const vDmt& d, int runners) {
  std::vector<std::string> out;
  for (int n = 1; n <= runners; ++n) out.push_back(d.DataMiningRank(n));
  return out;
}

using Strings = std::vector<std::string>;

// A timed entry ranks as one plus the count of timed runners with a strictly smaller time. An
// entry with no forecast takes the runner count as its rank.
TEST(vDmt, TimeNinkiRanksByForecastTime) {
  const struct {
    std::initializer_list<const char*> times;
    int runners;
    Strings ranks;
  } cases[] = {
      // Equal times share a rank and the next one is skipped.
      {{"13456", "13456", "13501"}, 3, {"1", "1", "3"}},
      {{"13456", "13501", "13456", "13502"}, 4, {"1", "3", "1", "4"}},
      // No forecast is placed last.
      {{"13456", "00000", "13501"}, 3, {"1", "3", "2"}},
      {{"13456", "     ", "13501"}, 3, {"1", "3", "2"}},
      // 99999 is a number like any other, after every real time.
      {{"99999", "13456", "13501"}, 3, {"3", "1", "2"}},
      // Entries beyond the runners are neither ranked nor counted.
      {{"13501", "13456", "10000"}, 2, {"2", "1"}},
  };
  // A fresh object per case, so no ranks carry over between cases.
  for (const auto& c : cases) {
    vDmt d;
    d.SetRecord(Forecasts(c.times));
    d.Time_Ninki(c.runners);
    EXPECT_EQ(Ranks(d, c.runners), c.ranks);
  }
}

TEST(vDmt, RankIsTwoBlanksUntilRankedAndEmptyOutOfRange) {
  vDmt d;
  d.SetRecord(Forecasts({"13456", "13501"}));
  EXPECT_EQ(d.DataMiningRank(1), "  ");
  // Ranking zero runners assigns nothing.
  d.Time_Ninki(0);
  EXPECT_EQ(d.DataMiningRank(1), "  ");
  d.Time_Ninki(2);
  EXPECT_EQ(d.DataMiningRank(1), "1");
  // Ranks exist only for the runners given to Time_Ninki; other horses keep the two-blank marker.
  // Numbers outside 1 to 18 give an empty string.
  EXPECT_EQ(d.DataMiningRank(3), "  ");  // not among the runners
  EXPECT_EQ(d.DataMiningRank(0), "");
  EXPECT_EQ(d.DataMiningRank(19), "");
  // A new record starts unranked again.
  d.SetRecord(Forecasts({"13456", "13501"}));
  EXPECT_EQ(d.DataMiningRank(1), "  ");
}

// Jv_Open on a missing file fails and loads no record, so Time_Ninki has nothing to rank and Rank
// stays 0.
TEST(vDmt, TimeNinkiDoesNothingWithoutARecord) {
  testing::TempFolder folder;
  vDmt d;
  EXPECT_FALSE(d.Jv_Open(folder.path() / "DM.txt"));
  d.Time_Ninki(3);
  EXPECT_EQ(d.Rank(1), 0);
  EXPECT_EQ(d.DataMiningRank(1), "  ");
}

// Twenty runners is more than the record has entries. The entries without a forecast still rank
// 20, the runner count.
TEST(vDmt, MoreRunnersThanEntriesStaysInsideTheRecord) {
  vDmt d;
  d.SetRecord(Forecasts({"13456", "13501"}));
  d.Time_Ninki(20);
  EXPECT_EQ(d.DataMiningRank(1), "1");
  EXPECT_EQ(d.DataMiningRank(3), "20");  // no forecast: last of 20
  EXPECT_EQ(d.DataMiningRank(18), "20");
}

// The five forecast digits split as m, ss, hh, so 13456 shows as 1.34.56 and 20012 as 2.00.12.
// 99999 and a blank field show nothing, while 00000 shows as a time.
TEST(vDmt, ForecastTimeShownAsMinutesSecondsHundredths) {
  testing::TempFolder folder;
  vDmt d;
  ASSERT_TRUE(d.Jv_Open(folder.Write(
      "DM.txt", Forecasts({"13456", "99999", "     ", "00000", "05959", "13456", "13456",
                           "13456", "13456", "13456", "13456", "13456", "13456", "13456",
                           "13456", "13456", "13456", "20012"}))));
  EXPECT_EQ(d.Count(), 1);
  EXPECT_EQ(d.DataMiningTime(1), "1.34.56");
  EXPECT_EQ(d.DataMiningTime(2), "");
  EXPECT_EQ(d.DataMiningTime(3), "");
  EXPECT_EQ(d.DataMiningTime(4), "0.00.00");
  EXPECT_EQ(d.DataMiningTime(5), "0.59.59");
  EXPECT_EQ(d.DataMiningTime(18), "2.00.12");
  EXPECT_EQ(d.DataMiningTime(19), "");
  EXPECT_EQ(d.UmaNo(18), "18");
  EXPECT_EQ(d.GosaP(18), "0012");
  EXPECT_EQ(d.GosaM(18), "0034");
  // DateBabaRace joins the date, the course code 05 and race 11 of the race key, leaving out the
  // two fields between them.
  EXPECT_EQ(d.DateBabaRace(), "202405260511");
}

}  // namespace
}  // namespace corvane
