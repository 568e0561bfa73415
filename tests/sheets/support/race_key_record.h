// The head every race-keyed record starts with, for the records the sheet tests and
// benchmarks build: data kubun, creation date (the race's date) and the race key at their
// places, meeting 03, day 08.
#pragma once

#include <string>
#include <string_view>

#include "tools/record_builder.h"

namespace corvane::testing {

inline RecordBuilder RaceRecord(std::string_view type, const std::string& key, char kubun) {
  RecordBuilder b(type);
  b.Set("DataKubun", std::string(1, kubun)).Set("MakeDate", key.substr(0, 8));
  b.Set("Year", key.substr(0, 4)).Set("Month", key.substr(4, 2)).Set("Day", key.substr(6, 2));
  b.Set("BabaNo", key.substr(8, 2)).Set("Kaiji", "03").Set("Nichi", "08").Set("Race", key.substr(10, 2));
  return b;
}

}  // namespace corvane::testing
