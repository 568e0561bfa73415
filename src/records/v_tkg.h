// vTkg: one WH record (the horse weights announced before a race), per horse number 1 to 18.
#pragma once

#include <cstddef>
#include <string>

#include "records/record_reader.h"

namespace corvane {

class vTkg : public RecordReader {
 public:
  static constexpr std::size_t kLength = 847;
  static constexpr int kEntries = 18;

  static const RecordLayout& TypeLayout();

  vTkg() : RecordReader(TypeLayout()) {}

  std::string HappyoTime() const { return Get("HappyoTime"); }
  // Entry n (1 to 18).
  std::string UmaNo(int n) const { return Get("UmaNo", n); }
  std::string Bamei(int n) const { return Get("Bamei", n); }
  std::string Batai(int n) const { return Get("Batai", n); }          // ﾄﾘｹｼ, 計量不能 or raw
  std::string ZogenFugo(int n) const { return Get("ZogenFugo", n); }  // "+", "-" or ""
  std::string ZogenSa(int n) const { return Get("ZogenSa", n); }
  std::string Zogen(int n) const { return Get("Zogen", n); }          // sign and change
};

}  // namespace corvane
