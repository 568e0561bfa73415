// Monday's fixed odds of the week's races (data kubun 5), as the stored-data service delivers
// them after the race day: the same odds as the race day's final record, with the vote totals
// as fixed on Monday. They replace the race day's confirmed odds in the store, so the
// confirmed file and the last record of a collected series differ.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/sample_odds.h"
#include "tools/sample_records.h"
#include "tools/sample_world.h"

namespace corvane {

// The race's book with Monday's vote totals: every pool a little larger (late corrections),
// every chance and odds as before. Uses no random numbers.
RaceBook MondayBook(const RaceBook& raceDay);

// The stored files of one meeting day's Monday odds: (file name, records) for O1 to O6 of
// `races`, made on `monday`; `bookOf` gives a race's race-day book.
std::vector<std::pair<std::string, std::vector<std::string>>> MondayOddsFiles(
    const SampleRecords& records, const std::string& date, const std::vector<const SampleRace*>& races,
    const std::function<const RaceBook&(const SampleRace&)>& bookOf, const std::string& monday);

}  // namespace corvane
