/*
 * Checks JvRec, which reads course-record (RC) records. The race key sits one byte later than in
 * race records. The tests cover the distance, track and time fields, three holder slots with name,
 * weight and rider, and the labels for record kinds and track surfaces.
 */
#include "records/jv_rec.h"

#include <gtest/gtest.h>

#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;

// A course record with the record kind at byte 12 and the race key one byte later.
RecordBytes CourseRecord() {
  RecordBytes r("RC", JvRec::kLength);
  r.Put(3, "1").Put(4, "20240520").Put(12, "1");
  r.RaceKey("20231126", "05", "05", "08", "12", 1);
  // Distance 2400 goes at 96, track code 11 at 100, record kind 2 at 102 and time 2201 at 103.
  r.Put(29, "0123").Put(96, "2400").Put(100, "11").Put(102, "2").Put(103, "2201");
  // The three holder slots are 130 bytes apart: names at 120, 250 and 380, weights at 198, 328 and
  // 458, riders at 206, 336 and 466. A weight of 580 reads back as 58.0.
  r.Put(120, "イクイノックス　　").Put(198, "580").Put(206, "ルメール　");
  r.Put(250, "ドウデュース").Put(328, "575").Put(336, "武豊");
  r.Put(380, "イクイノックス").Put(458, "550").Put(466, "戸崎圭太");
  return r;
}

TEST(JvRec, ReadsTheRaceKeyOneByteLaterAndTheHolders) {
  testing::TempFolder folder;
  JvRec rec;
  ASSERT_TRUE(rec.Jv_Open(folder.Write("RC.txt", CourseRecord())));
  EXPECT_EQ(rec.Count(), 1);
  struct Case {
    std::string got, want;
  } cases[] = {
      {rec.id(), "RC"},
      {rec.Get("RecInfoKubun"), "1"},
      {rec.Year(), "2023"},
      {rec.Month(), "11"},
      {rec.Day(), "26"},
      {rec.BabaNo(), "05"},
      {rec.Race(), "12"},
      {rec.JvDate(), "2023/11/26"},
      {rec.G1_Number(), "0123"},
      {rec.Kyori(), "2400"},
      {rec.TrackCD(), "11"},
      {rec.Track(), "芝"},
      {rec.RecKubun(), "レコードタイム"},
      {rec.Time(), "2201"},
      // Half-width blanks go, the full-width padding stays.
      {rec.Bamei(1), "イクイノックス　　"},
      {rec.Futan(1), "58.0"},
      {rec.Kisi(1), "ルメール　"},
      {rec.Bamei(2), "ドウデュース"},
      {rec.Futan(2), "57.5"},
      {rec.Kisi(2), "武豊"},
      {rec.Bamei(3), "イクイノックス"},
      {rec.Futan(3), "55.0"},
      {rec.Kisi(3), "戸崎圭太"},
      {rec.Bamei(0), ""},
      {rec.Kisi(4), ""},
      {rec.Futan(-1), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(JvRec, RecordKindLabels) {
  const struct {
    const char* code;
    const char* label;
  } cases[] = {{"1", "基準タイム"}, {"2", "レコードタイム"}, {"3", "参考タイム"},
               {"4", "備考タイム"}, {"5", ""},               {" ", ""}};
  for (const auto& c : cases) {
    JvRec rec;
    // Each row starts from a fresh record with only the kind code at 102 replaced. Codes outside 1
    // to 4 give empty text.
    rec.SetRecord(CourseRecord().Put(102, c.code));
    EXPECT_EQ(rec.RecKubun(), c.label) << c.code;
  }
}

TEST(JvRec, DirtTrackGivesItsSurface) {
  JvRec rec;
  // Track code 24 reads as the dirt mark, where 11 reads as turf.
  rec.SetRecord(CourseRecord().Put(100, "24"));
  EXPECT_EQ(rec.Track(), "ダ");
}

}  // namespace
}  // namespace corvane
