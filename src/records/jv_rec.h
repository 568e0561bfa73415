// JvRec: one RC record (the course record for a course, distance and track), which the race
// sheet shows beside the race header. Its race key starts one byte later than usual, after the
// record-kind byte.
#pragma once

#include <cstddef>
#include <string>

#include "records/record_reader.h"

namespace corvane {

class JvRec : public RecordReader {
 public:
  static constexpr std::size_t kLength = 501;
  static constexpr int kHolders = 3;

  static const RecordLayout& TypeLayout();

  JvRec() : RecordReader(TypeLayout()) {}

  std::string G1_Number() const { return Get("G1_Number"); }
  std::string Kyori() const { return Get("Kyori"); }
  std::string TrackCD() const { return Get("TrackCD"); }
  std::string Track() const { return Get("Track"); }        // surface: 芝, ダ, サ, 障
  std::string RecKubun() const { return Get("RecKubun"); }  // レコードタイム ...
  std::string Time() const { return Get("Time"); }
  // Record holder n (1 to 3).
  std::string Bamei(int n) const { return Get("Bamei", n); }
  std::string Futan(int n) const { return Get("Futan", n); }
  std::string Kisi(int n) const { return Get("Kisi", n); }
};

}  // namespace corvane
