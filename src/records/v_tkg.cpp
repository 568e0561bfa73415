/*
 * Defines the WH horse-weight layout: eighteen entries 45 bytes apart from byte 36, each with a
 * number, name, weight and signed change. The converters turn the special codes into words and
 * blank padding into empty text. The computed Zogen member joins the converted sign and amount of
 * the same entry.
 */
#include "records/v_tkg.h"

#include "records/text_routines.h"

namespace corvane {
namespace {

constexpr std::size_t kEntryStride = 45;

// "000" marks a scratched horse, "999" a horse that could not be weighed.
std::string BodyWeight(std::string_view field) {
  if (field == "000") return "ﾄﾘｹｼ";
  if (field == "999") return "計量不能";
  return std::string(field);
}

std::string ChangeSign(std::string_view field) {
  // A blank sign gives empty text, so Zogen then shows only the amount.
  return field == " " ? std::string() : std::string(field);
}

std::string ChangeAmount(std::string_view field) {
  if (field == "   ") return {};
  if (field == "999") return "計量不能";
  // LeadingNumber drops leading zeros: "004" gives "4", so with sign "+" Zogen reads "+4".
  return LeadingNumber(field);
}

std::string SignedChange(const RecordReader& r, int n) {
  // Both parts are read through Get, so converted texts are joined. An amount of "999" gives the
  // sign text followed by 計量不能.
  return r.Get("ZogenFugo", n) + r.Get("ZogenSa", n);
}

}  // namespace

const RecordLayout& vTkg::TypeLayout() {
  static const RecordLayout layout(
      "WH", kLength,
      Join({RaceKeyMembers(), RaceDateMembers(),
            {
                Field("HappyoTime", 28, 8),
                Indexed("UmaNo", 36, 2, 1, kEntries, kEntryStride),
                Indexed("Bamei", 38, 36, 1, kEntries, kEntryStride, Trimmed),
                Indexed("Batai", 74, 3, 1, kEntries, kEntryStride, BodyWeight),
                Indexed("ZogenFugo", 77, 1, 1, kEntries, kEntryStride, ChangeSign),
                Indexed("ZogenSa", 78, 3, 1, kEntries, kEntryStride, ChangeAmount),
                Computed("Zogen", SignedChange, 1, kEntries),
            }}));
  return layout;
}

}  // namespace corvane
