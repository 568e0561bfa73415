// This week's races, as the "RACE" download learns them from its RA records; the real-time
// downloads walk the list by date and by race.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct WeekRace {
  std::string date;    // yyyymmdd
  std::string course;  // course code
  std::string race;    // race number, two digits

  // Date, course and race number: the key of JVRTOpen and of the race's file names.
  std::string RaceKey() const { return date + course + race; }
};

// In the order the RA records were read; a race repeated in several files appears as often.
using WeekRaceList = std::vector<WeekRace>;

// The race an RA record describes (bytes 12-19, 20-21, 26-27).
WeekRace WeekRaceFromRecord(std::string_view record);

}  // namespace corvane
