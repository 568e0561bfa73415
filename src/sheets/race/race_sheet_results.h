// The day's results list, worksheet "成績": one row per race with a final result, holding the
// race's details, the first five runners and the lap times.
#pragma once

#include <optional>
#include <vector>

#include "records/jv_den.h"
#include "records/jv_sei.h"
#include "sheets/model/worksheet.h"

namespace corvane {

// The results a race keeps for its list row, by horse number (index 0 unused): the SE record
// of every runner with a final result; empty for a scratched runner or a missing file.
using KeptResults = std::vector<std::optional<JvSei>>;

// Horse numbers 1 to `runners` in list order: runners with a finishing position ascending by
// that position (two-digit text, the one sort), then every horse number without a position
// (no kept result, or a blank position) in horse-number order.
std::vector<int> ResultsOrder(const KeptResults& kept, int runners);

// The race's details as the results list shows them (date, course, race, meeting, day, start,
// class names, track, distance, weights, going, weather, runners, first and last furlong
// times): kRaceDetailColumns cells of `row` from `firstColumn`. The payout sheet shows the
// same block.
inline constexpr int kRaceDetailColumns = 22;
void WriteRaceDetails(Worksheet& sheet, int row, int firstColumn, const JvDen& race);

// Row race + 1 of the results list: cleared over A:DL, then the race, its winner, the first
// five runners and the lap times.
void WriteResultsRow(Worksheet& results, const JvDen& race, const KeptResults& kept, int runners);

}  // namespace corvane
