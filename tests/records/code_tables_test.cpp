/*
 * Table-driven checks of the code-to-label functions. Each Case pairs a function pointer with a
 * code and its expected label, and one loop runs them all. The codes that must not match show the
 * lookup only succeeds on the exact whole code: a wrong length ("5", "05 ", "12"), lower case
 * ("a4"), blanks and unlisted values all give "". A second test checks byte by byte that
 * half-width and full-width characters are not swapped.
 */
#include "records/code_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace corvane {
namespace {

using Table = std::string (*)(std::string_view);

// Every table function takes a string_view and returns a string, which lets one pointer type hold
// them all.
struct Case {
  // Printed only in the failure message, so a failing row names its function.
  const char* table;
  Table fn;
  std::string_view code;
  std::string_view label;
};

// First, last and odd entries of each table, plus codes that must not match.
const Case kCases[] = {
    {"CourseName", CourseName, "01", "札幌"},
    {"CourseName", CourseName, "05", "東京"},
    {"CourseName", CourseName, "10", "小倉"},
    {"CourseName", CourseName, "32", "岩見沢"},
    {"CourseName", CourseName, "44", "大井"},
    {"CourseName", CourseName, "61", "※中京"},
    {"CourseName", CourseName, "A0", "他外国"},
    {"CourseName", CourseName, "A4", "アメリ"},
    {"CourseName", CourseName, "C5", "オマー"},
    {"CourseName", CourseName, "F1", "中国"},
    {"CourseName", CourseName, "M4", "墺太利"},
    {"CourseName", CourseName, "00", ""},
    {"CourseName", CourseName, "C4", ""},
    {"CourseName", CourseName, "G8", ""},
    {"CourseName", CourseName, "99", ""},
    {"CourseName", CourseName, "a4", ""},
    {"CourseName", CourseName, "5", ""},
    {"CourseName", CourseName, "05 ", ""},

    {"WeekdayLabel", WeekdayLabel, "1", "土"},
    {"WeekdayLabel", WeekdayLabel, "3", "祝"},
    {"WeekdayLabel", WeekdayLabel, "8", "金"},
    {"WeekdayLabel", WeekdayLabel, "0", ""},
    {"WeekdayLabel", WeekdayLabel, "9", ""},

    {"GradeLabel", GradeLabel, "A", "G1"},
    {"GradeLabel", GradeLabel, "D", "重賞"},
    {"GradeLabel", GradeLabel, "H", "J3"},
    {"GradeLabel", GradeLabel, " ", ""},
    {"GradeLabel", GradeLabel, "L", ""},
    {"GradeLabel", GradeLabel, "a", ""},

    {"RaceTypeLabel", RaceTypeLabel, "11", "サラ系２歳"},
    {"RaceTypeLabel", RaceTypeLabel, "13", "サラ系３歳上"},
    {"RaceTypeLabel", RaceTypeLabel, "19", "障害４歳上"},
    {"RaceTypeLabel", RaceTypeLabel, "24", "アラ系４歳上"},
    {"RaceTypeLabel", RaceTypeLabel, "00", ""},
    {"RaceTypeLabel", RaceTypeLabel, "15", ""},

    {"RaceSymbolLabel", RaceSymbolLabel, "000", ""},
    {"RaceSymbolLabel", RaceSymbolLabel, "A01", "(混合)(指定)"},
    {"RaceSymbolLabel", RaceSymbolLabel, "N20", "(国際)牝"},
    {"RaceSymbolLabel", RaceSymbolLabel, "B10", "(父)牡"},
    {"RaceSymbolLabel", RaceSymbolLabel, "Z03", "[指定]"},
    {"RaceSymbolLabel", RaceSymbolLabel, "G34", "(抽) 関西配付馬牡・ｾﾝ(特指)"},
    {"RaceSymbolLabel", RaceSymbolLabel, "L42", "(市)(抽) 関東配付馬牡・牝見習騎手"},
    {"RaceSymbolLabel", RaceSymbolLabel, "M00", "九州産馬"},
    {"RaceSymbolLabel", RaceSymbolLabel, "059", ""},
    {"RaceSymbolLabel", RaceSymbolLabel, "   ", ""},

    {"WeightTypeLabel", WeightTypeLabel, "1", "ハンデ"},
    {"WeightTypeLabel", WeightTypeLabel, "4", "定量"},
    {"WeightTypeLabel", WeightTypeLabel, "0", ""},
    {"WeightTypeLabel", WeightTypeLabel, "5", ""},

    {"TrackLabel", TrackLabel, "10", "芝 直線"},
    {"TrackLabel", TrackLabel, "13", "芝 左内 -> 外"},
    {"TrackLabel", TrackLabel, "18", "芝 右外回り"},
    {"TrackLabel", TrackLabel, "29", "ダート 直線"},
    {"TrackLabel", TrackLabel, "52", "障害 芝 -> ダート"},
    {"TrackLabel", TrackLabel, "59", "障害 芝 外２周"},
    {"TrackLabel", TrackLabel, "30", ""},
    {"TrackLabel", TrackLabel, "50", ""},

    {"TrackSurfaceShort", TrackSurfaceShort, "10", "芝"},
    {"TrackSurfaceShort", TrackSurfaceShort, "22", "芝"},
    {"TrackSurfaceShort", TrackSurfaceShort, "23", "ダ"},
    {"TrackSurfaceShort", TrackSurfaceShort, "27", "サ"},
    {"TrackSurfaceShort", TrackSurfaceShort, "29", "ダ"},
    {"TrackSurfaceShort", TrackSurfaceShort, "54", "障"},
    {"TrackSurfaceShort", TrackSurfaceShort, "59", "障"},
    {"TrackSurfaceShort", TrackSurfaceShort, "00", ""},

    {"TrackTurnShort", TrackTurnShort, "10", "直"},
    {"TrackTurnShort", TrackTurnShort, "16", "左"},
    {"TrackTurnShort", TrackTurnShort, "22", "右"},
    {"TrackTurnShort", TrackTurnShort, "25", "左"},
    {"TrackTurnShort", TrackTurnShort, "29", "直"},
    {"TrackTurnShort", TrackTurnShort, "53", "左"},
    {"TrackTurnShort", TrackTurnShort, "51", ""},
    {"TrackTurnShort", TrackTurnShort, "54", ""},
    {"TrackTurnShort", TrackTurnShort, "59", ""},

    {"TrackInOutShort", TrackInOutShort, "12", "外"},
    {"TrackInOutShort", TrackInOutShort, "13", "内外"},
    {"TrackInOutShort", TrackInOutShort, "20", "外内"},
    {"TrackInOutShort", TrackInOutShort, "59", "外"},
    {"TrackInOutShort", TrackInOutShort, "10", ""},
    {"TrackInOutShort", TrackInOutShort, "11", ""},
    {"TrackInOutShort", TrackInOutShort, "17", ""},
    {"TrackInOutShort", TrackInOutShort, "27", ""},
    {"TrackInOutShort", TrackInOutShort, "54", ""},

    {"GoingLabel", GoingLabel, "1", "良"},
    {"GoingLabel", GoingLabel, "4", "不"},
    {"GoingLabel", GoingLabel, "0", ""},

    {"WeatherLabel", WeatherLabel, "1", "晴"},
    {"WeatherLabel", WeatherLabel, "4", "小雨"},
    {"WeatherLabel", WeatherLabel, "6", "小雪"},
    {"WeatherLabel", WeatherLabel, "7", ""},

    {"AbnormalityLabel", AbnormalityLabel, "1", "取消"},
    {"AbnormalityLabel", AbnormalityLabel, "7", "降着"},
    {"AbnormalityLabel", AbnormalityLabel, "0", ""},

    {"MarginLabel", MarginLabel, " 12", "1/2馬身"},
    {"MarginLabel", MarginLabel, " 34", "3/4馬身"},
    {"MarginLabel", MarginLabel, "1  ", "1馬身"},
    {"MarginLabel", MarginLabel, "112", "1 1/2馬身"},
    {"MarginLabel", MarginLabel, "134", "1 3/4馬身"},
    {"MarginLabel", MarginLabel, "A  ", "アタマ"},
    {"MarginLabel", MarginLabel, "Z  ", "10馬身"},
    {"MarginLabel", MarginLabel, "12", ""},
    {"MarginLabel", MarginLabel, "1", ""},
    {"MarginLabel", MarginLabel, "   ", ""},
    {"MarginLabel", MarginLabel, "412", ""},

    {"SexLabel", SexLabel, "1", "牡"},
    {"SexLabel", SexLabel, "3", "ｾﾝ"},
    {"SexLabel", SexLabel, "0", ""},

    {"CoatColourLabel", CoatColourLabel, "01", "栗毛"},
    {"CoatColourLabel", CoatColourLabel, "11", "白毛"},
    {"CoatColourLabel", CoatColourLabel, "1", ""},
    {"CoatColourLabel", CoatColourLabel, "12", ""},

    {"HorseSymbolLabel", HorseSymbolLabel, "01", "(抽)"},
    {"HorseSymbolLabel", HorseSymbolLabel, "12", "(父)(市)(地)"},
    {"HorseSymbolLabel", HorseSymbolLabel, "31", "(持)"},
    {"HorseSymbolLabel", HorseSymbolLabel, "41", "(父)(外)[地]"},
    {"HorseSymbolLabel", HorseSymbolLabel, "00", ""},
    {"HorseSymbolLabel", HorseSymbolLabel, "13", ""},

    {"AffiliationLabel", AffiliationLabel, "1", "東"},
    {"AffiliationLabel", AffiliationLabel, "4", "外"},
    {"AffiliationLabel", AffiliationLabel, "0", ""},

    {"ApprenticeMark", ApprenticeMark, "1", "☆"},
    {"ApprenticeMark", ApprenticeMark, "2", "△"},
    {"ApprenticeMark", ApprenticeMark, "3", "▲"},
    {"ApprenticeMark", ApprenticeMark, "0", ""},
    {"ApprenticeMark", ApprenticeMark, "4", ""},

    {"ConditionShortLabel", ConditionShortLabel, "001", "100万"},
    {"ConditionShortLabel", ConditionShortLabel, "005", "500万"},
    {"ConditionShortLabel", ConditionShortLabel, "016", "1600万"},
    {"ConditionShortLabel", ConditionShortLabel, "099", "9900万"},
    {"ConditionShortLabel", ConditionShortLabel, "100", "１億円"},
    {"ConditionShortLabel", ConditionShortLabel, "701", "新馬"},
    {"ConditionShortLabel", ConditionShortLabel, "702", "未出走"},
    {"ConditionShortLabel", ConditionShortLabel, "703", "未勝利"},
    {"ConditionShortLabel", ConditionShortLabel, "999", "ｵｰﾌﾟﾝ"},
    {"ConditionShortLabel", ConditionShortLabel, "000", ""},
    {"ConditionShortLabel", ConditionShortLabel, "   ", ""},
    {"ConditionShortLabel", ConditionShortLabel, "101", ""},
    {"ConditionShortLabel", ConditionShortLabel, "704", ""},
};

// For example CourseName("05") must give 東京 while "05 " with a trailing blank gives "". The quotes
// in the failure message keep such a blank visible.
TEST(CodeTables, EveryCaseGivesItsLabel) {
  for (const Case& c : kCases)
    EXPECT_EQ(c.fn(c.code), c.label) << c.table << "(\"" << c.code << "\")";
}

// Half-width and full-width forms are different characters; a label must use the right one.
TEST(CodeTables, WidthOfCharactersIsExact) {
  // Escaped bytes fix the exact UTF-8 expected, whatever an editor shows for the characters in the
  // source.
  EXPECT_EQ(SexLabel("3"), "\xEF\xBD\xBE\xEF\xBE\x9D");            // ｾﾝ half-width
  EXPECT_EQ(RaceTypeLabel("11"), "サラ系\xEF\xBC\x92歳");           // ２ full-width
  EXPECT_EQ(ConditionShortLabel("100"), "\xEF\xBC\x91億円");        // １ full-width
  // npos means the label "芝 左内 -> 外" holds no U+3000 anywhere, so its separators are ASCII spaces.
  EXPECT_EQ(TrackLabel("13").find("\xE3\x80\x80"), std::string::npos);  // no full-width blank
}

}  // namespace
}  // namespace corvane
