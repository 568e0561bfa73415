// JvSch: one YS record (one racing day at one course: weekday, meeting and day numbers, and up
// to three graded races of the day).
#pragma once

#include <cstddef>
#include <string>

#include "records/record_reader.h"

namespace corvane {

class JvSch : public RecordReader {
 public:
  static constexpr std::size_t kLength = 382;
  static constexpr int kSlots = 3;

  static const RecordLayout& TypeLayout();

  JvSch() : RecordReader(TypeLayout()) {}

  std::string Youbi() const { return Get("Youbi"); }  // 土, 日, 祝 ...

  // Graded race s of the day (1 to 3).
  std::string TokuNo(int s) const { return Get("TokuNo", s); }
  std::string Hondai(int s) const { return Get("Hondai", s); }
  std::string Ryakusyo10(int s) const { return Get("Ryakusyo10", s); }
  std::string Ryakusyo6(int s) const { return Get("Ryakusyo6", s); }
  std::string Ryakusyo3(int s) const { return Get("Ryakusyo3", s); }
  std::string Kai(int s) const { return Get("Kai", s); }  // right-aligned in three characters
  std::string Grade(int s) const { return Get("Grade", s); }
  std::string Sara(int s) const { return Get("Sara", s); }
  std::string Kigo(int s) const { return Get("Kigo", s); }
  std::string Juryo(int s) const { return Get("Juryo", s); }
  std::string Kyori(int s) const { return Get("Kyori", s); }
  std::string Track(int s) const { return Get("Track", s); }  // surface: 芝, ダ, サ, 障
};

}  // namespace corvane
