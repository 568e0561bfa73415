// Odds records of made-up series for tests and benchmarks: every combination of a race's
// runners with odds that change from one announcement to the next, in the layouts the odds
// readers read.
#pragma once

#include <string>

namespace corvane {

struct SeriesRecordFields {
  int type = 1;               // O1 ... O6
  std::string key;            // race key yyyymmdd + course + race number
  int runners = 18;           // Tosu; horses 1 .. runners
  int slot = 1;               // the announcement's number: the odds depend on it
  std::string announced;      // mmddhhmm (intermediate odds)
  char kubun = '1';           // data kubun
  int cancelled = 0;          // a scratched horse: its cells hold dashes; 0 none
};

// The record with its CR LF (O6: one line).
std::string SeriesOddsRecord(const SeriesRecordFields& fields);
// The odds times ten the record gives a cell (never zero).
int SeriesOdds10(int cell, int slot);

}  // namespace corvane
