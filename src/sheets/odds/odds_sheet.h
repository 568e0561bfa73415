// The exports "確定オッズ" and "速報オッズ": for every ticked race of the race list an odds
// sheet (win and place odds with their three rankings, the bracket-quinella matrix and the
// matrices of the bet types ticked in the options) in the meeting's workbook date + course +
// ".xlsx", worksheet n for race n.
#pragma once

#include <string>
#include <string_view>

#include "core/export_request.h"
#include "core/settings.h"

namespace corvane {

// `form` 0 is the table form, the only one written. `timed` 0 writes the final odds (the
// confirmed file first); 1 writes the odds announced at the time the options choose.
ExportResult WriteOddsSheets(const ExportRequest& request, int form, int timed);

// The announcement time a timed run asks for (yyyymmddhhmm), from the options, the race's
// date (yyyymmdd) and its start time (hhmm): empty for the latest odds, and empty too for
// the start-time modes when the start time is unknown.
std::string ChosenOddsTime(const Settings& settings, std::string_view date, std::string_view startTime);

}  // namespace corvane
