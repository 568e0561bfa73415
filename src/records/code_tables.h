// Code-to-label tables: each turns a code exactly as the record holds it (blanks included)
// into the label the lists and sheets show. Unlisted codes give the empty text unless a
// table says otherwise.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "records/code_table.h"

namespace corvane {

std::string CourseName(std::string_view code);
std::string WeekdayLabel(std::string_view code);
std::string GradeLabel(std::string_view code);
std::string RaceTypeLabel(std::string_view code);
std::string RaceSymbolLabel(std::string_view code);
std::string WeightTypeLabel(std::string_view code);
std::string TrackLabel(std::string_view code);
std::string TrackSurfaceShort(std::string_view code);
std::string TrackTurnShort(std::string_view code);
std::string TrackInOutShort(std::string_view code);
std::string GoingLabel(std::string_view code);
std::string WeatherLabel(std::string_view code);
std::string AbnormalityLabel(std::string_view code);
std::string MarginLabel(std::string_view code);
std::string SexLabel(std::string_view code);
std::string CoatColourLabel(std::string_view code);
std::string HorseSymbolLabel(std::string_view code);
std::string AffiliationLabel(std::string_view code);
std::string ApprenticeMark(std::string_view code);
std::string ConditionShortLabel(std::string_view code);

// Every plain code table by a short English name ("course", "track", ...), for tools that
// list them whole (the SQL view's code_* tables).
struct NamedCodeTable {
  std::string_view name;
  std::span<const CodeLabel> rows;
};
std::span<const NamedCodeTable> NamedCodeTables();

}  // namespace corvane
