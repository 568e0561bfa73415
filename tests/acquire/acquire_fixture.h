// Test helpers of the acquisition tests: records placed byte by byte, and a sandbox folder
// holding the four store folders with a way to list everything written under it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "jvlink/record_lengths.h"
#include "shell/settings.h"

namespace corvane::testing {

namespace fs = std::filesystem;

// A record of `type`: half-width blanks at its exact length (CR LF included), pieces placed by
// 1-based byte position.
class Rec {
 public:
  explicit Rec(std::string_view type, std::size_t length = 0) {
    if (length == 0) length = CurrentRecordLength(type);
    if (length == 0) length = 100;
    bytes_.assign(length - 2, ' ');
    At(1, type);
  }
  Rec& At(std::size_t pos, std::string_view text) {
    if (pos + text.size() - 1 > bytes_.size())
      ADD_FAILURE() << "piece beyond the record";
    else
      bytes_.replace(pos - 1, text.size(), text);
    return *this;
  }
  Rec& Kubun(std::string_view k) { return At(3, k); }
  Rec& Made(std::string_view date) { return At(4, date); }
  // Date, course and race number of the race key (meeting 01, day 01).
  Rec& Race(std::string_view date, std::string_view course, std::string_view race) {
    return At(12, date).At(20, course).At(22, "0101").At(26, race);
  }
  // The record as the store gets it (no CR LF) and as JV-Link delivers it.
  const std::string& Line() const { return bytes_; }
  std::string Bytes() const { return bytes_ + "\r\n"; }
  operator std::string() const { return bytes_; }
  operator std::string_view() const { return bytes_; }

 private:
  std::string bytes_;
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

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& file, std::string_view content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

// Lines of a file, CR LF removed.
inline std::vector<std::string> FileLines(const fs::path& file) {
  std::vector<std::string> lines;
  const std::string text = ReadFile(file);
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
class Sandbox {
 public:
  Sandbox() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "corvane_acquire_";
    if (info) name += std::string(info->test_suite_name()) + "_" + info->name();
#ifndef _WIN32
    name += "_" + std::to_string(::getpid());
#endif
    for (char& c : name)
      if (c == '/') c = '_';
    root_ = fs::temp_directory_path() / name;
    fs::remove_all(root_);
    fs::create_directories(root_ / "store");
    settings.DirDen = Folder("store/RACE");
    settings.DirUma = Folder("store/MASTER");
    settings.DirStf = Folder("store/STAFF");
    settings.DirOdz = Folder("store/ODDS");
    settings.DirXls = Folder("store/XLS");
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const fs::path& Root() const { return root_; }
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
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root_).generic_string());
    return files;
  }

  Settings settings;

 private:
  std::string Folder(const std::string& relative) const {
    return (root_ / relative).string() + static_cast<char>(fs::path::preferred_separator);
  }

  fs::path root_;
};

}  // namespace corvane::testing
