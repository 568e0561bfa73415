#include "records/code_tables.h"

#include "records/code_table.h"

namespace corvane {
namespace {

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
};

}  // namespace

// The remaining tables are filled in below; until then they give the empty text.
std::string CourseName(std::string_view code) { return LookUp(kCourses, code); }
std::string WeekdayLabel(std::string_view) { return {}; }
std::string GradeLabel(std::string_view) { return {}; }
std::string RaceTypeLabel(std::string_view) { return {}; }
std::string RaceSymbolLabel(std::string_view) { return {}; }
std::string WeightTypeLabel(std::string_view) { return {}; }
std::string TrackLabel(std::string_view) { return {}; }
std::string TrackSurfaceShort(std::string_view) { return {}; }
std::string TrackTurnShort(std::string_view) { return {}; }
std::string TrackInOutShort(std::string_view) { return {}; }
std::string GoingLabel(std::string_view) { return {}; }
std::string WeatherLabel(std::string_view) { return {}; }
std::string AbnormalityLabel(std::string_view) { return {}; }
std::string MarginLabel(std::string_view) { return {}; }
std::string SexLabel(std::string_view) { return {}; }
std::string CoatColourLabel(std::string_view) { return {}; }
std::string HorseSymbolLabel(std::string_view) { return {}; }
std::string AffiliationLabel(std::string_view) { return {}; }
std::string ApprenticeMark(std::string_view) { return {}; }
std::string ConditionShortLabel(std::string_view) { return {}; }

}  // namespace corvane
