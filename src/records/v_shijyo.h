// vSHIJYO: one HS record (a horse's market sale: organiser, market and price). Two layouts
// are in use: the current one (200 bytes, ten-digit breeding numbers of the parents) and the
// older one (196 bytes); each file is read in the layout its first line has.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "records/record_reader.h"

namespace corvane {

class vSHIJYO : public RecordReader {
 public:
  static constexpr std::size_t kLength = 200;
  static constexpr std::size_t kOlderLength = 196;

  static const RecordLayout& TypeLayout();   // current
  static const RecordLayout& OlderLayout();  // before the breeding numbers grew

  vSHIJYO() : RecordReader(TypeLayout()) {}

  std::string KettoNo() const { return Get("KettoNo"); }
  std::string Syusai() const { return Get("Syusai"); }
  std::string Sijyo() const { return Get("Sijyo"); }
  std::string GetMoney() const { return Get("GetMoney"); }  // 5,000万, 1,234.6万, 0

 protected:
  const RecordLayout* LayoutForLineLength(std::size_t lineLength) const override;
  bool HasLayoutVariants() const override { return true; }
};

// A ten-digit sale price in yen as shown: "0" for nothing, whole units of 10,000 yen as
// "#,##0万", otherwise tenths of them ("1,234.6万"). Not ten digits: the empty text.
std::string MarketPrice(std::string_view digits);

}  // namespace corvane
