// vJokey: one JC record (a jockey change announced on race day for one runner). The members
// give the values after the change.
#pragma once

#include <cstddef>
#include <string>

#include "records/record_reader.h"

namespace corvane {

class vJokey : public RecordReader {
 public:
  static constexpr std::size_t kLength = 161;

  static const RecordLayout& TypeLayout();

  vJokey() : RecordReader(TypeLayout()) {}

  std::string UmaNo() const { return Get("UmaNo"); }
  std::string Bamei() const { return Get("Bamei"); }
  std::string HappyoTime() const { return Get("HappyoTime"); }
  std::string Futan() const { return Get("Futan"); }  // 57.0
  std::string KisiCode() const { return Get("KisiCode"); }
  std::string Kisi() const { return Get("Kisi"); }
  std::string Minarai() const { return Get("Minarai"); }  // ☆, △, ▲ or ""
};

}  // namespace corvane
