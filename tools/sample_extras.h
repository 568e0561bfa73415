// The sample's further records for the per-horse and special-registration sheets, made on
// top of the week's world without touching its records or its random numbers: longer careers
// for some horses (older races, one run from bracket 0), an entry-stage meeting day next
// Saturday with jockey changes, special registrations for a jump race (a horse without a
// pedigree number, no course division) and for a race with a long registration list, and
// market prices the companion program keeps in other forms.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/sample_records.h"
#include "tools/sample_world.h"

namespace corvane {

// Writes a file of records (the archive builder's writer).
using SampleFileWriter =
    std::function<void(const std::filesystem::path& file, const std::vector<std::string>& records)>;

// The stored files of the extras under `archive` (horse-data dataspec TCVN and the special
// registrations), and with `companion` the market records in its horse folders.
void WriteSampleExtras(const SampleWorld& world, const SampleRecords& records,
                       const std::filesystem::path& archive, const std::filesystem::path* companion,
                       const SampleFileWriter& write);

// The jockey changes of next Saturday's entries, announced with the news of `date` (this
// Saturday's news: the only news the week's downloads ask for); none for other dates.
std::vector<std::string> SampleExtraNews(const SampleWorld& world, const SampleRecords& records,
                                         const std::string& date);

// Where the extras are, for tests: next Saturday's entry day at its course, the jump race and
// the long registration list (race keys), and the horse with the longest career.
struct SampleExtraPlaces {
  std::string entryDate, entryCourse;
  std::string jumpKey, longListKey;
  int veteran = -1;      // horse index with 30 and more earlier runs
  int sevenRuns = -1;    // horse index with seven earlier runs
  int bracketZero = -1;  // horse index with a run from bracket 0
};
SampleExtraPlaces SampleExtrasOf(const SampleWorld& world);

}  // namespace corvane
