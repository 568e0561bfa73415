/*
 * Builds a WeekRace from an RA record by cutting out its date, course and race-number fields.
 */
#include "acquire/week_race_list.h"

#include "acquire/record_label.h"

namespace corvane {

WeekRace WeekRaceFromRecord(std::string_view record) {
  return {RecordText(record, 12, 8), RecordText(record, 20, 2), RecordText(record, 26, 2)};
}

}  // namespace corvane
