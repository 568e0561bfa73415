// Fixtures for the odds, payout, vote-count and staff reader tests: record text placed at
// 1-based positions of a buffer of the record's length (CR LF at the end), files in a fresh
// folder, and the combination orders enumerated the plain way (nested loops), so that the
// readers' computed cell numbers are checked against something they do not share.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "records/sjis.h"

#ifdef _WIN32
#include <process.h>
#define CORVANE_TEST_PID _getpid()
#else
#include <unistd.h>
#define CORVANE_TEST_PID getpid()
#endif

namespace corvane::market_test {

// A record of `length` bytes (CR LF included), blanks elsewhere; type ID at 1.
class Record {
 public:
  Record(std::string_view type, std::size_t length) : bytes_(length, ' ') {
    bytes_[length - 2] = '\r';
    bytes_[length - 1] = '\n';
    Put(1, type);
  }
  // `text` (UTF-8, stored as CP932) at 1-based byte `pos`.
  Record& Put(std::size_t pos, std::string_view text) {
    const std::string cp = Utf8ToCp932(text);
    EXPECT_LE(pos - 1 + cp.size(), bytes_.size() - 2) << "field at " << pos << " too long";
    bytes_.replace(pos - 1, cp.size(), cp);
    return *this;
  }
  // The race key of an odds, payout or vote record: date, course, meeting, day, race.
  Record& RaceKey(std::string_view date, std::string_view course, std::string_view race,
                  char kubun = '4') {
    bytes_[2] = kubun;
    Put(4, "20240525");
    Put(12, date);
    Put(20, course);
    Put(22, "0208");
    Put(26, race);
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }
  // The record as one text line (no CR LF), for the line-oriented types.
  std::string Line() const { return bytes_.substr(0, bytes_.size() - 2); }

 private:
  std::string bytes_;
};

inline std::string Two(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// `value` with leading zeros in `width` characters.
inline std::string Padded(long long value, std::size_t width) {
  std::string s = std::to_string(value);
  return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}

// How an odds field of `width` characters holding `tenths` shows: the whole part
// right-aligned in width - 1 characters, ".", the tenths digit.
inline std::string OddsShown(long long tenths, std::size_t width) {
  std::string whole = std::to_string(tenths / 10);
  return std::string(width - 1 - whole.size(), ' ') + whole + "." + std::to_string(tenths % 10);
}

// Every combination of the odds records in record order, by nested loops.
inline std::vector<std::array<int, 3>> BracketPairs() {
  std::vector<std::array<int, 3>> out;
  for (int a = 1; a <= 8; ++a)
    for (int b = a; b <= 8; ++b) out.push_back({a, b, 0});
  return out;
}
inline std::vector<std::array<int, 3>> HorsePairs() {
  std::vector<std::array<int, 3>> out;
  for (int a = 1; a <= 18; ++a)
    for (int b = a + 1; b <= 18; ++b) out.push_back({a, b, 0});
  return out;
}
inline std::vector<std::array<int, 3>> OrderedPairs() {
  std::vector<std::array<int, 3>> out;
  for (int a = 1; a <= 18; ++a)
    for (int b = 1; b <= 18; ++b)
      if (a != b) out.push_back({a, b, 0});
  return out;
}
inline std::vector<std::array<int, 3>> HorseTriples() {
  std::vector<std::array<int, 3>> out;
  for (int a = 1; a <= 18; ++a)
    for (int b = a + 1; b <= 18; ++b)
      for (int c = b + 1; c <= 18; ++c) out.push_back({a, b, c});
  return out;
}
inline std::vector<std::array<int, 3>> OrderedTriples() {
  std::vector<std::array<int, 3>> out;
  for (int a = 1; a <= 18; ++a)
    for (int b = 1; b <= 18; ++b)
      for (int c = 1; c <= 18; ++c)
        if (a != b && b != c && a != c) out.push_back({a, b, c});
  return out;
}

// An odds record whose combination block (from `block`, cells of `cellSize`) holds every
// combination of `combos` in order, horse numbers at the start of each cell, for a race of
// `runners` horses; odds fields are for the test to place.
inline Record CombinationRecord(std::string_view type, std::size_t length, std::size_t block,
                                std::size_t cellSize,
                                const std::vector<std::array<int, 3>>& combos, int horses,
                                int runners) {
  Record r(type, length);
  r.RaceKey("20240526", "05", "11", '1');
  r.Put(28, "05261130").Put(36, Two(runners)).Put(38, Two(runners)).Put(40, "7");
  for (std::size_t k = 0; k < combos.size(); ++k)
    for (int h = 0; h < horses; ++h)
      r.Put(block + k * cellSize + 2 * static_cast<std::size_t>(h), Two(combos[k][static_cast<std::size_t>(h)]));
  return r;
}

// A fresh folder per test, removed afterwards.
class Folder {
 public:
  Folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "corvane_market_" + std::to_string(CORVANE_TEST_PID);
    if (info) name += std::string("_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Writes `bytes` to the relative path, creating its folders.
  std::filesystem::path Write(const std::filesystem::path& relative, const std::string& bytes) const {
    const std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace corvane::market_test
