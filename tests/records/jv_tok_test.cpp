/*
 * Tests the TK registration reader: a record is built byte by byte with RecordBytes, written to a
 * temporary folder and opened. The tests then read back the race part and the horse slots, the
 * class text derived from the grade and the youngest-age condition, and the File and TosuCount
 * state after a failed open and after the loop form of open. The class test skips the file and
 * loads bytes through SetRecord.
 */
#include "records/jv_tok.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;

// Each horse slot is 70 bytes wide, and every per-horse offset below is counted from a slot's
// start.
constexpr std::size_t kSlot = 70;

// Slot 1 starts at 656 and slot n at 656 + 70 * (n - 1), so slot 300 starts at 21586; it is only
// called with n of 1 or more.
std::size_t SlotAt(int n) { return 656 + kSlot * static_cast<std::size_t>(n - 1); }

// A registration with the race part filled and horses in slots 1, 2 and 300.
RecordBytes Registration(const char* grade, const char* youngestCondition) {
  // The record is exactly the reader's record length, with "TK" as its type.
  RecordBytes r("TK", JvTok::kLength);
  // The race key yields Year 2024, Kaiji 02, Nichi 12 and DateBabaRace "202405260511" (date,
  // course, race), and course "05" shows as 東京.
  r.Put(3, "1").Put(4, "20240520").RaceKey("20240526", "05", "02", "12", "11");
  r.Put(33, "東京優駿").Put(93, "日本ダービー").Put(593, "日本ダービ");
  r.Put(615, grade).Put(616, "12").Put(618, "N01").Put(621, "3");
  // The youngest-age condition is the parameter the class test varies; the race-part test passes
  // "999".
  r.Put(622, "000000000000").Put(634, youngestCondition);
  r.Put(637, "2400").Put(641, "11").Put(643, "A ").Put(653, "018");
  // Slot 1 fills every field the test reads, slot 2 only the fields whose coded values differ from
  // slot 1's, and slot 300 the last slot a record holds.
  r.Put(SlotAt(1), "001").Put(SlotAt(1) + 3, "2021105678");
  r.Put(SlotAt(1) + 13, "ドウデュース　　　").Put(SlotAt(1) + 49, "01");
  r.Put(SlotAt(1) + 51, "1").Put(SlotAt(1) + 52, "2").Put(SlotAt(1) + 53, "01061");
  // "570" in the weight field reads back as "57.0" through UmaFutan.
  r.Put(SlotAt(1) + 58, "友道").Put(SlotAt(1) + 66, "570").Put(SlotAt(1) + 69, "0");
  r.Put(SlotAt(2), "002").Put(SlotAt(2) + 49, "26").Put(SlotAt(2) + 51, "3");
  r.Put(SlotAt(2) + 52, "4").Put(SlotAt(2) + 66, "565").Put(SlotAt(2) + 69, "2");
  r.Put(SlotAt(300), "300").Put(SlotAt(300) + 13, "最後の馬").Put(SlotAt(300) + 66, "550");
  r.Put(SlotAt(300) + 69, "1");
  return r;
}

// A registration read from a file: one record, and 18 runners taken from "018" at byte 653.
TEST(JvTok, RacePartAndHorseSlots) {
  testing::TempFolder folder;
  JvTok tok;
  // Jv_Open takes the path that folder.Write returns and is true when the record loads.
  ASSERT_TRUE(tok.Jv_Open(folder.Write("TK.txt", Registration("A", "999"))));
  EXPECT_EQ(tok.Count(), 1);
  EXPECT_EQ(tok.TosuCount(), 18);
  struct Case {
    std::string got, want;
  } cases[] = {
      {tok.Year(), "2024"},
      {tok.Kaiji(), "02"},
      {tok.Nichi(), "12"},
      {tok.Baba(), "東京"},
      {tok.JvDate(), "2024/05/26"},
      {tok.xDate(), "20240526"},
      {tok.DateBabaRace(), "202405260511"},
      {tok.Week(), "日"},  // bare, without parentheses
      {tok.LuckeyNumber(), "3"},
      {tok.Hondai(), "東京優駿"},
      {tok.Fukudai(), "日本ダービー"},
      {tok.Ryakusyo6(), "日本ダービ"},
      {tok.Grade(), "G1"},
      {tok.Sara(), "サラ系３歳"},
      {tok.Kigo(), "(国際)(指定)"},
      {tok.Juryo(), "馬齢"},
      {tok.Class(), "G1"},
      {tok.Kyori(), "2400"},
      {tok.TrackRyaku(), "芝"},
      {tok.TrackRL(), "左"},
      {tok.Course(), "A "},
      {tok.Tosu(), "018"},
      {tok.UmaNo(1), "001"},
      {tok.UmaKetto(1), "2021105678"},
      // Raw: the full-width padding and the blanks after it stay.
      {tok.UmaBamei(1), "ドウデュース　　　" + std::string(18, ' ')},
      {tok.UmaKigo(1), "(抽)"},
      {tok.UmaSex(1), "牡"},
      {tok.UmaTozai(1), "西"},
      {tok.UmaChokCode(1), "01061"},
      {tok.UmaChok(1), "友道    "},
      {tok.UmaFutan(1), "57.0"},
      {tok.UmaKoryu(1), ""},
      {tok.UmaKigo(2), "[外]"},
      {tok.UmaSex(2), "ｾﾝ"},
      {tok.UmaTozai(2), "外"},
      {tok.UmaFutan(2), "56.5"},
      {tok.UmaKoryu(2), "外"},
      {tok.UmaNo(300), "300"},
      {tok.UmaFutan(300), "55.0"},
      {tok.UmaKoryu(300), "地"},
      // A slot beyond the registered horses holds blanks.
      {tok.UmaNo(19), "   "},
      {tok.UmaKoryu(19), ""},
      {tok.UmaNo(0), ""},
      {tok.UmaBamei(301), ""},
  };
  // Each pair is checked on its own, so one wrong accessor does not hide the others.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Grades A and C show as G1 and G3, and D as 重賞; for E or a blank grade the condition field
// decides. An unlisted grade such as "L" falls back to the condition too.
TEST(JvTok, ClassIsTheGradeOrTheYoungestConditionForPlainSpecials) {
  const struct {
    const char* grade;
    const char* condition;
    const char* cls;
  } cases[] = {
      {"A", "999", "G1"},
      {"C", "016", "G3"},
      {"D", "010", "重賞"},
      {"E", "005", "500万"},  // 特別 shows the condition instead
      {" ", "703", "未勝利"},
      {" ", "999", "ｵｰﾌﾟﾝ"},
      {"E", "100", "１億円"},
      {"E", "000", ""},
      {"L", "016", "1600万"},  // unlisted grade reads as none
  };
  for (const auto& c : cases) {
    JvTok tok;
    // SetRecord loads the bytes directly, so no file or folder is needed for this table.
    tok.SetRecord(Registration(c.grade, c.condition));
    EXPECT_EQ(tok.Class(), c.cls) << c.grade << " " << c.condition;
  }
}

// A failed open sets File to 0 but keeps the TosuCount of the last loaded record.
TEST(JvTok, MissingFileKeepsTheCachedCountAndReportsNotLoaded) {
  testing::TempFolder folder;
  JvTok tok;
  ASSERT_TRUE(tok.Jv_Open(folder.Write("TK.txt", Registration("A", "999"))));
  EXPECT_FALSE(tok.Jv_Open(folder.path() / "missing.txt"));
  EXPECT_EQ(tok.File(), 0);
  EXPECT_EQ(tok.TosuCount(), 18);
  // The loop form reads a file found by listing the folder.
  ASSERT_TRUE(tok.Jv_Open_Loop(folder.Write("TK2.txt", Registration("E", "005").Put(653, "007"))));
  // After a successful load File reads -1, the value that Inspect also lists for a loaded reader.
  EXPECT_EQ(tok.File(), -1);
  EXPECT_EQ(tok.TosuCount(), 7);
}

}  // namespace
}  // namespace corvane
