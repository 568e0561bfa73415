// The schedule sheet: a year's racing days of the central courses in date and course order,
// the first graded race or "平場" (also for names padded with full-width blanks), the year's
// own folder, and the refusals.
#include <gtest/gtest.h>

#include "records/jv_sch.h"
#include "sheets/model/excel_constants.h"
#include "sheets/template/schedule_sheet.h"
#include "sheets/template/schedule_sheet_layout.h"
#include "tests/sheets/support/template_store.h"

namespace corvane {
namespace {

using testing::ReadBack;
using testing::RaceSheetStore;
using testing::TemplateStore;

// A racing day: `graded` graded races named "重賞1", "重賞2", ... (none: names of blanks, as the
// service pads them).
RecordBuilder Day(const std::string& date, const std::string& course, int graded, char kubun = '3') {
  RecordBuilder b("YS");
  b.Set("DataKubun", std::string(1, kubun)).Set("MakeDate", "20231220");
  b.Set("Year", date.substr(0, 4)).Set("Month", date.substr(4, 2)).Set("Day", date.substr(6, 2));
  b.Set("BabaNo", course).Set("Kaiji", "01").Set("Nichi", "02").Set("Youbi", "1");
  // Every slot up to JvSch::kSlots gets a Hondai, so each day has a name in every slot. Slots past
  // `graded` get an empty kanji name and none of the other race fields. Day(..., 0) therefore
  // holds only blank names.
  for (int s = 1; s <= JvSch::kSlots; ++s) {
    b.SetKanji("Hondai", s <= graded ? "重賞" + std::to_string(s) : "", s);
    if (s > graded) continue;
    // Slot s gets Kai 60 + s and Kyori 1600 + 400 * s. Slot 1 gives 61 and 2000, which the order
    // test reads back in G2 and K2.
    b.Set("Kai", s, 60 + s).Set("Grade", s, "C").Set("Sara", s, "13").Set("Kigo", s, "000");
    b.Set("Juryo", s, "3").Set("Kyori", s, 1600 + 400 * s).Set("Track", s, "11");
  }
  return b;
}

class ScheduleSheet : public ::testing::Test {
 protected:
  // Files the day under uma/YS/<year>/ as "YS" + eight bytes + two bytes + ".txt". Every piece is
  // cut from the record's own bytes, starting at offset 11. For Day("20240105", "06", 1) this
  // gives YS/2024/YS2024010506.txt.
  void Put(const RecordBuilder& day) {
    const std::string bytes = day.Bytes();
    const std::string year = bytes.substr(11, 4);
    const std::string name = "YS" + bytes.substr(11, 8) + bytes.substr(19, 2) + ".txt";
    RaceSheetStore::Write(store_.folders.uma / "YS" / year / name, bytes);
  }
  // The year text travels in the request's yearText, so each case of the refusal test can hand the
  // writer a malformed year.
  ExportResult Run(const std::string& year) { return store_.Run(WriteScheduleSheet, year); }
  // Strips trailing full-width blanks before comparing, so padded names match the plain expected
  // text.
  std::string Text(Worksheet& sheet, const char* cell) { return testing::Unpadded(ReadBack::Text(sheet, cell)); }

  TemplateStore store_;
};

// Row 2 is 5 January at course 06, even though that day is cancelled. Course 08 follows on the
// same date, and 6 January comes last. The course 30 day and the 2023 folder add no row, so A5
// stays empty.
TEST_F(ScheduleSheet, DaysInDateAndCourseOrderWithTheirFirstGradedRace) {
  Put(Day("20240106", "06", 0));
  Put(Day("20240105", "08", 3));
  Put(Day("20240105", "06", 1, '9'));  // cancelled days are listed too
  Put(Day("20240105", "30", 1));       // not a central course
  Put(Day("20230105", "05", 1));       // another year's folder

  const ExportResult result = Run("2024");
  ASSERT_TRUE(result.ok) << (store_.window.messages.empty() ? "" : store_.window.messages[0].text);
  EXPECT_EQ(store_.window.progressMax, 3);
  EXPECT_EQ(store_.window.progressValue, 3);
  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  Worksheet& sheet = back.Sheet("ｽｹｼﾞｭｰﾙ");
  for (auto [cell, value] : {std::pair{"A1", "開催日"}, {"F1", "条件"}, {"M1", "記号"},
                            {"A2", "45296"}, {"C2", "中山"}, {"B2", "土"}, {"D2", "1"}, {"E2", "2"},
                            {"F2", "サラ系３歳上"}, {"I2", "重賞1"}, {"G2", "61"}, {"H2", "G3"}, {"K2", "2000"},
                            {"J2", "芝"}, {"C3", "京都"}, {"I3", "重賞1"}, {"K3", "2000"},
                            {"C4", "中山"}, {"F4", "平場"}, {"G4", ""}, {"H4", ""}, {"I4", ""}, {"M4", ""},
                            {"A5", ""}})
    EXPECT_EQ(Text(sheet, cell), value) << cell;
  // The date format covers only the rows that were written; A5, past the last day, has none.
  EXPECT_EQ(sheet.Range("A4").NumberFormatLocal(), "yyyy/mm/dd");
  EXPECT_NE(sheet.Range("A5").NumberFormatLocal(), "yyyy/mm/dd");
  for (auto [column, width] : {std::pair{"A", 12.0}, {"C", 6.0}, {"F", 12.0}, {"J", 5.0}, {"L", 10.0}, {"M", 12.0}})
    EXPECT_DOUBLE_EQ(sheet.Range(std::string(column) + "1").ColumnWidth(), width) << column;
  // E9 lies past the data yet is expected centred, so the centring is not limited to written rows.
  for (const char* cell : {"A1", "E9", "G2", "H3", "J2", "L1", "F1"})
    EXPECT_EQ(sheet.Range(cell).HorizontalAlignment(), xlCenter) << cell;
  for (const char* cell : {"F2", "I2", "M2"}) EXPECT_NE(sheet.Range(cell).HorizontalAlignment(), xlCenter) << cell;
}

// A year whose only day is at another course still counts that file in progressMax. It writes the
// headers, leaves A2 empty and sets no date format on A1 or A2.
TEST_F(ScheduleSheet, OnlyOtherCoursesGiveTheHeadersAndNoDateFormat) {
  Put(Day("20240105", "30", 1));
  ASSERT_TRUE(Run("2024").ok);
  EXPECT_TRUE(store_.window.messages.empty());
  EXPECT_EQ(store_.window.progressMax, 1);
  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  Worksheet& sheet = back.Sheet("ｽｹｼﾞｭｰﾙ");
  EXPECT_EQ(Text(sheet, "A1"), "開催日");
  EXPECT_EQ(Text(sheet, "A2"), "");
  EXPECT_NE(sheet.Range("A1").NumberFormatLocal(), "yyyy/mm/dd");
  EXPECT_NE(sheet.Range("A2").NumberFormatLocal(), "yyyy/mm/dd");
}

TEST_F(ScheduleSheet, TheYearMustBeFourDigitsAndHaveFiles) {
  Put(Day("20240105", "06", 1));
  // ScheduleYear turns full-width digits into plain ones, so "２０２４" finds the same folder as
  // "2024".
  EXPECT_EQ(ScheduleYear("２０２４"), "2024");
  struct Case {
    const char* year;
    bool found;
  };
  for (const Case& c : {Case{"2024", true}, {"２０２４", true}, {"2023", false}, {"..", false},
                        {"20/4", false}, {"202", false}, {"20245", false}, {"", false}}) {
    // Cleared for each case, so the size check sees only this run's message.
    store_.window.messages.clear();
    const ExportResult result = Run(c.year);
    EXPECT_EQ(result.ok, c.found) << c.year;
    // A found year only needs ok; its sheet is checked elsewhere.
    if (c.found) continue;
    // Every refused year, whether malformed, empty or without a folder of files, gives exactly one
    // message, and all of them give the same text.
    ASSERT_EQ(store_.window.messages.size(), 1u) << c.year;
    EXPECT_EQ(store_.window.messages[0].text, "SCHファイルが見つかりません") << c.year;
  }
}

TEST(ScheduleDay, ANameOfBlanksIsNoGradedRace) {
  JvSch day;
  // An empty name and a name of only full-width blanks both count as no graded race. A name that
  // starts with a blank but holds text is a graded race.
  for (auto [name, none] : {std::pair{"", true}, {"　　", true}, {"有馬記念", false}, {"　有馬", false}}) {
    RecordBuilder b("YS");
    b.SetKanji("Hondai", name, 1);
    day.SetRecord(b.Bytes());
    EXPECT_EQ(NoGradedRace(day), none) << name;
  }
  // A Hondai filled with half-width spaces also counts as no graded race.
  RecordBuilder half("YS");
  half.Fill("Hondai", ' ', 1);
  day.SetRecord(half.Bytes());
  EXPECT_TRUE(NoGradedRace(day));
}

}  // namespace
}  // namespace corvane
