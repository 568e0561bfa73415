// One run of the SQL view: the store's record files into an SQLite database, incrementally.
// Files new or changed since the last run (by size and modification time) are loaded, their
// old rows replaced; rows of files gone from the store are removed. The run is one
// transaction: stopped at any point, it leaves the database as the last run left it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "acquire/store_paths.h"

namespace corvane {

struct DatabaseProgress {
  // A line for the user (a folder skipped, a damaged file, the summary).
  std::function<void(const std::string& line)> message;
  // Files loaded so far of those to load.
  std::function<void(std::int64_t done, std::int64_t total)> files;
};

struct DatabaseUpdateResult {
  bool written = false;      // the transaction was committed
  std::string error;         // why not, for the user
  std::int64_t listed = 0;   // record files found in the store
  std::int64_t loaded = 0;   // files loaded this run
  std::int64_t unchanged = 0;
  std::int64_t removed = 0;  // files gone since the last run
  std::int64_t damaged = 0;  // files skipped as damaged
  std::int64_t records = 0;  // records written this run

  // 0, or 1 when the database could not be written or nothing that was to be loaded was.
  int ExitCode() const;
};

// The database file by default: corvane.sqlite beside the settings file.
std::filesystem::path DefaultDatabasePath(const std::filesystem::path& settingsFile);

DatabaseUpdateResult UpdateDatabase(const StoreFolders& folders,
                                    const std::filesystem::path& database,
                                    const DatabaseProgress& progress);

}  // namespace corvane
