/*
 * Tests the jockey-change record, checking that each reader returns the values after the change,
 * converted for display.
 */
#include "records/v_jokey.h"

#include <gtest/gtest.h>

#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;

RecordBytes JockeyChange() {
  RecordBytes r("JC", vJokey::kLength);
  r.Put(3, "1").Put(4, "20240526").RaceKey("20240526", "05", "03", "04", "11");
  // Bytes 28, 36 and 38 hold the announcement time, horse number and name. From 74 come the new
  // weight, jockey code, name and apprentice code, and from 117 the same fields for the earlier
  // jockey.
  r.Put(28, "05261010").Put(36, "07").Put(38, "ドウデュース　");
  // After the change.
  r.Put(74, "550").Put(77, "01234").Put(82, "新人騎手　").Put(116, "1");
  // Before the change: never what the members give.
  r.Put(117, "580").Put(120, "09999").Put(125, "元の騎手").Put(159, "0");
  return r;
}

TEST(vJokey, GivesTheValuesAfterTheChange) {
  testing::TempFolder folder;
  vJokey j;
  ASSERT_TRUE(j.Jv_Open(folder.Write("JC.txt", JockeyChange())));
  EXPECT_EQ(j.Count(), 1);
  EXPECT_EQ(j.UmaNo(), "07");
  EXPECT_EQ(j.Bamei(), "ドウデュース　");
  EXPECT_EQ(j.HappyoTime(), "05261010");
  // The three weight digits carry one decimal, so 550 reads 55.0.
  EXPECT_EQ(j.Futan(), "55.0");
  EXPECT_EQ(j.KisiCode(), "01234");
  EXPECT_EQ(j.Kisi(), "新人騎手　");
  EXPECT_EQ(j.Minarai(), "☆");
  EXPECT_EQ(j.Race(), "11");
  // 2024/05/26 is a Sunday.
  EXPECT_EQ(j.Week(), "(日)");
  // Day and course only.
  EXPECT_EQ(j.DateBabaRace(), "2024052605");
}

// Codes 1 to 3 map to ☆, △ and ▲, while 0 and a blank give no mark.
TEST(vJokey, ApprenticeMarks) {
  const struct {
    const char* code;
    const char* mark;
  } cases[] = {{"0", ""}, {"1", "☆"}, {"2", "△"}, {"3", "▲"}, {" ", ""}};
  for (const auto& c : cases) {
    vJokey j;
    j.SetRecord(JockeyChange().Put(116, c.code));
    EXPECT_EQ(j.Minarai(), c.mark) << c.code;
  }
}

}  // namespace
}  // namespace corvane
