/*
 * Holds the code tables as fixed arrays of CodeLabel pairs and serves each through a one-line
 * function over LookUp, which compares whole codes, so an unlisted code gives empty text. Two
 * functions do more than a lookup: RaceSymbolLabel joins three lookups, one per character, and
 * ConditionShortLabel turns numeric condition codes into prize labels and sends the rest to a
 * table. NamedCodeTables lists every array here under a short name, for tools that print the
 * tables whole.
 */
#include "records/code_tables.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "records/code_table.h"
#include "records/text_routines.h"

namespace corvane {
namespace {

// Codes are two characters: digits for the domestic courses, and a letter plus a digit abroad.
// Both characters must match, so a one-character code finds nothing.
constexpr CodeLabel kCourses[] = {
    {"00", ""},       {"01", "札幌"},   {"02", "函館"},   {"03", "福島"},   {"04", "新潟"},
    {"05", "東京"},   {"06", "中山"},   {"07", "中京"},   {"08", "京都"},   {"09", "阪神"},
    {"10", "小倉"},   {"30", "門別"},   {"31", "北見"},   {"32", "岩見沢"}, {"33", "帯広"},
    {"34", "旭川"},   {"35", "盛岡"},   {"36", "水沢"},   {"37", "上山"},   {"38", "三条"},
    {"39", "足利"},   {"40", "宇都宮"}, {"41", "高崎"},   {"42", "浦和"},   {"43", "船橋"},
    {"44", "大井"},   {"45", "川崎"},   {"46", "金沢"},   {"47", "笠松"},   {"48", "名古屋"},
    {"49", "紀三寺"}, {"50", "園田"},   {"51", "姫路"},   {"52", "益田"},   {"53", "福山"},
    {"54", "高知"},   {"55", "佐賀"},   {"56", "荒尾"},   {"57", "中津"},   {"58", "※札幌"},
    {"59", "※函館"}, {"60", "※新潟"}, {"61", "※中京"},
    // Races abroad: country names cut to three characters.
    {"A0", "他外国"}, {"A2", "日本"},   {"A4", "アメリ"}, {"A6", "イギリ"}, {"A8", "フラン"},
    {"B0", "インド"}, {"B2", "アイル"}, {"B4", "ニュー"}, {"B6", "オース"}, {"B8", "カナダ"},
    {"C0", "イタリ"}, {"C2", "ドイツ"}, {"C4", ""},       {"C5", "オマー"}, {"C6", "イラク"},
    {"C7", "アラブ"}, {"C8", "シリア"}, {"D0", "スウェ"}, {"D2", "ハンガ"}, {"D4", "ポルト"},
    {"D6", "ロシア"}, {"D8", "ウルグ"}, {"E0", "ペルー"}, {"E2", "アルゼ"}, {"E4", "ブラジ"},
    {"E6", "ベルギ"}, {"E8", "トルコ"}, {"F0", "韓国"},   {"F1", "中国"},   {"F2", "チリ"},
    {"F4", ""},       {"F6", ""},       {"F8", "パナマ"}, {"G0", "香港"},   {"G2", "スペイ"},
    {"G4", ""},       {"G6", ""},       {"G8", ""},       {"H0", "西独"},   {"H2", "南アフ"},
    {"H4", "スイス"}, {"H6", "モナコ"}, {"H8", "フィリ"}, {"I0", "プエル"}, {"I2", "コロン"},
    {"I4", "チェス"}, {"I6", "チェコ"}, {"I8", "スロバ"}, {"J0", "エクア"}, {"J2", "ギリシ"},
    {"J4", "マレー"}, {"J6", "メキシ"}, {"J8", "モロッ"}, {"K0", "パキス"}, {"K2", "ポーラ"},
    {"K4", "パラグ"}, {"K6", "サウジ"}, {"K8", "キプロ"}, {"L0", "タイ"},   {"L2", "ウクラ"},
    {"L4", "ベネゼ"}, {"L6", "ユーゴ"}, {"L8", "デンマ"}, {"M0", "シンガ"}, {"M2", "マカオ"},
    {"M4", "墺太利"},
};

// Codes are one character, and the match is exact, so a code given as two characters, such as 01,
// finds no entry.
constexpr CodeLabel kWeekdays[] = {
    {"0", ""},   {"1", "土"}, {"2", "日"}, {"3", "祝"}, {"4", "月"},
    {"5", "火"}, {"6", "水"}, {"7", "木"}, {"8", "金"},
};

constexpr CodeLabel kGrades[] = {
    {"A", "G1"},   {"B", "G2"},   {"C", "G3"}, {"D", "重賞"},
    {"E", "特別"}, {"F", "J1"},   {"G", "J2"}, {"H", "J3"},
};

// Only the listed two-digit codes have a label; any other, such as 15, gives empty text.
constexpr CodeLabel kRaceTypes[] = {
    {"00", ""},
    {"11", "サラ系２歳"},
    {"12", "サラ系３歳"},
    {"13", "サラ系３歳上"},
    {"14", "サラ系４歳上"},
    {"18", "障害３歳上"},
    {"19", "障害４歳上"},
    {"21", "アラ系２歳"},
    {"22", "アラ系３歳"},
    {"23", "アラ系３歳上"},
    {"24", "アラ系４歳上"},
};

// The race symbol's three characters each contribute one part of the label.
constexpr CodeLabel kSymbolFirst[] = {
    {"A", "(混合)"},
    {"B", "(父)"},
    {"C", "(市)"},
    {"D", "(抽)"},
    {"E", "[抽]"},
    {"F", "(市)(抽)"},
    {"G", "(抽) 関西配付馬"},
    {"H", "(抽) 関東配付馬"},
    {"I", "[抽] 関西配付馬"},
    {"J", "[抽] 関東配付馬"},
    {"K", "(市)(抽) 関西配付馬"},
    {"L", "(市)(抽) 関東配付馬"},
    {"M", "九州産馬"},
    {"N", "(国際)"},
};
// Labels for the second character of a race symbol code, as RaceSymbolLabel uses them.
constexpr CodeLabel kSymbolSecond[] = {
    {"1", "牡"}, {"2", "牝"}, {"3", "牡・ｾﾝ"}, {"4", "牡・牝"},
};
constexpr CodeLabel kSymbolThird[] = {
    {"1", "(指定)"}, {"2", "見習騎手"}, {"3", "[指定]"}, {"4", "(特指)"},
};

constexpr CodeLabel kWeightTypes[] = {
    {"0", ""}, {"1", "ハンデ"}, {"2", "別定"}, {"3", "馬齢"}, {"4", "定量"},
};

// The same two-digit codes key kTrackSurfaces, kTrackTurns and kTrackInOut, which split this label
// into short parts.
constexpr CodeLabel kTracks[] = {
    {"10", "芝 直線"},          {"11", "芝 左"},
    {"12", "芝 左外"},          {"13", "芝 左内 -> 外"},
    {"14", "芝 左外 -> 内"},    {"15", "芝 左内２周"},
    {"16", "芝 左外２周"},      {"17", "芝 右"},
    {"18", "芝 右外回り"},      {"19", "芝 右内 -> 外"},
    {"20", "芝 右外 -> 内"},    {"21", "芝 右内２周"},
    {"22", "芝 右外２周"},      {"23", "ダート 左"},
    {"24", "ダート 右"},        {"25", "ダート 左内"},
    {"26", "ダート 右外"},      {"27", "サンド 左"},
    {"28", "サンド 右"},        {"29", "ダート 直線"},
    {"51", "障害 芝 襷"},       {"52", "障害 芝 -> ダート"},
    {"53", "障害 芝 左"},       {"54", "障害 芝"},
    {"55", "障害 芝 外回り"},   {"56", "障害 芝 外 -> 内"},
    {"57", "障害 芝 内 -> 外"}, {"58", "障害 芝 内２周"},
    {"59", "障害 芝 外２周"},
};

// Every code of kTracks has an entry here, so any track code with a full label also has a surface.
constexpr CodeLabel kTrackSurfaces[] = {
    {"10", "芝"}, {"11", "芝"}, {"12", "芝"}, {"13", "芝"}, {"14", "芝"}, {"15", "芝"},
    {"16", "芝"}, {"17", "芝"}, {"18", "芝"}, {"19", "芝"}, {"20", "芝"}, {"21", "芝"},
    {"22", "芝"}, {"23", "ダ"}, {"24", "ダ"}, {"25", "ダ"}, {"26", "ダ"}, {"27", "サ"},
    {"28", "サ"}, {"29", "ダ"}, {"51", "障"}, {"52", "障"}, {"53", "障"}, {"54", "障"},
    {"55", "障"}, {"56", "障"}, {"57", "障"}, {"58", "障"}, {"59", "障"},
};

// Codes missing here, such as 51, 52 and 54 to 59, give an empty turn.
constexpr CodeLabel kTrackTurns[] = {
    {"10", "直"}, {"11", "左"}, {"12", "左"}, {"13", "左"}, {"14", "左"}, {"15", "左"},
    {"16", "左"}, {"17", "右"}, {"18", "右"}, {"19", "右"}, {"20", "右"}, {"21", "右"},
    {"22", "右"}, {"23", "左"}, {"24", "右"}, {"25", "左"}, {"26", "右"}, {"27", "左"},
    {"28", "右"}, {"29", "直"}, {"53", "左"},
};

// Only codes that name an inner or outer course are listed. For example, 11 has a surface and a
// turn but no entry here, so TrackInOutShort gives empty text for it.
constexpr CodeLabel kTrackInOut[] = {
    {"12", "外"}, {"13", "内外"}, {"14", "外内"}, {"15", "内"}, {"16", "外"}, {"18", "外"},
    {"19", "内外"}, {"20", "外内"}, {"21", "内"}, {"22", "外"}, {"25", "内"}, {"26", "外"},
    {"55", "外"}, {"56", "外内"}, {"57", "内外"}, {"58", "内"}, {"59", "外"},
};

constexpr CodeLabel kGoings[] = {
    {"0", ""}, {"1", "良"}, {"2", "稍"}, {"3", "重"}, {"4", "不"},
};

constexpr CodeLabel kWeathers[] = {
    {"0", ""},     {"1", "晴"}, {"2", "曇"},     {"3", "雨"},
    {"4", "小雨"}, {"5", "雪"}, {"6", "小雪"},
};

constexpr CodeLabel kAbnormalities[] = {
    {"0", ""},     {"1", "取消"}, {"2", "発除"}, {"3", "競除"},
    {"4", "中止"}, {"5", "失格"}, {"6", "再騎"}, {"7", "降着"},
};

// Margin codes are three characters; blanks are part of the code.
constexpr CodeLabel kMargins[] = {
    {" 12", "1/2馬身"},   {" 34", "3/4馬身"},   {"1  ", "1馬身"},     {"112", "1 1/2馬身"},
    {"114", "1 1/4馬身"}, {"134", "1 3/4馬身"}, {"2  ", "2馬身"},     {"212", "2 1/2馬身"},
    {"3  ", "3馬身"},     {"312", "3 1/2馬身"}, {"4  ", "4馬身"},     {"5  ", "5馬身"},
    {"6  ", "6馬身"},     {"7  ", "7馬身"},     {"8  ", "8馬身"},     {"9  ", "9馬身"},
    {"A  ", "アタマ"},    {"D  ", "同着"},      {"H  ", "ハナ"},      {"K  ", "クビ"},
    {"T  ", "大差"},      {"Z  ", "10馬身"},
};

// There is no entry for 0, so a zero code gives empty text like any other unlisted code.
constexpr CodeLabel kSexes[] = {
    {"1", "牡"}, {"2", "牝"}, {"3", "ｾﾝ"},
};

constexpr CodeLabel kCoatColours[] = {
    {"01", "栗毛"}, {"02", "栃栗"}, {"03", "鹿毛"}, {"04", "黒鹿"}, {"05", "青鹿"}, {"06", "青毛"},
    {"07", "芦毛"}, {"08", "栗粕"}, {"09", "鹿粕"}, {"10", "青粕"}, {"11", "白毛"},
};

// The numbered codes have gaps (13, 14, 28 to 30 and 32 to 39), and the missing ones give empty
// text.
constexpr CodeLabel kHorseSymbols[] = {
    {"00", ""},           {"01", "(抽)"},         {"02", "[抽]"},       {"03", "(父)"},
    {"04", "(市)"},       {"05", "(地)"},         {"06", "(外)"},       {"07", "(父)(抽)"},
    {"08", "(父)(市)"},   {"09", "(父)(地)"},     {"10", "(市)(地)"},   {"11", "(外)(地)"},
    {"12", "(父)(市)(地)"}, {"15", "(招)"},       {"16", "(招)(外)"},   {"17", "(招)(父)"},
    {"18", "(招)(市)"},   {"19", "(招)(父)(市)"}, {"20", "(父)(外)"},   {"21", "[地]"},
    {"22", "(外)[地]"},   {"23", "(父)[地]"},     {"24", "(市)[地]"},   {"25", "(父)(市)[地]"},
    {"26", "[外]"},       {"27", "(父)[外]"},     {"31", "(持)"},       {"40", "(父)(外)(地)"},
    {"41", "(父)(外)[地]"},
};

constexpr CodeLabel kAffiliations[] = {
    {"0", ""}, {"1", "東"}, {"2", "西"}, {"3", "招"}, {"4", "外"},
};

constexpr CodeLabel kApprentices[] = {
    {"0", ""}, {"1", "☆"}, {"2", "△"}, {"3", "▲"},
};

// Condition codes that are not a prize ceiling in units of a million yen.
constexpr CodeLabel kConditionWords[] = {
    {"100", "１億円"}, {"701", "新馬"}, {"702", "未出走"}, {"703", "未勝利"}, {"999", "ｵｰﾌﾟﾝ"},
};

}  // namespace

// Each array becomes the span that LookUp takes. The arrays are static, so those spans stay valid.
std::string CourseName(std::string_view code) { return LookUp(kCourses, code); }
std::string WeekdayLabel(std::string_view code) { return LookUp(kWeekdays, code); }
std::string GradeLabel(std::string_view code) { return LookUp(kGrades, code); }
std::string RaceTypeLabel(std::string_view code) { return LookUp(kRaceTypes, code); }

std::string RaceSymbolLabel(std::string_view code) {
  // Each character is looked up on its own; a short code simply contributes fewer parts.
  std::string label;
  // Characters are looked up one at a time: A12 gives the A entry of the first table, then the 1
  // of the second and the 2 of the third. A character missing from its table adds nothing, and the
  // others are still added.
  if (code.size() > 0) label += LookUp(kSymbolFirst, code.substr(0, 1));
  if (code.size() > 1) label += LookUp(kSymbolSecond, code.substr(1, 1));
  if (code.size() > 2) label += LookUp(kSymbolThird, code.substr(2, 1));
  return label;
}

std::string WeightTypeLabel(std::string_view code) { return LookUp(kWeightTypes, code); }
std::string TrackLabel(std::string_view code) { return LookUp(kTracks, code); }
std::string TrackSurfaceShort(std::string_view code) { return LookUp(kTrackSurfaces, code); }
std::string TrackTurnShort(std::string_view code) { return LookUp(kTrackTurns, code); }
std::string TrackInOutShort(std::string_view code) { return LookUp(kTrackInOut, code); }
std::string GoingLabel(std::string_view code) { return LookUp(kGoings, code); }
std::string WeatherLabel(std::string_view code) { return LookUp(kWeathers, code); }
std::string AbnormalityLabel(std::string_view code) { return LookUp(kAbnormalities, code); }
std::string MarginLabel(std::string_view code) { return LookUp(kMargins, code); }
std::string SexLabel(std::string_view code) { return LookUp(kSexes, code); }
std::string CoatColourLabel(std::string_view code) { return LookUp(kCoatColours, code); }
std::string HorseSymbolLabel(std::string_view code) { return LookUp(kHorseSymbols, code); }
std::string AffiliationLabel(std::string_view code) { return LookUp(kAffiliations, code); }
std::string ApprenticeMark(std::string_view code) { return LookUp(kApprentices, code); }

std::string ConditionShortLabel(std::string_view code) {
  // The text from LeadingNumber is read as a double, and text that strtod cannot read becomes 0.
  const double v = std::strtod(LeadingNumber(code).c_str(), nullptr);
  // Values from 1 to 99 count in hundreds of the unit, so 5 gives 500万 and 16 gives 1600万. A
  // fraction such as 2.5 is rounded to 250.
  if (v >= 1 && v <= 99) return std::to_string(std::lround(v * 100)) + "万";
  // Fractions outside 1 to 99, negative values and values above 999 get no label.
  if (v != std::floor(v) || v < 0 || v > 999) return {};
  // The whole number is written back as text without leading zeros, so a code read as 701 matches
  // the 701 entry. A value of 0, or an unlisted value such as 150, gives empty text.
  return LookUp(kConditionWords, std::to_string(static_cast<int>(v)));
}

std::span<const NamedCodeTable> NamedCodeTables() {
  // There are twenty-two entries, one for each array in this file. The spans point at those static
  // arrays and stay valid for the life of the program. The condition entry lists only the word
  // codes, not the numeric labels that ConditionShortLabel works out.
  static constexpr NamedCodeTable kTables[] = {
      {"course", kCourses},           {"weekday", kWeekdays},
      {"grade", kGrades},             {"race_type", kRaceTypes},
      {"race_symbol_1", kSymbolFirst}, {"race_symbol_2", kSymbolSecond},
      {"race_symbol_3", kSymbolThird}, {"weight_type", kWeightTypes},
      {"track", kTracks},             {"track_surface", kTrackSurfaces},
      {"track_turn", kTrackTurns},    {"track_inout", kTrackInOut},
      {"going", kGoings},             {"weather", kWeathers},
      {"abnormality", kAbnormalities}, {"margin", kMargins},
      {"sex", kSexes},                {"coat_colour", kCoatColours},
      {"horse_symbol", kHorseSymbols}, {"affiliation", kAffiliations},
      {"apprentice", kApprentices},   {"condition", kConditionWords},
  };
  return kTables;
}

}  // namespace corvane
