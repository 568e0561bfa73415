/*
 * Checks JvSch, which reads schedule (YS) records. A day header is followed by graded-race slots
 * of 118 bytes each. PutSlot writes one slot's code, names, grade, condition codes, distance and
 * track. The tests check the day fields, filled slots, an unwritten slot between them,
 * out-of-range indexes and the weekday labels.
 */
#include "records/jv_sch.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;

constexpr std::size_t kSlot = 118;

void PutSlot(RecordBytes& r, int s, const char* tokuNo, const char* name, const char* kai,
             const char* grade, const char* sara, const char* kigo, const char* juryo,
             const char* kyori, const char* track) {
  // Slot s starts at 27 + 118 × (s − 1). The two-byte track code at +116 fills the last bytes of
  // the slot.
  const std::size_t at = 27 + kSlot * static_cast<std::size_t>(s - 1);
  r.Put(at, tokuNo).Put(at + 4, name).Put(at + 64, "東京優駿").Put(at + 84, "ダービー");
  r.Put(at + 96, "ダビ").Put(at + 102, kai).Put(at + 105, grade).Put(at + 106, sara);
  r.Put(at + 108, kigo).Put(at + 111, juryo).Put(at + 112, kyori).Put(at + 116, track);
}

TEST(JvSch, DayAndGradedRaceSlots) {
  RecordBytes r("YS", JvSch::kLength);
  r.Put(3, "3").Put(4, "20240527").Put(12, "20240526").Put(20, "05").Put(22, "02");
  // Weekday code 2 at 26 gives 日. DateBabaRace joins the date and course into 2024052605, with no
  // race number.
  r.Put(24, "12").Put(26, "2");
  PutSlot(r, 1, "0001", "東京優駿", "091", "A", "12", "N01", "3", "2400", "11");
  // Slot 2 stays unwritten: its name and grade read empty, while its distance comes back as four
  // raw blanks.
  PutSlot(r, 3, "0123", "目黒記念", "  1", "B", "14", "A00", "1", "2500", "12");

  testing::TempFolder folder;
  JvSch sch;
  ASSERT_TRUE(sch.Jv_Open(folder.Write("YS.txt", r)));
  EXPECT_EQ(sch.Count(), 1);
  struct Case {
    std::string got, want;
  } cases[] = {
      {sch.MakeDate(), "2024/05/27"},
      {sch.Baba(), "東京"},
      {sch.Kaiji(), "02"},
      {sch.Nichi(), "12"},
      {sch.JvDate(), "2024/05/26"},
      {sch.Youbi(), "日"},
      {sch.DateBabaRace(), "2024052605"},
      {sch.Race(), ""},  // a racing day has no race number
      {sch.TokuNo(1), "0001"},
      {sch.Hondai(1), "東京優駿"},
      {sch.Ryakusyo10(1), "東京優駿"},
      {sch.Ryakusyo6(1), "ダービー"},
      {sch.Ryakusyo3(1), "ダビ"},
      {sch.Kai(1), " 91"},
      {sch.Grade(1), "G1"},
      {sch.Sara(1), "サラ系３歳"},
      {sch.Kigo(1), "(国際)(指定)"},
      {sch.Juryo(1), "馬齢"},
      {sch.Kyori(1), "2400"},
      {sch.Track(1), "芝"},
      // An empty slot.
      {sch.Hondai(2), ""},
      {sch.Grade(2), ""},
      {sch.Kyori(2), "    "},
      {sch.TokuNo(3), "0123"},
      {sch.Hondai(3), "目黒記念"},
      {sch.Kai(3), "  1"},
      {sch.Grade(3), "G2"},
      {sch.Sara(3), "サラ系４歳上"},
      {sch.Kigo(3), "(混合)"},
      {sch.Juryo(3), "ハンデ"},
      {sch.Kyori(3), "2500"},
      {sch.Track(3), "芝"},
      {sch.Hondai(0), ""},
      {sch.Hondai(4), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(JvSch, WeekdayCodes) {
  const struct {
    const char* code;
    const char* label;
  } cases[] = {{"1", "土"}, {"3", "祝"}, {"8", "金"}, {"0", ""}, {" ", ""}};
  for (const auto& c : cases) {
    JvSch sch;
    // A bare record with only the weekday code set is enough for Youbi().
    sch.SetRecord(RecordBytes("YS", JvSch::kLength).Put(26, c.code));
    EXPECT_EQ(sch.Youbi(), c.label) << c.code;
  }
}

}  // namespace
}  // namespace corvane
