// The record files of the store, found by walking its four folders: each file's type (from
// its name's prefix), whether it is an announcement series, and what the incremental run
// compares (size, modification time). Walked one file at a time: the store is never held.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "acquire/store_paths.h"

namespace corvane {

// The folders in the order their files win over a copy of the same name in another one: the
// race data (confirmed by stored downloads) first, the real-time copies last.
enum class StoreRoot { Den = 0, Uma = 1, Stf = 2, Odz = 3 };

struct StoreFile {
  std::filesystem::path path;
  std::string pathText;  // UTF-8, as store_files keeps it
  std::string name;      // the file name alone: copies in two folders share it
  std::string type;      // record type ("H1" for an "HY" file of a day folder)
  bool series = false;   // ".odz" or ".jra": one record per announcement
  StoreRoot root = StoreRoot::Den;
  std::int64_t size = 0;
  std::int64_t mtime = 0;
};

struct StoreRootFolder {
  StoreRoot root;
  std::filesystem::path folder;
};

// The store's folders in winning order; a folder named twice (DirStf the same as DirUma)
// is walked once.
std::vector<StoreRootFolder> StoreRootsOf(const StoreFolders& folders);

// The record type a file name stands for in a folder of `root`; empty for files that are no
// record files of the store (temporary files, other names, the per-horse copies of SE
// records, which repeat the race-day files).
std::string RecordTypeOfFileName(const std::string& fileName, StoreRoot root);

// Calls `visit` for every record file under `folder`; unreadable sub-folders are skipped.
void WalkStoreFolder(const StoreRootFolder& folder,
                     const std::function<void(const StoreFile&)>& visit);

// Size and modification time of a file now; false when it is gone.
bool StatStoreFile(StoreFile& file);

}  // namespace corvane
