/*
 * Builds Monday's odds files for one meeting day. Each race's race-day book becomes a Monday book
 * with slightly larger pools, and each book is computed once. From those books, one O1 to O6 file
 * per type is written, holding one kubun '5' record per race in the order of `races`.
 */
#include "tools/sample_monday_odds.h"

namespace corvane {

RaceBook MondayBook(const RaceBook& raceDay) {
  RaceBook book = raceDay;
  // Example: a pool of 400000 becomes 400000 + 800 + 100 = 400900. Chances, ranks and refunds are
  // untouched, so odds and popularity stay those of the race day.
  for (long long& pool : book.pool) pool += pool / 500 + 100;
  return book;
}

std::vector<std::pair<std::string, std::vector<std::string>>> MondayOddsFiles(
    const SampleRecords& records, const std::string& date, const std::vector<const SampleRace*>& races,
    const std::function<const RaceBook&(const SampleRace&)>& bookOf, const std::string& monday) {
  std::vector<RaceBook> books;
  for (const SampleRace* r : races) books.push_back(MondayBook(bookOf(*r)));
  std::vector<std::pair<std::string, std::vector<std::string>>> files;
  for (int type = 1; type <= 6; ++type) {
    std::vector<std::string> day;
    for (std::size_t i = 0; i < races.size(); ++i) day.push_back(records.Odds(type, *races[i], books[i], '5', "", monday));
    files.emplace_back("O" + std::to_string(type) + date + "_5", std::move(day));
  }
  return files;
}

}  // namespace corvane
