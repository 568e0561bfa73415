/*
 * Defines the two HS record layouts and the shown form of the sale price. MarketMembers takes the
 * organiser, market and price offsets as arguments. As a result, the 200-byte and 196-byte layouts
 * differ only in those starts, which lie four bytes apart. LayoutForLineLength picks the layout
 * from the length of a line.
 */
#include "records/v_shijyo.h"

#include <cstdint>

#include "records/record_fields.h"

namespace corvane {
namespace {

// Digits grouped by thousands: 1234567 gives 1,234,567.
std::string Grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits left, counting itself.
    // For "1234567" that puts one before '2' (six left) and one before '5' (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::vector<Member> MarketMembers(std::size_t organiser, std::size_t market, std::size_t price) {
  return Join({HeaderMembers(),
               {
                   Field("KettoNo", 12, 10),
                   Field("Syusai", organiser, 40),
                   Field("Sijyo", market, 80),
                   Field("GetMoney", price, 10, MarketPrice),
               }});
}

}  // namespace

std::string MarketPrice(std::string_view digits) {
  if (digits.size() != 10) return {};
  // Ten digits exceed 32 bits (up to 9,999,999,999 yen): count in 64 bits.
  std::uint64_t yen = 0;
  for (char c : digits) {
    // Any non-digit makes the whole price empty rather than a partial number.
    if (c < '0' || c > '9') return {};
    yen = yen * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (yen == 0) return "0";
  if (yen % 10000 == 0) return Grouped(yen / 10000) + "万";
  // Tenths of 10,000 yen, rounded half up; a tenth that rounds to zero is not shown.
  const std::uint64_t tenths = (yen + 500) / 1000;
  std::string out = Grouped(tenths / 10);
  // A zero tenth is dropped: 50,000,400 yen gives 50000 tenths and so "5,000万", not "5,000.0万".
  if (tenths % 10 != 0) out += "." + std::to_string(tenths % 10);
  return out + "万";
}

const RecordLayout& vSHIJYO::TypeLayout() {
  static const RecordLayout layout("HS", kLength, MarketMembers(52, 92, 189));
  return layout;
}

const RecordLayout& vSHIJYO::OlderLayout() {
  static const RecordLayout layout("HS", kOlderLength, MarketMembers(48, 88, 185));
  return layout;
}

const RecordLayout* vSHIJYO::LayoutForLineLength(std::size_t lineLength) const {
  // Any length other than 196 selects the current layout.
  return lineLength == kOlderLength ? &OlderLayout() : &TypeLayout();
}

}  // namespace corvane
