// vYURAI: one HY record (the meaning and origin of a horse's name).
#pragma once

#include <cstddef>
#include <string>

#include "records/record_reader.h"

namespace corvane {

class vYURAI : public RecordReader {
 public:
  static constexpr std::size_t kLength = 123;

  static const RecordLayout& TypeLayout();

  vYURAI() : RecordReader(TypeLayout()) {}

  std::string KettoNo() const { return Get("KettoNo"); }
  std::string Bamei() const { return Get("Bamei"); }
  std::string Yurai() const { return Get("Yurai"); }  // raw, padding kept
};

}  // namespace corvane
