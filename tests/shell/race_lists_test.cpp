#include "shell/race_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "records/jv_den.h"
#include "store_fixture.h"

namespace corvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::RaceFields;
using testing::Store;

std::vector<std::string> Keys(const std::vector<RaceRow>& rows) {
  std::vector<std::string> keys;
  for (const RaceRow& r : rows) keys.push_back(r.columns.at(8));
  return keys;
}

TEST(DateList, ListsMeetingDaysNewestFirstUnderTheMonthFilter) {
  Store store;
  store.Ra({"20240106", "06", "01"});
  store.Ra({"20240107", "06", "01"});
  store.Ra({"20240203", "05", "01"});
  store.Tk({"20240210", "05", "11"});  // TK only: not a meeting day of RA files

  RaceLists lists(store.settings);
  lists.Configure(ListKind::Meeting, "2024", 0);
  EXPECT_THAT(lists.Dates(), ElementsAre("20240203", "20240107", "20240106"));
  lists.SetMonthIndex(1);
  EXPECT_THAT(lists.Dates(), ElementsAre("20240107", "20240106"));
  lists.SetMonthIndex(3);
  EXPECT_THAT(lists.Dates(), IsEmpty());
  lists.SetYearText("2023");  // no year folder
  EXPECT_THAT(lists.Dates(), IsEmpty());
}

TEST(DateList, DaysWithoutAJraCourseFileAddNothing) {
  Store store;
  store.Ra({"20240106", "30", "01"});  // a local course only
  store.Ra({"20240107", "10", "12"});
  Store::Write(Store::Day(store.settings.DirDen, "20240108") / "RA20240108.txt", "x");
  Store::Write(Store::Day(store.settings.DirDen, "20240109") / "notes.txt", "x");
  RaceLists lists(store.settings);
  lists.Configure(ListKind::Meeting, "2024", 1);
  EXPECT_THAT(lists.Dates(), ElementsAre("20240107"));
  // The course-30 file of the 6th adds no race row either.
  store.Ra({"20240107", "30", "02"});
  lists.ClickDate(0);
  EXPECT_THAT(Keys(lists.Races()), ElementsAre("202401071012"));
}

TEST(DateList, TheYearMustBeFourDigitsBeforeAnyPathIsBuilt) {
  Store store;
  store.Ra({"20240106", "06", "01"});
  for (const std::string year : {"2024abc", "２０２４", "1984", "", "../2024", "202"}) {
    RaceLists lists(store.settings);
    lists.Configure(ListKind::Meeting, "2024", 0);
    ASSERT_FALSE(lists.Dates().empty());
    lists.ClickDate(0);
    lists.SetYearText(year);
    EXPECT_THAT(lists.Dates(), IsEmpty()) << year;
    EXPECT_THAT(lists.Races(), IsEmpty()) << year;
  }
}

TEST(DateList, SpinArrowsMakeTheYearHalfWidthAndStepIt) {
  EXPECT_EQ(SpinYearText("２０２４", -1), "2023");  // the up arrow goes back a year
  EXPECT_EQ(SpinYearText("2024", 1), "2025");
  EXPECT_EQ(SpinYearText(" 2024.5", 0), "2024");  // halves to even
  EXPECT_EQ(SpinYearText("abc", 1), "1");
}

TEST(RaceList, ClickingADateListsItsRacesTickedInCourseAndRaceOrder) {
  Store store;
  store.Ra({"20240526", "06", "12"});
  store.Ra({"20240526", "05", "11", "ダービー", "A", "999", "2400", "11", "1540", "18"});
  store.Ra({"20240526", "06", "01"});
  store.Ra({"20240526", "05", "09", "むらさき賞", "E", "010", "1800", "24", "1435", "12"});
  RaceLists lists(store.settings);
  lists.Configure(ListKind::Meeting, "2024", 5);
  ASSERT_THAT(lists.Dates(), ElementsAre("20240526"));
  ASSERT_TRUE(lists.ClickDate(0));
  EXPECT_EQ(lists.ShownDate(), "20240526");
  EXPECT_THAT(Keys(lists.Races()),
              ElementsAre("202405260509", "202405260511", "202405260601", "202405260612"));
  for (const RaceRow& row : lists.Races()) EXPECT_TRUE(row.ticked);
  EXPECT_THAT(lists.Races()[0].columns,
              ElementsAre("東京", "09", "２勝", "むらさき賞 1000万", "12", "ダ1800", "14:35",
                          "20240526", "202405260509", "2024/05/26"));
  EXPECT_THAT(lists.Races()[1].columns,
              ElementsAre("東京", "11", "G1", "ダービー", "18", "芝2400", "15:40", "20240526",
                          "202405260511", "2024/05/26"));

  lists.ToggleRace(1);
  EXPECT_FALSE(lists.Races()[1].ticked);
  lists.TickAll(false);
  lists.ToggleRace(2);
  EXPECT_TRUE(lists.Races()[2].ticked);
  EXPECT_FALSE(lists.Races()[0].ticked);
  lists.TickAll(true);
  EXPECT_TRUE(lists.Races()[1].ticked);
  EXPECT_FALSE(lists.ClickDate(1));  // no such row
}

TEST(RaceList, AFileWithoutARecordAddsNoRow) {
  Store store;
  store.Ra({"20240526", "05", "01"});
  store.Ra({"20240526", "05", "03"});
  Store::Write(Store::Day(store.settings.DirDen, "20240526") / "RA202405260502.txt", "");
  RaceLists lists(store.settings);
  lists.Configure(ListKind::Meeting, "2024", 5);
  lists.ClickDate(0);
  // Without the check the empty file would repeat race 1 under race 2's place.
  EXPECT_THAT(Keys(lists.Races()), ElementsAre("202405260501", "202405260503"));
}

TEST(RaceList, SpecialFilesListTheirOwnDaysAndColumns) {
  Store store;
  store.Ra({"20240526", "05", "11"});
  store.Tk({"20240602", "05", "11", "安田記念", "A", "999", "1600", "11", "", "025"});
  store.Tk({"20240602", "09", "11", "ﾄﾘｹｼ特別", "E", "016", "2000", "23", "", "010"});
  RaceLists lists(store.settings);
  lists.Configure(ListKind::Meeting, "2024", 0);
  lists.ClickDate(lists.DateIndex("20240526"));
  ASSERT_FALSE(lists.Races().empty());

  lists.SelectKind(ListKind::Special);
  EXPECT_THAT(lists.Races(), IsEmpty());  // switching kind empties the race list
  EXPECT_THAT(lists.Dates(), ElementsAre("20240602"));
  lists.ClickDate(0);
  ASSERT_EQ(lists.Races().size(), 2u);
  EXPECT_THAT(lists.Races()[0].columns,
              ElementsAre("東京", "11", "G1", "安田記念", "25", "芝1600", "", "20240602",
                          "202406020511", "2024/06/02"));
  EXPECT_EQ(lists.Races()[1].columns[0], "阪神");
  EXPECT_EQ(lists.Races()[1].columns[3], "ﾄﾘｹｼ特別");
  EXPECT_EQ(lists.Races()[1].columns[5], "ダ2000");
}

TEST(RaceList, LiveOddsListsRealTimeDaysOnEveryRefresh) {
  Store store;
  store.Ra({"20240525", "05", "01"});
  store.Odds("20240526", "05", "11", {"0930", "1035"});
  store.Odds("20240526", "08", "01", {"0900"}, "12");
  store.Odds("20240428", "08", "01", {"0900"});
  RaceLists lists(store.settings);
  lists.Configure(ListKind::Meeting, "2024", 5);
  EXPECT_THAT(lists.Dates(), ElementsAre("20240525"));

  lists.SelectKind(ListKind::LiveOdds);
  EXPECT_THAT(lists.Dates(), ElementsAre("20240526"));
  lists.SetMonthIndex(0);
  EXPECT_THAT(lists.Dates(), ElementsAre("20240526", "20240428"));
  lists.SetMonthIndex(4);
  EXPECT_THAT(lists.Dates(), ElementsAre("20240428"));
  lists.SetMonthIndex(5);
  lists.ClickDate(0);
  ASSERT_EQ(lists.Races().size(), 2u);
  // The last snapshot of the series is the one listed; without the race's RA record the start
  // time stays blank (the snapshot's announcement time is no start time).
  EXPECT_THAT(lists.Races()[0].columns,
              ElementsAre("東京", "11", "", " 3回 8日", "16", "", "", "20240526",
                          "202405260511", "2024/05/26"));
  EXPECT_EQ(lists.Races()[1].columns[4], "12");

  // A bad year leaves the odds lists as they were.
  lists.SetYearText("20x4");
  EXPECT_THAT(lists.Dates(), ElementsAre("20240526"));
  EXPECT_EQ(lists.Races().size(), 2u);
}

// What a racing fan saw on day one: "021" runners, padding before "500万", "0000" as a start
// time, and a Saturday with only delivered series out of reach.
TEST(RaceList, ColumnsReadAsPeopleWriteThem) {
  Store store;
  store.Tk({"20240602", "05", "11", "安田記念", "A", "999", "1600", "11", "", "021"});
  store.Tk({"20240602", "05", "10", "", "E", "005", "1400", "11", "", "100"});
  // No short name: JV-Data pads it with full-width blanks.
  store.Ra({"20240526", "05", "01", "　　　　　　", " ", "005", "1400", "11", "0950", "16"});
  store.Ra({"20240526", "05", "11", "ダービー　　", "A", "999", "2400", "11", "1540", "18"});
  store.Odds("20240526", "05", "11", {"0930"});
  store.Odds("20240526", "05", "12", {"0930"});  // no RA record: no start time
  RaceLists lists(store.settings);

  lists.Configure(ListKind::Special, "2024", 6);
  lists.ClickDate(0);
  ASSERT_EQ(lists.Races().size(), 2u);
  EXPECT_EQ(lists.Races()[0].columns[4], "100");
  EXPECT_EQ(lists.Races()[1].columns[4], "21");

  lists.Configure(ListKind::Meeting, "2024", 5);
  lists.ClickDate(0);
  ASSERT_EQ(lists.Races().size(), 2u);
  EXPECT_EQ(lists.Races()[0].columns[3], "500万");
  EXPECT_EQ(lists.Races()[1].columns[3], "ダービー");

  lists.Configure(ListKind::LiveOdds, "2024", 5);
  lists.ClickDate(0);
  ASSERT_EQ(lists.Races().size(), 2u);
  EXPECT_EQ(lists.Races()[0].columns[6], "15:40");
  EXPECT_EQ(lists.Races()[1].columns[6], "");
}

// Delivered series (.jra) make a day of the 速報オッズ list too; a race with both files is
// listed once, from its collected series.
TEST(RaceList, LiveOddsListsDaysWithDeliveredSeriesOnly) {
  Store store;
  store.Odds("20240526", "05", "11", {"0930"});
  store.Odds("20240525", "05", "01", {"0900", "0915"});
  store.Odds("20240525", "05", "02", {"0900"});
  const auto day = [&](const std::string& date) { return Store::Day(store.settings.DirOdz, date); };
  // The 25th has delivered series only; the 26th has one beside its collected series.
  std::filesystem::rename(day("20240525") / "ZO202405250501.odz", day("20240525") / "ZO202405250501.jra");
  std::filesystem::rename(day("20240525") / "ZO202405250502.odz", day("20240525") / "ZO202405250502.jra");
  std::filesystem::copy_file(day("20240526") / "ZO202405260511.odz", day("20240526") / "ZO202405260511.jra");
  RaceLists lists(store.settings);
  lists.Configure(ListKind::LiveOdds, "2024", 5);
  ASSERT_THAT(lists.Dates(), ElementsAre("20240526", "20240525"));
  lists.ClickDate(0);
  EXPECT_THAT(Keys(lists.Races()), ElementsAre("202405260511"));
  lists.ClickDate(1);
  EXPECT_THAT(Keys(lists.Races()), ElementsAre("202405250501", "202405250502"));
  for (const RaceRow& row : lists.Races()) EXPECT_TRUE(row.ticked);
}

TEST(RaceList, KindsEnableTheirExportButtons) {
  auto on = [](ListKind k) {
    std::vector<int> v;
    const auto a = ExportButtonsForKind(k);
    for (int i = 0; i < 11; ++i)
      if (a[i]) v.push_back(i);
    return v;
  };
  EXPECT_THAT(on(ListKind::Special), ElementsAre(0, 1));
  EXPECT_THAT(on(ListKind::Meeting), ElementsAre(2, 3, 4, 5, 6, 7, 8));
  EXPECT_THAT(on(ListKind::LiveOdds), ElementsAre(8, 9, 10));
}

}  // namespace
}  // namespace corvane
