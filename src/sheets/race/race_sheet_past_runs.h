// A runner's earlier races on the race sheet: finding them among the per-horse SE copies of
// the horse folder, and writing the five newest with their intervals, their races' details
// and the six further columns of each.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/jv_den.h"
#include "records/jv_sei.h"
#include "sheets/race/race_sheet_layout.h"

namespace corvane {

struct StoreFolders;

// The per-horse SE copies in `folder` ("SE" + pedigree number + anything + ".txt"), as full
// paths sorted descending by the one sort: the names continue with the race date, so the
// newest race comes first. Empty when the folder is missing.
std::vector<std::string> HorseRunFiles(const std::filesystem::path& folder, std::string_view kettoNo);

// Up to `limit` earlier runs (0: all of them), newest first: files that hold a final result
// of this horse (same pedigree number) from a race dated before `raceDate` (yyyymmdd). A file
// dated on or after the race (an old sheet written again) is passed over.
std::vector<JvSei> SelectPastRuns(const std::vector<std::string>& files, std::string_view raceDate,
                                  std::string_view kettoNo, int limit = kPastRuns);

// The five newest accepted earlier runs of the horse with pedigree number `kettoNo`
// (SelectPastRuns over its horse folder), newest first; none for a horse without a pedigree
// number or whose folder cannot be named (a number that is not ten digits).
std::vector<JvSei> PastRunsOf(const StoreFolders& folders, std::string_view kettoNo, std::string_view raceDate);

// The current race of a row: its date as yyyymmdd (runs on or after it are passed over) and
// as yyyy/mm/dd (the interval of the newest run is counted to it).
struct RaceDates {
  std::string_view date;
  std::string_view jvDate;
};

// What a past-run block shows of the run's race (columns 2 to 6); nothing when its RA file is
// missing or holds another race.
struct PastRaceCells {
  bool found = false;
  bool innerOuter = false;  // a course with inner and outer tracks
  std::string trackUchiSoto, going, raceClass, distance, runners;
};

// The past runs of one export: each earlier race's RA file is read once, since the runners of
// a meeting day have often met in the same races before.
class PastRunReader {
 public:
  explicit PastRunReader(const StoreFolders& folders) : folders_(folders) {}

  const StoreFolders& Folders() const { return folders_; }
  const PastRaceCells& RaceOf(const JvSei& run);

 private:
  const StoreFolders& folders_;
  JvDen reader_;
  std::unordered_map<std::string, PastRaceCells> races_;  // by date, course and race number
};

// The past runs of the horse `kettoNo` into its row: the interval to the last run in column
// G, the intervals and dates of the runs, the twenty- and six-column blocks and the past
// races' details.
void WritePastRuns(Worksheet& sheet, PastRunReader& reader, int row, std::string_view kettoNo,
                   const RaceDates& race, const PastRunOptions& options);

// The horse master record of the horse `kettoNo` into its row: finishing counts, running
// styles, prize money (jump prize money for a jump race), birth date, lucky number, pedigree,
// owner, breeder and birthplace. Nothing when the UM file is missing or names another horse.
void WriteHorseRecord(Worksheet& sheet, const StoreFolders& folders, int row, std::string_view kettoNo,
                      bool jumpRace);

}  // namespace corvane
