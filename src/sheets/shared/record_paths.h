// The record files a race sheet reads, named by the store's own naming rules. Every piece of
// a name comes from a record or from the race list, so each goes through the store's piece
// checks (digits or code letters of the expected length); a name whose pieces fail gives an
// empty path, which the sheet reads as a missing file. No record can make the sheet read a
// file outside the store.
#pragma once

#include <filesystem>
#include <string_view>

#include "acquire/store_paths.h"

namespace corvane {

class JvSei;

// A race key yyyymmdd + course + race number, cut into its pieces (empty when it is not 12
// characters long; the pieces themselves are checked when a path is built).
struct RaceKeyPieces {
  std::string_view date, course, race;
  bool Valid() const { return !date.empty(); }
};
RaceKeyPieces SplitRaceKey(std::string_view key);

// A race's file of record type `type`, named by the store (H1 as "HY", H6 as "HQ"): RA, TK,
// HR, H1 and H6 in the race data folder, the race-day types (WH, DM) in the real-time folder; the
// day folder + prefix + date + course + race + ".txt".
std::filesystem::path RaceFilePath(const StoreFolders& folders, std::string_view type,
                                   const RaceKeyPieces& key);
// A file of a race in the real-time folder whatever its type (the race-day RA of the results
// download, for instance).
std::filesystem::path RealtimeRaceFilePath(const StoreFolders& folders, std::string_view type,
                                           const RaceKeyPieces& key);
// SE of horse number `horse` (two digits) in a race, in the race data folder.
std::filesystem::path RunnerFilePath(const StoreFolders& folders, const RaceKeyPieces& key,
                                     std::string_view horse);
// JC of a runner, in the real-time folder: "JC" + its race key + its horse number.
std::filesystem::path JockeyChangePath(const StoreFolders& folders, const RaceKeyPieces& key,
                                       std::string_view horse);
// The course record file of a course, distance and track code.
std::filesystem::path CourseRecordPath(const StoreFolders& folders, std::string_view course,
                                       std::string_view distance, std::string_view trackCode);
// A horse's folder under the master folder, and its UM file there.
std::filesystem::path HorseFolderPath(const StoreFolders& folders, std::string_view kettoNo);
std::filesystem::path HorseMasterPath(const StoreFolders& folders, std::string_view kettoNo);
// A file the companion program keeps in a horse's folder: `type` ("HS" market sale, "HY" name
// origin) + pedigree number + ".txt".
std::filesystem::path HorseCompanionPath(const StoreFolders& folders, std::string_view type,
                                         std::string_view kettoNo);
// The RA file of the race a past run was run in (the run's date, course and race number).
std::filesystem::path PastRacePath(const StoreFolders& folders, const JvSei& run);

}  // namespace corvane
