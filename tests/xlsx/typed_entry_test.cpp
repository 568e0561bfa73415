/*
 * Checks three things: how ClassifyEntry sorts typed strings into number, date, time, text and
 * empty; the serials DateSerial counts; and what CleanXmlText removes because XML cannot hold it.
 */
#include <gtest/gtest.h>

#include "xlsx/typed_entry.h"

namespace corvane::xlsx {
namespace {

struct Case {
  const char* text;
  EntryKind kind;
  double number;
};

TEST(TypedEntry, FollowsTheSpreadsheetsRulesForTypedText) {
  // The number column is compared with EXPECT_DOUBLE_EQ, so times such as 940/1440 need not be
  // exact in binary.
  const Case cases[] = {
      // Signed decimals, blanks trimmed.
      {"0950", EntryKind::Number, 950},
      {"+4", EntryKind::Number, 4},
      {" 12.3", EntryKind::Number, 12.3},
      {"12.3  ", EntryKind::Number, 12.3},
      {"57.0", EntryKind::Number, 57},
      {"-5", EntryKind::Number, -5},
      {"-0", EntryKind::Number, 0},
      {".5", EntryKind::Number, 0.5},
      {"1.", EntryKind::Number, 1},
      // Dates and times, only without a leading blank.
      {"2024/05/26", EntryKind::Date, 45438},
      {"2024/05/26 ", EntryKind::Date, 45438},
      {" 2024/05/26", EntryKind::Text, 0},
      {"15:40", EntryKind::Time, (15 * 60 + 40) / 1440.0},
      {"9:05", EntryKind::Time, (9 * 60 + 5) / 1440.0},
      {" 15:40", EntryKind::Text, 0},
      // Everything else stays text.
      {"1-2", EntryKind::Text, 0},
      {"1/2", EntryKind::Text, 0},
      {"2024/02/30", EntryKind::Text, 0},
      {"2024/13/01", EntryKind::Text, 0},
      {"24:00", EntryKind::Text, 0},
      {"12:5", EntryKind::Text, 0},
      {"1.34.56 ", EntryKind::Text, 0},
      {"ﾄﾘｹｼ", EntryKind::Text, 0},
      {"  ﾄﾘｹｼ", EntryKind::Text, 0},
      {"1週", EntryKind::Text, 0},
      {"24年05月26日", EntryKind::Text, 0},
      {"１２", EntryKind::Text, 0},
      {"=SUM(A1:A5)", EntryKind::Text, 0},
      {"1e5", EntryKind::Text, 0},
      {"1,234", EntryKind::Text, 0},
      {"+", EntryKind::Text, 0},
      {".", EntryKind::Text, 0},
      {"   ", EntryKind::Text, 0},
      {"", EntryKind::Empty, 0},
  };
  // Each case checks both kind and number; kinds other than Number, Date and Time expect a number
  // of 0.
  for (const Case& c : cases) {
    const Entry entry = ClassifyEntry(c.text);
    EXPECT_EQ(entry.kind, c.kind) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(entry.number, c.number) << '"' << c.text << '"';
  }
}

TEST(TypedEntry, DateSerialsCountThePhantomLeapDayOf1900) {
  EXPECT_EQ(DateSerial(1900, 1, 1), 1);
  EXPECT_EQ(DateSerial(1900, 2, 28), 59);
  // 1900-02-28 is 59 but 1900-03-01 is 61, because serial 60 belongs to a February 29 of 1900 that
  // the count includes.
  EXPECT_EQ(DateSerial(1900, 3, 1), 61);
  EXPECT_EQ(DateSerial(2000, 2, 29), 36585);
  // Dates before 1900 and days a month does not have both come back as -1.
  EXPECT_EQ(DateSerial(1899, 12, 31), -1);
  EXPECT_EQ(DateSerial(2023, 2, 29), -1);
}

TEST(TypedEntry, DropsWhatXmlCannotHold) {
  std::string scratch;
  EXPECT_EQ(CleanXmlText("plain text", scratch), "plain text");
  // The length 11 is given so the string keeps its embedded NUL instead of ending at it.
  const std::string controls("A\0B\x01\x1F\tC\r\nD\x7F", 11);
  // NUL and the controls 0x01 and 0x1F go, while tab, CR, LF and 0x7F stay.
  EXPECT_EQ(CleanXmlText(controls, scratch), "AB\tC\r\nD\x7F");
  // A stray byte and U+FFFE go; Japanese text stays.
  EXPECT_EQ(CleanXmlText("東\xFF" "京\xEF\xBF\xBE", scratch), "東京");
  // A truncated sequence at the end goes.
  EXPECT_EQ(CleanXmlText("馬\xE9\xA6", scratch), "馬");
}

}  // namespace
}  // namespace corvane::xlsx
