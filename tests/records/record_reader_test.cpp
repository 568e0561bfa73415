/*
 * Exercises the RecordReader base on a 40-byte race-keyed layout. MakeRecord builds the records
 * byte by byte, and each test either writes them to a temp folder for Jv_Open or hands the bytes
 * to OpenFile. The tests cover derived dates, how file size maps to a slot count and which slot is
 * read, reopen failures, indexed ranges, Inspect order and records too short for the layout.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "records/record_file.h"
#include "records/record_reader.h"
#include "records/sjis.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A small race-keyed record type for exercising the base: 40 bytes with CR LF.
const RecordLayout& TestLayout() {
  // The key ends at byte 27, so Name fills bytes 28-38 and CR LF fills 39-40. Digit's three
  // one-byte elements overlay the first three bytes of Name.
  static const RecordLayout layout(
      "ZZ", 40,
      Join({RaceKeyMembers(), RaceDateMembers(),
            {Field("Name", 28, 11, Trimmed), Indexed("Digit", 28, 1, 1, 3, 1, Number)}}));
  return layout;
}

// Kaiji "03", Nichi "04" and the make date 20240520 are fixed. The name is converted to CP932 and
// padded or cut to 11 bytes, so only a wrong key length breaks the 40-byte check.
std::string MakeRecord(char kubun, std::string_view date, std::string_view course,
                       std::string_view race, std::string_view name) {
  std::string r = "ZZ";
  r += kubun;
  r += "20240520";
  r += date;
  r += course;
  r += "0304";
  r += race;
  std::string n = Utf8ToCp932(name);
  n.resize(11, ' ');
  r += n;
  r += "\r\n";
  EXPECT_EQ(r.size(), 40u);
  return r;
}

class ReaderFiles : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) { return folder_.Write(name, bytes); }
  testing::TempFolder folder_;
};

// A good open sets File to -1. The date 2024/05/26 is a Sunday, and DateBabaRace joins the date,
// the course "05" and the race "11".
TEST_F(ReaderFiles, CommonMembersAndDerivedDates) {
  RecordReader r(TestLayout());
  ASSERT_TRUE(r.Jv_Open(Write("a.txt", MakeRecord('7', "20240526", "05", "11", "東京"))));
  EXPECT_EQ(r.File(), -1);
  EXPECT_EQ(r.Count(), 1);
  EXPECT_EQ(r.id(), "ZZ");
  EXPECT_EQ(r.DataKubun(), "7");
  EXPECT_EQ(r.MakeDate(), "2024/05/20");
  EXPECT_EQ(r.Baba(), "東京");
  EXPECT_EQ(r.Kaiji(), "03");
  EXPECT_EQ(r.Nichi(), "04");
  EXPECT_EQ(r.JvDate(), "2024/05/26");
  EXPECT_EQ(r.xDate(), "20240526");
  EXPECT_EQ(r.DateBabaRace(), "202405260511");
  EXPECT_EQ(r.Week(), "(日)");
  EXPECT_EQ(r.Get("Name"), "東京");
  EXPECT_EQ(r.Get("Nope"), "");
}

// Count is the byte size over 40, with halves rounded to even: 50 gives 1, 100 gives 2, 140 gives
// 4, 110 gives 3, 20 gives 0 and 30 gives 1. The race comes from the last complete slot, so a torn
// final slot falls back to the one before it. With no complete slot the open fails even when Count
// is 1.
TEST_F(ReaderFiles, SlotCountRoundsHalvesToEvenAndReadsTheRightSlot) {
  const std::string a = MakeRecord('1', "20240526", "05", "01", "A");
  const std::string b = MakeRecord('2', "20240526", "05", "02", "B");
  const std::string c = MakeRecord('3', "20240526", "05", "03", "C");
  struct Case {
    std::string bytes;
    int count;
    std::string race;  // "" when nothing is loaded
  } cases[] = {
      {a, 1, "01"},
      {a + b + c, 3, "03"},
      {a + "\r\n", 1, "01"},                    // two stray bytes after the record
      {a + b + c.substr(0, 20), 2, "02"},       // 2.5 slots: a half rounds to even
      {a + b + c + a.substr(0, 20), 4, "03"},   // 3.5 slots round to 4: slot 4 is torn
      {a + b + c.substr(0, 30), 3, "02"},       // 2.75 slots: last complete slot
      {a.substr(0, 19), 0, ""},                 // shorter than half a slot
      {a.substr(0, 20), 0, ""},                 // exactly half: rounds to 0
      {a.substr(0, 30), 1, ""},                 // most of one slot, none complete
      {"", 0, ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    // The same file read from disk and from the bytes a thread reading ahead holds.
    for (const bool ahead : {false, true}) {
      RecordReader r(TestLayout());
      // Both paths must give the same Count, result and race.
      const bool ok = ahead ? r.OpenFile(RecordFile(std::string_view(c.bytes)))
                            : r.Jv_Open(Write("f" + std::to_string(i++) + ".txt", c.bytes));
      EXPECT_EQ(r.Count(), c.count) << c.bytes.size() << ahead;
      EXPECT_EQ(ok, !c.race.empty()) << c.bytes.size() << ahead;
      EXPECT_EQ(r.File(), c.race.empty() ? 0 : -1);
      if (ok) {
        EXPECT_EQ(r.Race(), c.race) << ahead;
      }
    }
  }
}

// SlotChoice::First reads slot 1, race 01, rather than the last slot's 09.
TEST_F(ReaderFiles, FirstSlotReaders) {
  RecordReader r(TestLayout(), SlotChoice::First);
  ASSERT_TRUE(r.Jv_Open(Write("k.txt", MakeRecord('1', "20240526", "05", "01", "A") +
                                           MakeRecord('2', "20240526", "05", "09", "B"))));
  EXPECT_EQ(r.Count(), 2);
  EXPECT_EQ(r.Race(), "01");
}

// The failed open reports File 0 but keeps the earlier bytes, so the old key still reads back.
TEST_F(ReaderFiles, MissingFileAfterAGoodOpenKeepsTheRecordButReportsNotLoaded) {
  RecordReader r(TestLayout());
  ASSERT_TRUE(r.Jv_Open(Write("a.txt", MakeRecord('7', "20240526", "06", "12", "X"))));
  EXPECT_FALSE(r.Jv_Open(folder_.path() / "missing.txt"));
  EXPECT_EQ(r.File(), 0);
  EXPECT_EQ(r.DateBabaRace(), "202405260612");
}

// Over the name "507", Digit(1) is "5" and Digit(3) is "7". Any index outside 1 to 3 reads as
// empty.
TEST_F(ReaderFiles, IndexedMembersOutsideTheirRangeAreEmpty) {
  RecordReader r(TestLayout());
  ASSERT_TRUE(r.Jv_Open(Write("a.txt", MakeRecord('7', "20240526", "06", "12", "507"))));
  EXPECT_EQ(r.Get("Digit", 1), "5");
  EXPECT_EQ(r.Get("Digit", 3), "7");
  EXPECT_EQ(r.Get("Digit", 0), "");
  EXPECT_EQ(r.Get("Digit", 4), "");
  EXPECT_EQ(r.Get("Digit", -300), "");
}

// The name "12" leaves Digit(3) on a blank byte, which the Number form prints as "0".
TEST_F(ReaderFiles, InspectListsEveryMemberWithIndexesAndFileFirst) {
  RecordReader r(TestLayout());
  ASSERT_TRUE(r.Jv_Open(Write("a.txt", MakeRecord('7', "20240526", "06", "12", "12"))));
  const auto lines = r.Inspect();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{"File", "-1"}));
  EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{"Count", "1"}));
  EXPECT_EQ(lines.back(), (std::pair<std::string, std::string>{"Digit(3)", "0"}));
}

// Members lying past the two bytes read as empty, while id, at bytes 1-2, still reads.
TEST(RecordBase, MembersReadOnlyTheirBytesAndNeverPastTheRecord) {
  RecordReader r(TestLayout());
  r.SetRecord("ZZ");  // far shorter than the layout
  EXPECT_EQ(r.Get("Name"), "");
  EXPECT_EQ(r.DataKubun(), "");
  EXPECT_EQ(r.id(), "ZZ");
}

}  // namespace
}  // namespace corvane
