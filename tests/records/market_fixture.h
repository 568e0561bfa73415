// Fixtures for the odds, payout, vote-count and staff reader tests: the race key these records
// share, and the combination orders enumerated the plain way (nested loops), so that the
// readers' computed cell numbers are checked against something they do not share.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane::market_test {

using testing::RecordBytes;
using testing::TempFolder;

// The race key of an odds, payout or vote record: data kubun, creation date 2024-05-25, then
// date, course, meeting 02, day 08 and race.
inline RecordBytes& OddsRaceKey(RecordBytes& r, std::string_view date, std::string_view course,
                                std::string_view race, char kubun = '4') {
  r.Put(3, std::string(1, kubun)).Put(4, "20240525");
  return r.RaceKey(date, course, "02", "08", race);
}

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
inline RecordBytes CombinationRecord(std::string_view type, std::size_t length,
                                     std::size_t block, std::size_t cellSize,
                                     const std::vector<std::array<int, 3>>& combos, int horses,
                                     int runners) {
  RecordBytes r(type, length);
  OddsRaceKey(r, "20240526", "05", "11", '1');
  r.Put(28, "05261130").Put(36, Two(runners)).Put(38, Two(runners)).Put(40, "7");
  for (std::size_t k = 0; k < combos.size(); ++k)
    for (int h = 0; h < horses; ++h)
      r.Put(block + k * cellSize + 2 * static_cast<std::size_t>(h), Two(combos[k][static_cast<std::size_t>(h)]));
  return r;
}

}  // namespace corvane::market_test
