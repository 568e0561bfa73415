// Class texts of a race. Since 2019 the classes are named by wins (１勝, ２勝, ３勝) where they
// used to be named by prize money (500万, 1000万, 1600万); the sheets show one or both.
#include "records/code_table.h"
#include "records/jv_den.h"

namespace corvane {
namespace {

// The condition code read as a number; blanks read 0, reading stops at the first non-digit.
int ConditionValue(std::string_view condition) {
  std::size_t i = 0;
  while (i < condition.size() && condition[i] == ' ') ++i;
  int v = 0;
  for (; i < condition.size() && condition[i] >= '0' && condition[i] <= '9'; ++i)
    v = v * 10 + (condition[i] - '0');
  return v;
}

// A grade that names the race on its own: any grade but none and "特別".
bool GradeNamesRace(std::string_view grade) { return !grade.empty() && grade != "特別"; }

constexpr CodeLabel kReiwaNames[] = {
    {"005", "１勝"},   {"010", "２勝"},   {"016", "３勝"},   {"100", "１億"},
    {"701", "新馬"},   {"702", "未出走"}, {"703", "未勝利"}, {"999", "ＯＰ"},
};

constexpr CodeLabel kFormerPrizeClasses[] = {
    {"005", "500万"},
    {"010", "1000万"},
    {"016", "1600万"},
};

// Conditions that are not a prize amount, by their number; the open class in half-width.
constexpr CodeLabel kNamedConditions[] = {
    {"100", "１億"}, {"701", "新馬"}, {"702", "未出走"}, {"703", "未勝利"}, {"999", "OP"},
};

std::string Hundreds(int v) { return std::to_string(v * 100); }

}  // namespace

std::string RaceClassReiwa(std::string_view grade, std::string_view condition) {
  if (GradeNamesRace(grade)) return std::string(grade);
  std::string name = LookUp(kReiwaNames, condition);
  if (!name.empty()) return name;
  const int v = ConditionValue(condition);
  return v >= 1 && v <= 99 ? Hundreds(v) : std::string();
}

std::string RaceClass(std::string_view grade, std::string_view condition) {
  if (GradeNamesRace(grade)) return std::string(grade);
  const int v = ConditionValue(condition);
  if (v >= 1 && v <= 99) return RaceClassReiwa(grade, condition) + Hundreds(v);
  return LookUp(kNamedConditions, std::to_string(v));
}

std::string RaceJokenReiwa(std::string_view condition) {
  return LookUp(kFormerPrizeClasses, condition);
}

}  // namespace corvane
