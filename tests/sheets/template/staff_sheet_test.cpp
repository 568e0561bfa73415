// The jockey and trainer sheets: master files in code order, identity columns, counts per
// group with "外" summed, graded wins, the two faces, the folder StaffDir picks, and files
// that cannot be read.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <optional>

#include "records/jv_chok.h"
#include "records/jv_kisi.h"
#include "sheets/model/excel_constants.h"
#include "sheets/shared/sheet_text.h"
#include "sheets/template/staff_sheet.h"
#include "sheets/template/staff_sheet_layout.h"
#include "tests/sheets/support/template_store.h"
#include "xlsx/typed_entry.h"

namespace corvane {
namespace {

using testing::ReadBack;
using testing::RaceSheetStore;
using testing::TemplateStore;

// The jockey's name is "騎手" followed by its code, so every row shows which file it came from. With
// Sikaku, Minarai and Tozai "1", the first test reads "平障", "☆" and "東" in I3, G3 and K3.
RecordBuilder Jockey(const std::string& code) {
  RecordBuilder b("KS");
  b.Set("DataKubun", "2").Set("MakeDate", "20261210").Set("KisiCode", code).SetKanji("Kisi", "騎手" + code);
  b.Set("KisiKanaMyoji", "ｷｼｭ").Set("KisiKanaName", "ｲﾁﾛｳ").Set("BirthDay", "19950402").Set("LisenceDay", "20140301");
  b.Set("Sex", "1").Set("Sikaku", "1").Set("Minarai", "1").Set("Tozai", "1");
  return b;
}

// Fills graded-win slot `slot` with one race: 2026/11/29, course 05, race 11, grade A. The first
// test reads these back as the date, "東京", "11" and "G1". It returns b, so calls can be chained
// for several slots.
RecordBuilder& GradedWin(RecordBuilder& b, int slot, const std::string& title) {
  b.Set("Jusyo_Year", slot, "2026").Set("Jusyo_Month", slot, "11").Set("Jusyo_Day", slot, "29");
  b.Set("Jusyo_Baba", slot, "05").Set("Jusyo_Race", slot, 11).Set("Jusyo_Grade", slot, "A");
  b.SetKanji("Jusyo_Hondai", title, slot).SetKanji("Jusyo_Bamei", "テストホース", slot);
  return b;
}

class StaffSheet : public ::testing::Test {
 protected:
  // Drops trailing full-width blanks, so padded names and kana compare with the plain text.
  std::string Text(Worksheet& sheet, const std::string& cell) { return testing::Unpadded(ReadBack::Text(sheet, cell)); }
  TemplateStore store_;
};

TEST_F(StaffSheet, JockeysComeInCodeOrderWithTheirCountsAndGradedWins) {
  RecordBuilder second = Jockey("00002");
  // The six counts go to the 平地本年 group, which the sheet shows from column M. That group has the
  // three places and then "外", so P3 is 1 + 0 + 10 = 11.
  for (int k = 1; k <= 6; ++k) second.Set("ChakuKaisuHeichi_Honnen", k, std::array{5, 3, 2, 1, 0, 10}[k - 1]);
  GradedWin(second, 1, "ジャパンカップ");
  store_.Save(second);
  RecordBuilder tenth = Jockey("00010");
  // Jockey 00010 has two wins. Slot 2 lands in the second block of graded columns, with its date
  // in IQ4 and its title in IU4. Jockey 00002 has one win, so its IQ3 and IV3 stay empty.
  GradedWin(GradedWin(tenth, 1, "天皇賞"), 2, "菊花賞");
  store_.Save(tenth);
  // An invited jockey from abroad, a woman.
  RecordBuilder invited = Jockey("00100");
  // Tozai "4" with Syotai gives J5 "香港" and K5 "外". Minarai "0" leaves G5 empty. No graded win
  // leaves IK5 empty.
  invited.Set("Tozai", "4").SetKanji("Syotai", "香港").Set("Sex", "2").Set("Minarai", "0");
  store_.Save(invited);

  const ExportResult result = store_.Run(WriteJockeySheet);
  ASSERT_TRUE(result.ok) << (store_.window.messages.empty() ? "" : store_.window.messages[0].text);
  // status[0] names the master being read. Progress counts the three files, and all of them were
  // read.
  EXPECT_EQ(store_.window.status[0], "騎手マスタ");
  EXPECT_EQ(store_.window.progressMax, 3);
  EXPECT_EQ(store_.window.progressValue, 3);

  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  Worksheet& sheet = back.Sheet("騎手");
  // Graded dates come back as a number. A cell whose text is 46355 is compared as "2026-11-29", so
  // the table can name the date.
  for (auto [cell, value] : {std::pair{"A3", "1"}, {"E3", "K00002"}, {"A4", "2"}, {"E4", "K00010"}, {"A5", "3"},
                            {"E5", "K00100"}, {"B3", "騎手00002"}, {"C3", "ｷｼｭ"}, {"D3", "ｲﾁﾛｳ"},
                            {"G3", "☆"}, {"I3", "平障"},
                            // counts 5 3 2 and the rest 1 + 0 + 10
                            {"M3", "5"}, {"N3", "3"}, {"O3", "2"}, {"P3", "11"}, {"Q3", "0"},
                            {"IL3", "東京"}, {"IM3", "11"}, {"IN3", "G1"}, {"IO3", "ジャパンカップ"},
                            {"IP3", "テストホース"}, {"IQ3", ""}, {"IV3", ""}, {"IQ4", "2026-11-29"},
                            {"IU4", "菊花賞"}, {"IK5", ""}, {"J5", "香港"}, {"K5", "外"},
                            {"G5", ""}, {"K3", "東"}, {"J3", ""}})
    EXPECT_EQ(Text(sheet, cell) == "46355" ? "2026-11-29" : Text(sheet, cell), value) << cell;
  // A summed "外" count (P3) and a copied count (M3) are both written as numbers, not as text.
  EXPECT_EQ(sheet.Range("P3").Value().kind, CellContent::Kind::Number);
  EXPECT_EQ(sheet.Range("M3").Value().kind, CellContent::Kind::Number);
  // The date format reaches IQ5, a graded date the invited jockey does not have, as well as the
  // birth and licence dates.
  for (const char* cell : {"F3", "L5", "IK3", "IQ5"}) EXPECT_EQ(sheet.Range(cell).NumberFormatLocal(), "yyyy/mm/dd") << cell;
  EXPECT_EQ(sheet.Range("F3").Value().kind, CellContent::Kind::Number);  // 1995/04/02 as a date
  EXPECT_EQ(sheet.Range("IO3").Font().Size(), 10);
  EXPECT_EQ(sheet.Range("IN4").HorizontalAlignment(), xlCenter);
}

TEST_F(StaffSheet, HeadersTitlesMergesAndWidths) {
  store_.Save(Jockey("00002"));
  ASSERT_TRUE(store_.Run(WriteJockeySheet).ok);
  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  Worksheet& sheet = back.Sheet("騎手");
  // Today's local date as yyyymmdd, the form in which B1 is expected to show the output date.
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y%m%d", std::localtime(&now));
  for (auto [cell, value] : {std::pair<const char*, std::string>{"A1", "出力"}, {"B1", today}, {"A2", "No"},
                            {"B2", "騎手"}, {"L2", "取得日"}, {"M1", "平地本年"}, {"AG1", "障害累計"},
                            {"AK1", "芝1600下　本年"}, {"BE1", "ダ2200超　本年"}, {"BI1", "芝1600下　前年"},
                            {"CG1", "札幌平地　本年"}, {"DQ1", "小倉平地　本年"}, {"DU1", "札幌障害　本年"},
                            {"FI1", "札幌平地　前年"}, {"GW1", "札幌障害　前年"}, {"IG1", "小倉障害　前年"},
                            {"M2", "1"}, {"O2", "3"}, {"P2", "外"}, {"IJ2", "外"}, {"IK2", "開催日"},
                            {"IP2", "馬名"}, {"IV2", "馬名"}, {"IW2", ""}})
    EXPECT_EQ(Text(sheet, cell), value) << cell;
  // Group titles span merged cells starting at M1, through to IJ1. L1 lies before the first group
  // and is not merged.
  EXPECT_TRUE(sheet.Range("M1").MergeCells());
  EXPECT_TRUE(sheet.Range("IJ1").MergeCells());
  EXPECT_FALSE(sheet.Range("L1").MergeCells());
  for (auto [column, width] : {std::pair{"A", 4.0}, {"B", 13.0}, {"F", 10.0}, {"H", 5.0}, {"M", 5.0},
                              {"IJ", 5.0}, {"IK", 10.0}, {"IL", 6.0}, {"IO", 15.0}, {"IV", 15.0}})
    EXPECT_DOUBLE_EQ(sheet.Range(std::string(column) + "1").ColumnWidth(), width) << column;
  // One file: the date formats still cover its row.
  EXPECT_EQ(sheet.Range("F3").NumberFormatLocal(), "yyyy/mm/dd");
  EXPECT_EQ(sheet.Range("L3").NumberFormatLocal(), "yyyy/mm/dd");
  EXPECT_NE(sheet.Range("F4").NumberFormatLocal(), "yyyy/mm/dd");
  // Cells past the data, such as ZZ2, A7 and K9, are centred too, while the name in B3 is not.
  for (const char* cell : {"C1", "ZZ2", "A7", "E3", "K9"}) EXPECT_EQ(sheet.Range(cell).HorizontalAlignment(), xlCenter) << cell;
  EXPECT_NE(sheet.Range("B3").HorizontalAlignment(), xlCenter);
}

TEST_F(StaffSheet, TrainersLeaveTheApprenticeAndQualificationColumnsEmpty) {
  RecordBuilder trainer("CH");
  // Tozai "2" shows as "西" in K3. No Minarai or Sikaku is set, and the trainer sheet leaves G3 and
  // I3 empty even under their headers.
  trainer.Set("ChokCode", "01002").SetKanji("Chok", "調教師一").Set("Sex", "1").Set("Tozai", "2");
  // The six counts 1 to 6 of a 障害前年 group appear from AC3 on, with "外" in AF3 as 4 + 5 + 6 = 15.
  for (int k = 1; k <= 6; ++k) trainer.Set("ChakuKaisuSyogai_Zennen", k, k);
  store_.Save(trainer);
  const ExportResult result = store_.Run(WriteTrainerSheet);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(store_.window.status[0], "調教師マスタ");
  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  Worksheet& sheet = back.Sheet("調教師");
  for (auto [cell, value] : {std::pair{"B2", "調教師"}, {"G2", "見習"}, {"I2", "資格"}, {"B3", "調教師一"},
                            {"E3", "C01002"}, {"G3", ""}, {"I3", ""}, {"K3", "西"}, {"AC3", "1"},
                            {"AF3", "15"}})
    EXPECT_EQ(Text(sheet, cell), value) << cell;
  // The jockey sheet is not touched by the trainer export.
  EXPECT_EQ(Text(back.Sheet("騎手"), "A1"), "");
}

TEST_F(StaffSheet, AFileThatCannotBeReadLeavesItsRowEmptyAndTheNumbersGoOn) {
  store_.Save(Jockey("00002"));
  // KS00005 sorts between 00002 and 00010 and cannot be parsed. It keeps row 4 but leaves it
  // empty, and 00010 still gets No 3. progressValue counts the two records read, while progressMax
  // counts all three files.
  RaceSheetStore::Write(store_.folders.uma / "KS" / "KS00005.txt", "KS broken\r\n");
  store_.Save(Jockey("00010"));
  ASSERT_TRUE(store_.Run(WriteJockeySheet).ok);
  EXPECT_EQ(store_.window.progressMax, 3);
  EXPECT_EQ(store_.window.progressValue, 2);
  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  Worksheet& sheet = back.Sheet("騎手");
  EXPECT_EQ(Text(sheet, "A3"), "1");
  EXPECT_EQ(Text(sheet, "A4"), "");
  EXPECT_EQ(Text(sheet, "E4"), "");
  EXPECT_EQ(Text(sheet, "A5"), "3");
  EXPECT_EQ(Text(sheet, "E5"), "K00010");
}

TEST_F(StaffSheet, TheStaffFolderWhenStaffDirSaysSoAndNoFilesIsAFailure) {
  store_.Save(Jockey("00002"));  // in the master folder
  // StaffDir 1 makes the writer look in folders.stf. An empty KS folder there fails with a
  // critical message, even though the master folder holds a file, and the template stays byte for
  // byte as it was.
  store_.settings.StaffDir = 1;
  std::filesystem::create_directories(store_.folders.stf / "KS");
  const std::string before = testing::ReadBytes(store_.TemplatePath());
  const ExportResult result = store_.Run(WriteJockeySheet);
  EXPECT_FALSE(result.ok);
  ASSERT_EQ(store_.window.messages.size(), 1u);
  EXPECT_EQ(store_.window.messages[0].text, "ファイルが見つかりません");
  EXPECT_EQ(store_.window.messages[0].icon, MessageIcon::Critical);
  EXPECT_EQ(testing::ReadBytes(store_.TemplatePath()), before);

  // The same file in the staff folder is found there.
  RaceSheetStore::Write(store_.folders.stf / "KS" / "KS00077.txt", Jockey("00077").Bytes());
  store_.window.messages.clear();
  ASSERT_TRUE(store_.Run(WriteJockeySheet).ok);
  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  // Only the staff folder's file is listed: E4 stays empty, so the master folder's 00002 is not
  // added.
  EXPECT_EQ(Text(back.Sheet("騎手"), "E3"), "K00077");
  EXPECT_EQ(Text(back.Sheet("騎手"), "E4"), "");
}

// The rows take their counts from the record's bytes, not from the members' text: for every
// shape a count field can take, the number read must be what the text shows in a cell, and a
// field that is no plain count must be left to the text.
TEST(StaffCounts, ReadFromTheBytesTheyShowWhatTheirTextWould) {
  struct Field {
    const char* bytes;
    std::optional<int> number;  // nullopt: left to the text
  };
  // Zero-padded, space-padded, blank and six-digit fields are plain counts, and a blank one reads
  // as 0. Inner spaces, letters, a sign or a decimal point make a field no plain count.
  const Field fields[] = {{"000012", 12}, {"     7", 7}, {"      ", 0}, {"12    ", 12}, {"000000", 0},
                          {"999999", 999999}, {" 3  4 ", std::nullopt}, {"00012a", std::nullopt},
                          {"+5", std::nullopt}, {"1.5", std::nullopt}, {"-00001", std::nullopt}};
  JvKisi jockey;
  JvChok trainer;
  // The jockey and trainer readers are driven through the same StaffMasterReader calls, so both
  // layouts pass the same cases.
  for (StaffMasterReader* reader : {static_cast<StaffMasterReader*>(&jockey), static_cast<StaffMasterReader*>(&trainer)}) {
    // A plain group, a distance class and a racecourse entry of last year.
    for (const StatsGroup& group : {StatsGroups()[4], StatsGroups()[14], StatsGroups()[50]}) {
      // LocateGroup gives the record member and first index of the group's six counts; a null
      // member would mean the group has no slot.
      const GroupSlot slot = LocateGroup(*reader, group);
      ASSERT_NE(slot.member, nullptr) << group.title;
      for (const Field& field : fields) {
        // k = 1 is a count shown on its own. k = 5 is one of the last three counts, which are
        // summed into "外".
        for (int k : {1, 5}) {
          RecordBuilder b(std::string(reader->Layout().Type()));
          b.Set(slot.member->name, slot.firstIndex + k - 1, field.bytes);
          // The other counts of "外" hold 2 and nothing.
          b.Set(slot.member->name, slot.firstIndex + (k == 5 ? 3 : 4), 2);
          reader->SetRecord(b.Bytes());
          // The text comes from the member, and the number is read from the record's bytes; the
          // two must agree.
          const std::string text = GroupCount(*reader, slot, k);
          const std::optional<int> number = GroupCountNumber(*reader, slot, k);
          EXPECT_EQ(number, field.number) << group.title << " \"" << field.bytes << "\"";
          if (number) {
            // ClassifyEntry decides how the text would be typed in a cell, so a number read from
            // the bytes must classify as that same number.
            const xlsx::Entry shown = xlsx::ClassifyEntry(text);
            EXPECT_EQ(shown.kind, xlsx::EntryKind::Number) << "\"" << text << "\"";
            EXPECT_EQ(shown.number, *number) << "\"" << text << "\"";
          }
          if (k == 5) {
            // "外" adds the 2 at the fourth count. For "000012" at k = 5 this gives 12 + 2 = 14.
            EXPECT_EQ(GroupOthers(*reader, slot), PlainNumber(text) + 2) << group.title << " \"" << field.bytes << "\"";
          }
        }
      }
    }
  }
  // Outside the record's slots there is no count to read.
  const GroupSlot none{};
  // A default GroupSlot has no member, so it yields no number and an empty text instead of reading
  // the record.
  EXPECT_EQ(GroupCountNumber(jockey, none, 1), std::nullopt);
  EXPECT_EQ(GroupCount(jockey, none, 1), "");
}

}  // namespace
}  // namespace corvane
