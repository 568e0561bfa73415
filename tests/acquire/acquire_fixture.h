// Test helpers of the acquisition tests: records placed byte by byte, and a sandbox folder
// holding the four store folders with a way to list everything written under it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "acquire/record_file_io.h"
#include "acquire/store_lock.h"
#include "jvlink/record_lengths.h"
#include "core/settings.h"
#include "tests/support/file_bytes.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane::testing {

namespace fs = std::filesystem;

// A record of `type` at its current length unless given one, pieces placed by 1-based byte
// position; the store keeps it without its CR LF, JV-Link delivers it with one.
class Rec {
 public:
  explicit Rec(std::string_view type, std::size_t length = 0) : record_(type, LengthOf(type, length)) {}
  Rec& At(std::size_t pos, std::string_view text) {
    record_.Put(pos, text);
    return *this;
  }
  Rec& Kubun(std::string_view k) { return At(3, k); }
  Rec& Made(std::string_view date) { return At(4, date); }
  // Date, course and race number of the race key (meeting 01, day 01).
  Rec& Race(std::string_view date, std::string_view course, std::string_view race) {
    record_.RaceKey(date, course, "01", "01", race);
    return *this;
  }
  std::string Line() const { return record_.Line(); }
  std::string Bytes() const { return record_.Bytes(); }
  operator std::string() const { return Line(); }
  operator std::string_view() const {
    return std::string_view(record_.Bytes()).substr(0, record_.Bytes().size() - 2);
  }

 private:
  static std::size_t LengthOf(std::string_view type, std::size_t length) {
    if (length == 0) length = CurrentRecordLength(type);
    return length == 0 ? 100 : length;
  }

  RecordBytes record_;
};

// A race-keyed record: type, kubun, creation date, race.
inline Rec RaceRec(std::string_view type, std::string_view kubun, std::string_view made,
                   std::string_view date = "20240526", std::string_view course = "05",
                   std::string_view race = "11") {
  Rec r(type);
  r.Kubun(kubun).Made(made).Race(date, course, race);
  return r;
}

// An SE record with its horse number and pedigree number.
inline Rec SeRec(std::string_view kubun, std::string_view made, std::string_view horse = "07",
                 std::string_view pedigree = "2021105678", std::string_view date = "20240526") {
  Rec r = RaceRec("SE", kubun, made, date);
  r.At(29, horse).At(31, pedigree);
  return r;
}

// An intermediate (kubun "1") or other odds record with sales held.
inline Rec OddsRec(std::string_view type, std::string_view kubun, std::string_view time,
                   std::string_view race = "11", std::string_view made = "20240526") {
  Rec r = RaceRec(type, kubun, made, "20240526", "05", race);
  r.At(28, time).At(40, "7");
  return r;
}

// Lines of a file, CR LF removed.
inline std::vector<std::string> FileLines(const fs::path& file) {
  std::vector<std::string> lines;
  const std::string text = ReadBytes(file);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A fresh folder per test, the store's four folders inside it under "store".
// A failing disk for the store's writes to `target` (every target when empty) at `step`,
// for as long as it lives.
class FileFaultScope {
 public:
  FileFaultScope(fs::path target, FileStep step, std::errc error) {
    SetFileFaultForTesting([target, step, error](const fs::path& file, FileStep at) {
      return at == step && (target.empty() || file == target) ? std::make_error_code(error) : std::error_code();
    });
  }
  FileFaultScope(const FileFaultScope&) = delete;
  FileFaultScope& operator=(const FileFaultScope&) = delete;
  ~FileFaultScope() { SetFileFaultForTesting(nullptr); }
};

class Sandbox {
 public:
  Sandbox() {
    fs::create_directories(folder_.path() / "store");
    settings.DirDen = Folder("store/RACE");
    settings.DirUma = Folder("store/MASTER");
    settings.DirStf = Folder("store/STAFF");
    settings.DirOdz = Folder("store/ODDS");
    settings.DirXls = Folder("store/XLS");
  }
  const fs::path& Root() const { return folder_.path(); }
  fs::path Den() const { return FolderPath(settings.DirDen); }
  fs::path Uma() const { return FolderPath(settings.DirUma); }
  fs::path Stf() const { return FolderPath(settings.DirStf); }
  fs::path Odz() const { return FolderPath(settings.DirOdz); }
  // The real-time and stored day folders of 2024-05-26.
  fs::path DenDay() const { return Den() / "2024" / "20240526"; }
  fs::path OdzDay() const { return Odz() / "2024" / "20240526"; }

  // Every regular file under the sandbox, relative to it, with "/" separators.
  std::set<std::string> Files() const {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path()))
      if (entry.is_regular_file() && entry.path().filename() != kStoreLockName)
        files.insert(fs::relative(entry.path(), folder_.path()).generic_string());
    return files;
  }

  Settings settings;

 private:
  std::string Folder(const std::string& relative) const {
    return (folder_.path() / relative).string() + static_cast<char>(fs::path::preferred_separator);
  }

  TempFolder folder_;
};

}  // namespace corvane::testing
