/*
 * Looks up JV-Data record lengths in a fixed table, searched linearly by record type. Each entry
 * holds up to two lengths, current first, and a count of how many of them are valid. RecordLengths
 * exposes the valid ones as a span over the table's static storage, and the other lookups build on
 * it or on Find.
 */
#include "jvlink/record_lengths.h"

#include <algorithm>
#include <array>

namespace corvane {
namespace {

struct TypeLengths {
  std::string_view type;
  // Only the first count entries are valid; the 0 in an unused slot never reaches callers through
  // the span.
  std::array<std::size_t, 2> lengths;  // current, older (0: none)
  std::size_t count;
};

constexpr TypeLengths kLengths[] = {
    {"TK", {21657, 0}, 1}, {"RA", {1272, 0}, 1},    {"SE", {555, 0}, 1},
    {"HR", {719, 0}, 1},   {"H1", {28955, 0}, 1},   {"H6", {102890, 0}, 1},
    {"O1", {962, 0}, 1},   {"O2", {2042, 0}, 1},    {"O3", {2654, 0}, 1},
    {"O4", {4031, 0}, 1},  {"O5", {12293, 0}, 1},   {"O6", {83285, 0}, 1},
    {"UM", {1609, 1577}, 2}, {"KS", {4173, 0}, 1},  {"CH", {3862, 0}, 1},
    {"BR", {545, 537}, 2}, {"BN", {477, 0}, 1},     {"RC", {501, 0}, 1},
    {"CK", {6870, 6864}, 2}, {"YS", {382, 0}, 1},   {"HS", {200, 196}, 2},
    {"HY", {123, 0}, 1},   {"WH", {847, 0}, 1},     {"WE", {42, 0}, 1},
    {"AV", {78, 0}, 1},    {"JC", {161, 0}, 1},     {"TC", {45, 0}, 1},
    {"CC", {50, 0}, 1},    {"DM", {303, 0}, 1},     {"WF", {7215, 0}, 1},
    {"JG", {80, 0}, 1},
};

const TypeLengths* Find(std::string_view type) {
  // The match is exact and case-sensitive over the 31 entries.
  for (const TypeLengths& t : kLengths)
    if (t.type == type) return &t;
  return nullptr;
}

}  // namespace

std::span<const std::size_t> RecordLengths(std::string_view type) {
  const TypeLengths* t = Find(type);
  if (!t) return {};
  // The span points into the constexpr table, so it stays valid for the whole program.
  return std::span<const std::size_t>(t->lengths.data(), t->count);
}

std::size_t CurrentRecordLength(std::string_view type) {
  const TypeLengths* t = Find(type);
  return t ? t->lengths[0] : 0;
}

std::size_t LongestRecordLength() {
  // Computed once on first use; the unused 0 slots cannot raise the maximum, and with this table
  // the result is 102890 (H6).
  static const std::size_t longest = [] {
    std::size_t n = 0;
    for (const TypeLengths& t : kLengths)
      for (std::size_t l : t.lengths) n = std::max(n, l);
    return n;
  }();
  return longest;
}

bool RecordLengthFits(std::string_view type, std::size_t length) {
  const auto lengths = RecordLengths(type);
  // An unknown type accepts any length; for UM, 1577 and 1609 fit while 1600 does not.
  if (lengths.empty()) return true;
  for (std::size_t l : lengths)
    if (l == length) return true;
  return false;
}

}  // namespace corvane
