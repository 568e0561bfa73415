/*
 * Checks the text helpers against worked cases: CP932 byte counting and cutting, padding to a byte
 * width, reading the leading number of a field, strict digit fields, three-number keys,
 * rest-period labels between two dates, digit-sum folding and weekday names.
 */
#include <gtest/gtest.h>

#include "records/text_routines.h"

namespace corvane {
namespace {

// MidBytes takes a 1-based start and a length, both in CP932 bytes; ダービー is eight bytes, so bytes
// 1 to 6 are its first three characters.
TEST(TextRoutines, MidBytesCutsByCp932Bytes) {
  EXPECT_EQ(MidBytes("ダービー", 1, 6), "ダービ");
  // Half-width ﾄﾘｹｼ is four bytes, so bytes 3 to 6 are ｹ, ｼ and both bytes of 東.
  EXPECT_EQ(MidBytes("ﾄﾘｹｼ東京", 3, 4), "ｹｼ東");
  // A start past the end gives an empty string, while a length past the end stops at the last
  // byte.
  EXPECT_EQ(MidBytes("abc", 5, 2), "");
  EXPECT_EQ(MidBytes("abc", 2, 10), "bc");
  // A cut through a double-byte character drops the lone half.
  EXPECT_EQ(MidBytes("東京", 1, 3), "東");
  // Starting on the second byte of 東 drops that half too, so bytes 2 to 4 leave only 京.
  EXPECT_EQ(MidBytes("東京", 2, 3), "京");
}

TEST(TextRoutines, LenBytesCountsDoubleByteCharactersTwice) {
  EXPECT_EQ(LenBytes(""), 0u);
  EXPECT_EQ(LenBytes("ABC"), 3u);
  EXPECT_EQ(LenBytes("ﾄﾘｹｼ"), 4u);
  // The full-width space counts two bytes, like any double-byte character.
  EXPECT_EQ(LenBytes("東京　"), 6u);
}

// AlignLeft drops leading spaces and pads or cuts on the right to a byte width, and AlignRight
// pads on the left. AlignNumber first reduces the text to its leading number, so "abc" aligns as 0
// and "12.50" as 12.5.
TEST(TextRoutines, Alignment) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {AlignLeft("ダービー", 6), "ダービ"},
      {AlignLeft("  12  ", 4), "12  "},
      {AlignLeft("", 3), "   "},
      {AlignRight("3", 2), " 3"},
      {AlignRight("東京", 6), "  東京"},
      {AlignLeft("ﾄﾘｹｼ", 6), "ﾄﾘｹｼ  "},
      {AlignNumber("0012", 4), "  12"},
      {AlignNumber("03", 2), " 3"},
      {AlignNumber("12.50", 5), " 12.5"},
      {AlignNumber("abc", 2), " 0"},
      {AlignNumber("  7kg", 3), "  7"},
      {AlignNumber(5, 3), "  5"},
      {AlignRight(42, 4), "  42"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// LeadingNumber skips leading spaces and a plus sign, drops leading zeros and trailing fraction
// zeros, and stops at the first character that cannot continue the number. A negative zero loses
// its sign, and text with no digits gives 0.
TEST(TextRoutines, LeadingNumberSignsZerosAndFractions) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"  0950", "950"},    {"+4", "4"},        {"-0012", "-12"},   {"-000", "0"},
      {"-0.50", "-0.5"},    {"-0.00", "0"},     {"12.300x", "12.3"}, {"007.", "7"},
      {".25", "0.25"},      {"", "0"},          {"- 3", "0"},       {"000123456789012345", "123456789012345"},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.want) << c.text;
  // A number wider than its field is cut on the right, so the sign stays and the low digits are
  // lost.
  EXPECT_EQ(AlignNumber("-12345", 3), "-12");
}

// Only one to fifteen ASCII digits are accepted; spaces, signs, points, half-width katakana and
// full-width digits all refuse the field.
TEST(TextRoutines, DigitFieldValueTakesOnlyPlainDigits) {
  const struct {
    const char* field;
    bool ok;
    std::uint64_t value;
  } cases[] = {
      {"0", true, 0},          {"007", true, 7},      {"1234567", true, 1234567},
      {"999999999999999", true, 999999999999999},  // fifteen digits, exact in a double
      {"1000000000000000", false, 0},               // sixteen
      {"", false, 0},          {" 12", false, 0},     {"12 ", false, 0},
      {"1 2", false, 0},       {"-5", false, 0},      {"1.5", false, 0},
      {"ﾄﾘｹｼ", false, 0},      {"１２", false, 0},
  };
  for (const auto& c : cases) {
    // Starting at 42 rather than 0 also proves that the field "0" really writes its value.
    std::uint64_t value = 42;
    EXPECT_EQ(DigitFieldValue(c.field, value), c.ok) << '"' << c.field << '"';
    EXPECT_EQ(value, c.ok ? c.value : 42u) << '"' << c.field << '"';  // untouched when refused
  }
}

// TrioKey sorts the three numbers only when all differ; with any two equal they keep their given
// order, as 2, 2, 1 shows. Each number prints as two digits.
TEST(TextRoutines, TrioKeySortsOnlyStrictOrderings) {
  EXPECT_EQ(TrioKey(1, 2, 3), "010203");
  EXPECT_EQ(TrioKey(3, 1, 2), "010203");
  EXPECT_EQ(TrioKey(12, 5, 9), "050912");
  EXPECT_EQ(TrioKey(18, 17, 16), "161718");
  EXPECT_EQ(TrioKey(3, 3, 3), "030303");
  EXPECT_EQ(TrioKey(2, 2, 1), "020201");
  EXPECT_EQ(TrioKey(1, 2, 1), "010201");
}

// The cases fit these rules. Under one week gives 連闘. One to five weeks gives weeks minus one in
// 週, with one week also shown as 1週. From six weeks on, the label is weeks minus one over 4.35,
// rounded, in ヶ月.
TEST(TextRoutines, RotationLabelBoundaries) {
  struct Case {
    const char* earlier;
    const char* later;
    const char* label;
  } cases[] = {
      {"2024/05/19", "2024/05/25", "連闘"},  // 6 days
      {"2024/05/19", "2024/05/26", "1週"},   // 1 week
      {"2024/05/12", "2024/05/26", "1週"},   // 2 weeks
      {"2024/05/05", "2024/05/26", "2週"},   // 3 weeks
      {"2024/04/21", "2024/05/26", "4週"},   // 5 weeks
      {"2024/04/14", "2024/05/26", "1ヶ月"},  // 6 weeks
      {"2024/01/07", "2024/05/26", "4ヶ月"},  // 20 weeks
      {"2023/11/26", "2024/05/26", "6ヶ月"},  // 26 weeks
  };
  for (const auto& c : cases)
    EXPECT_EQ(RotationLabel(c.earlier, c.later), c.label) << c.earlier << " " << c.later;
  // Reversed dates fall to the month rule: -1 week gives (-2)/4.35 rounded, 0ヶ月.
  EXPECT_EQ(RotationLabel("2024/05/26", "2024/05/19"), "0ヶ月");
  // 99 / 4.35 is about 22.8, which rounds to 23.
  EXPECT_EQ(RotationLabel("2022/06/26", "2024/05/26"), "23ヶ月");  // 100 weeks
}

// The digits are summed, and the sum is folded again until one digit is left. 2+0+2+4+0+5+2+6 = 21
// folds to 3, and 19991231 sums to 35, which folds to 8.
TEST(TextRoutines, LuckyNumberFoldsDigitSums) {
  EXPECT_EQ(LuckyNumber("2024/05/26"), 3);
  EXPECT_EQ(LuckyNumber("19991231"), 8);
  EXPECT_EQ(LuckyNumber("0000/00/00"), 0);
  EXPECT_EQ(LuckyNumber("20x4/05/26"), 1);  // non-digit counts 0: 19 -> 10 -> 1
}

TEST(TextRoutines, WeekdayName) {
  EXPECT_EQ(WeekdayName("2024/05/26"), "日");
  EXPECT_EQ(WeekdayName("20240525"), "土");
  // A date that does not exist, or a blank one, gives an empty name.
  EXPECT_EQ(WeekdayName("2024/02/30"), "");
  EXPECT_EQ(WeekdayName("    /  /  "), "");
}

}  // namespace
}  // namespace corvane
