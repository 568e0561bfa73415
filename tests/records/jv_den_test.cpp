/*
 * Checks that JvDen reads race (RA) records correctly. Each test builds a 1272-byte record with
 * RecordBytes by writing text at byte offsets. The record is loaded either straight through
 * SetRecord or from a file in a TempFolder. The tests then compare each accessor's formatted text
 * with the expected value. They cover field positions, the ranges of indexed accessors, and class
 * labels built from the grade and condition codes. They also cover how Jv_Open and Jv_OLD differ
 * after a failed read, looping over a file of several records, and the Inspect listing of a
 * registry-built reader.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/jv_den.h"
#include "records/reader_registry.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;
using testing::TempFolder;

// An RA record of the Tokyo 11th race on 2024/05/26 with its result fixed (kind 7).
RecordBytes RaceRecord(char kubun = '7') {
  // Each test writes only the fields it checks on top of this race key.
  RecordBytes r("RA", 1272);
  r.Put(3, std::string(1, kubun)).Put(4, "20240527").Put(12, "2024").Put(16, "0526");
  // Course 05, meeting 02, day 12 and race 11 sit at 20 to 27. DateBabaRace joins year 2024,
  // month-day 0526, course 05 and race 11 into 202405260511, leaving out the meeting and day.
  r.Put(20, "05").Put(22, "02").Put(24, "12").Put(26, "11");
  return r;
}

// Feeds the bytes straight to SetRecord, so the field tests need no temporary folder.
JvDen Loaded(const RecordBytes& record) {
  JvDen den;
  den.SetRecord(record.Bytes());
  return den;
}

TEST(JvDen, ReadsEveryFieldAtItsPlace) {
  RecordBytes r = RaceRecord();
  // Laps take three bytes each from 891, so lap 25 sits at 891 + 24 × 3 = 963. Prize slots take
  // eight bytes each from 714, so slot 7 sits at 714 + 6 × 8 = 762.
  r.Put(29, "0123")
      .Put(33, "東京優駿")
      .Put(93, "日本ダービー")
      .Put(573, "東京優駿（日本ダ")
      .Put(593, "日本ダービー")
      .Put(605, "ダビ")
      .Put(615, "A")
      .Put(617, "12")
      .Put(619, "A01")
      .Put(622, "4")
      .Put(635, "999")
      .Put(698, "2400")
      .Put(706, "11")
      .Put(710, "B ")
      .Put(714, "00150000")
      .Put(722, "00060000")
      .Put(762, "00015000")
      .Put(874, "1540")
      .Put(882, "18")
      .Put(888, "1")
      .Put(889, "2")
      .Put(890, "3")
      .Put(891, "123")
      .Put(894, "110")
      .Put(963, "119")
      .Put(966, "0000")
      .Put(970, "345")
      .Put(973, "467")
      .Put(976, "341")
      .Put(979, "458");
  const JvDen den = Loaded(r);
  // Each pair is evaluated once, when the table is built. Several wanted texts repeat, so the
  // running index in the failure message identifies the row.
  const struct {
    std::string got, want;
  } cases[] = {
      {den.id(), "RA"},
      {den.DataKubun(), "7"},
      {den.MakeDate(), "2024/05/27"},
      {den.Kaiji(), "02"},
      {den.Nichi(), "12"},
      {den.Baba(), "東京"},
      {den.JvDate(), "2024/05/26"},
      {den.xDate(), "20240526"},
      {den.DateBabaRace(), "202405260511"},
      {den.G1_Number(), "0123"},
      {den.Hondai(), "東京優駿"},
      {den.Fukudai(), "日本ダービー"},
      {den.Ryakusyo10(), "東京優駿（日本ダ"},
      {den.Ryakusyo6(), "日本ダービー"},
      {den.Ryakusyo3(), "ダビ  "},  // raw: the blanks after it stay
      {den.Grade(), "G1"},
      {den.Sara(), "サラ系３歳"},
      {den.Kigo(), "(混合)(指定)"},
      {den.Juryo(), "定量"},
      {den.Kyori(), "2400"},
      {den.TrackCD(), "11"},
      {den.Track(), "芝 左"},
      {den.TrackRyaku(), "芝"},
      {den.TrackRL(), "左"},
      {den.TrackUchiSoto(), ""},
      {den.Course(), "B "},
      {den.Honsyokin(1), "001500"},
      {den.Honsyokin(2), "000600"},
      {den.Honsyokin(7), "000150"},
      {den.HassoTime(), "1540"},
      {den.StartTime(), "15:40"},
      {den.Tosu(), "18"},
      {den.Tenki(), "晴"},
      {den.JotaiSiba(), "稍"},
      {den.JotaiDirt(), "重"},
      {den.LapTime(1), "12.3"},
      {den.LapTime(2), "11.0"},
      {den.LapTime(25), "11.9"},
      {den.SyogaiMileTime(), ""},
      {den.HaronTimeS3(), "34.5"},
      {den.HaronTimeS4(), "46.7"},
      {den.HaronTimeL3(), "34.1"},
      {den.HaronTimeL4(), "45.8"},
      {den.LuckeyNumber(), "3"},  // 2+0+2+4+0+5+2+6 = 21, 2+1 = 3
  };
  int i = 0;
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << "case " << i++;
}

TEST(JvDen, TimesAndIndexesOutsideTheirRange) {
  RecordBytes r = RaceRecord();
  // The 75 zeros cover all 25 three-byte laps. Lap 1 is written after them, so the order of the
  // two Puts matters, and lap 2 stays 000, which reads as beyond the race.
  r.Put(874, "0950").Put(891, std::string(75, '0')).Put(891, "125").Put(966, "1420");
  // The 56 nines fill all seven eight-byte prize slots from 714 to 769. Writing 000 at 970 makes
  // the first three-furlong time empty.
  r.Put(970, "000").Put(714, std::string(56, '9'));
  const JvDen den = Loaded(r);
  EXPECT_EQ(den.StartTime(), "09:50");
  EXPECT_EQ(den.LapTime(1), "12.5");
  EXPECT_EQ(den.LapTime(2), "");  // beyond the race's furlongs
  EXPECT_EQ(den.SyogaiMileTime(), "1420");
  EXPECT_EQ(den.HaronTimeS3(), "");
  // Only prize indexes 1 through 7 read a slot; all others, huge and negative ones included, give
  // empty text.
  for (int bad : {0, -1, 8, 32767}) EXPECT_EQ(den.Honsyokin(bad), "") << bad;
  // Lap indexes run 1 through 25; 0, 26 and the smallest 16-bit value give empty text.
  for (int bad : {0, 26, -32768}) EXPECT_EQ(den.LapTime(bad), "") << bad;
  // The 8-byte prize field shows its first six characters only.
  EXPECT_EQ(den.Honsyokin(7), "999999");
}

TEST(JvDen, ClassTextsByGradeAndCondition) {
  // Each row sets the grade code at 615 and the three-character condition at 635. It then expects
  // the combined class text, the newer class label and the newer condition text.
  const struct {
    const char* grade;  // grade code at 615
    const char* condition;
    const char* klass;
    const char* reiwa;
    const char* joken;
  } cases[] = {
      {"A", "999", "G1", "G1", ""},
      {"A", "005", "G1", "G1", "500万"},  // the former class does not look at the grade
      {"B", "010", "G2", "G2", "1000万"},
      {"D", "016", "重賞", "重賞", "1600万"},
      {"E", "010", "２勝1000", "２勝", "1000万"},  // 特別 leaves the class
      {" ", "005", "１勝500", "１勝", "500万"},
      {" ", "016", "３勝1600", "３勝", "1600万"},
      {" ", "703", "未勝利", "未勝利", ""},
      {" ", "701", "新馬", "新馬", ""},
      {" ", "702", "未出走", "未出走", ""},
      {" ", "100", "１億", "１億", ""},
      {" ", "999", "OP", "ＯＰ", ""},
      {"E", "999", "OP", "ＯＰ", ""},
      {" ", "009", "900900", "900", ""},  // an old amount repeats itself in the combined text
      {" ", "099", "99009900", "9900", ""},
      {" ", "000", "", "", ""},
      {" ", "   ", "", "", ""},
      {" ", "500", "", "", ""},
      {"L", "016", "３勝1600", "３勝", "1600万"},  // an unlisted grade is no grade
  };
  // A fresh record per row keeps one row's codes from leaking into the next.
  for (const auto& c : cases) {
    RecordBytes r = RaceRecord();
    r.Put(615, c.grade).Put(635, c.condition);
    const JvDen den = Loaded(r);
    const std::string what = std::string(c.grade) + "/" + c.condition;
    EXPECT_EQ(den.Class(), c.klass) << what;
    EXPECT_EQ(den.ClassREIWA(), c.reiwa) << what;
    EXPECT_EQ(den.JokenREIWA(), c.joken) << what;
  }
}

TEST(JvDen, OldRaceReadCountsOnlyResultKindsAndClearsFirst) {
  TempFolder folder;
  for (char kubun : {'1', '2', '3', '6', '0', '7', '8', '9', 'A', 'B'}) {
    JvDen den;
    // Only kinds 7, 8, 9, A and B make Jv_OLD succeed and set File() to -1. The other kinds return
    // false, with File() at 0.
    const bool result = std::string("789AB").find(kubun) != std::string::npos;
    // The same file name is rewritten on each pass, so each read sees only the current kind.
    EXPECT_EQ(den.Jv_OLD(folder.Write("RA.txt", RaceRecord(kubun).Bytes())), result) << kubun;
    EXPECT_EQ(den.File(), result ? -1 : 0) << kubun;
    // The record is read either way.
    EXPECT_EQ(den.DataKubun(), std::string(1, kubun));
    EXPECT_EQ(den.DateBabaRace(), "202405260511");
  }

  // A missing file after a good read: the plain open keeps the record, the old-race read
  // clears it.
  JvDen den;
  ASSERT_TRUE(den.Jv_Open(folder.Write("RA.txt", RaceRecord().Bytes())));
  EXPECT_FALSE(den.Jv_Open(folder.path() / "none.txt"));
  EXPECT_EQ(den.DateBabaRace(), "202405260511");
  // A folder where a file should be reads nothing either, and keeps the record too.
  std::filesystem::create_directories(folder.path() / "RA_folder.txt");
  EXPECT_FALSE(den.Jv_Open(folder.path() / "RA_folder.txt"));
  // File() drops to 0 after the failed open, even though the record from the earlier good open can
  // still be read.
  EXPECT_EQ(den.File(), 0);
  EXPECT_EQ(den.DateBabaRace(), "202405260511");
  EXPECT_FALSE(den.Jv_OLD(folder.path() / "RA_folder.txt"));
  // After the failed old-race read, all 1272 record bytes are NUL characters.
  EXPECT_EQ(den.RecordBytes(), std::string(1272, '\0'));
  EXPECT_FALSE(den.Jv_OLD(folder.path() / "none.txt"));
  EXPECT_EQ(den.File(), 0);
  EXPECT_EQ(den.RecordBytes(), std::string(1272, '\0'));
}

TEST(JvDen, LoopOpenAndLastSlot) {
  TempFolder folder;
  RecordBytes first = RaceRecord('2');
  RecordBytes last = RaceRecord('7');
  // The last record differs only in race number 12, so Race() shows which record the reader holds
  // after the loop.
  last.Put(26, "12");
  JvDen den;
  // The two records are joined with no line break. The loop open counts both and ends on the last,
  // even though the first has entry-stage kind 2.
  ASSERT_TRUE(den.Jv_Open_Loop(folder.Write("RA.txt", first.Bytes() + last.Bytes())));
  EXPECT_EQ(den.Count(), 2);
  EXPECT_EQ(den.Race(), "12");
}

TEST(JvDen, InspectListsEveryMemberWithItsIndexes) {
  TempFolder folder;
  RecordBytes r = RaceRecord();
  r.Put(891, "123").Put(615, "A");
  const auto path = folder.Write("RA202405260511.txt", r.Bytes());
  // The registry builds the reader from the id and the record length. Inspect returns (name,
  // value) pairs with File and Count first.
  auto reader = MakeReaderFor("RA", 1272);
  ASSERT_TRUE(reader->Jv_Open(path));
  const auto lines = reader->Inspect();
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, "File");
  EXPECT_EQ(lines[0].second, "-1");
  EXPECT_EQ(lines[1].first, "Count");
  // Returns the value of the first line with that name, and records a failure when none matches.
  auto value = [&](const std::string& name) {
    for (const auto& [n, v] : lines)
      if (n == name) return v;
    ADD_FAILURE() << name << " missing";
    return std::string();
  };
  // The prize field was never written here, so its first six characters come back as blanks with
  // no formatting.
  EXPECT_EQ(value("Honsyokin(7)"), "      ");
  EXPECT_EQ(value("LapTime(1)"), "12.3");
  EXPECT_EQ(value("Class"), "G1");
  EXPECT_EQ(value("DateBabaRace"), "202405260511");
  // Indexed members are listed only for indexes inside their range, and Week and JokenCode are not
  // listed at all.
  for (const char* name : {"Honsyokin(0)", "Honsyokin(8)", "LapTime(26)", "Week", "JokenCode"})
    for (const auto& line : lines) EXPECT_NE(line.first, name);
}

}  // namespace
}  // namespace corvane
