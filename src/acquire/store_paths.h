// Where each record lives in the local store: the file prefix of a record type and the path
// of its file under one of the four data folders. Every piece of a path that comes from the
// record (dates, course codes, numbers, staff codes) is checked first: plain digits or
// capital letters of the expected length. A record that fails gets no path at all, so no
// record can name a file outside the store.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace corvane {

// File prefix of a record type (bytes 1-2 of the record): "H1" is "HY", "O3" is "WO", ...;
// a type the table does not list is its own prefix.
std::string RecordFilePrefix(std::string_view type);

// The four roots of the store, as paths, and where staff records go.
struct StoreFolders {
  std::filesystem::path den;  // race data: one folder per meeting day
  std::filesystem::path uma;  // master data: horses, course records (and staff when not apart)
  std::filesystem::path stf;  // staff data
  std::filesystem::path odz;  // real-time data
  bool staffApart = false;    // StaffDir: staff records in `stf`, else in `uma`

  static StoreFolders From(const Settings& settings);
  // The four folders, for what concerns the whole store (its sync).
  std::vector<std::filesystem::path> All() const { return {den, uma, stf, odz}; }
};

// The outcome of building a path.
struct StorePath {
  enum class Status { Built, NotStored, BadPiece };
  Status status = Status::NotStored;
  std::filesystem::path file;
  // For BadPiece: the piece that failed ("開催日", "馬番", ...).
  std::string badPiece;

  bool Built() const { return status == Status::Built; }
};

// 1-based byte `pos`, `len` bytes of a record; empty when the record is shorter.
std::string_view RecordBytes(std::string_view record, std::size_t pos, std::size_t len);

// The file a stored-data record (JVOpen) is kept in. NotStored for types the store skips.
StorePath StoredRecordPath(std::string_view record, const StoreFolders& folders);
// The per-horse copy of an SE record under the master folder.
StorePath HorseEntryCopyPath(std::string_view record, const StoreFolders& folders);
// A KS, CH, BR or BN record in the staff type folder under `root`; NotStored for other types.
StorePath StaffRecordPath(std::string_view record, const std::filesystem::path& root);
// A single-record file of the real-time store.
StorePath RealtimeRecordPath(std::string_view record, const StoreFolders& folders);

// The series files of the real-time store, all in the day folder of the record.
enum class SeriesKind { Weather, Odds, OddsSeries };  // "WE...txt", ".odz", ".jra"
struct SeriesPath {
  StorePath path;
  std::string key;  // the series key: file name without extension
};
SeriesPath RealtimeSeriesPath(std::string_view record, SeriesKind kind,
                              const StoreFolders& folders);

// The staff code length a BR, BN, KS or CH record is named by (0 for other types). BR records
// of the current layout (543 bytes without CR LF) carry an eight-digit breeder code.
std::size_t StaffCodeLength(std::string_view record);

// True for a file name that a staff type folder of `prefix` holds: prefix, a staff code of a
// length that type uses, ".txt".
bool IsStaffFileName(std::string_view prefix, std::string_view fileName);

}  // namespace corvane
