/*
 * Builds the HR payout record layout and reads it with RecordReader. The layout has three parts in
 * order: the shared race key and date members, single-byte flag fields, and then eight payout
 * groups. AddGroup expands each payout group into indexed members that repeat once per slot. The
 * converters above turn vacant slots into empty strings, align horse numbers and amounts, and drop
 * a zero or negative popularity. The layout is built once, on the first call to RecordLayoutHR.
 * After each read, AfterRead caches the runner count from bytes 28 to 29.
 */
#include "records/jv_pay.h"

#include "records/odds_common.h"
#include "records/text_routines.h"

namespace corvane {

namespace {

// A slot's horse number; "00" or blanks mark a vacant slot.
std::string PaidHorse(std::string_view field) {
  // The "00" test runs on the raw field, before any trimming, so only an exact "00" counts as
  // vacant here.
  if (field == "00" || TrimBlanks(field).empty()) return {};
  return AlignNumber(field, 2);
}

// One digit of a bracket pair; "0" or a blank is no bracket.
std::string PaidBracket(std::string_view field) {
  if (field == "0" || TrimBlanks(field).empty()) return {};
  return std::string(field);
}

std::string PaidAmount(std::string_view field) { return AlignNumber(field, 9); }

std::string PaidPopularity(std::string_view field) {
  const std::string n = LeadingNumber(field);
  // A popularity of "0" or one with a leading minus sign becomes empty, so callers never see a
  // rank that is not positive.
  if (n == "0" || n.front() == '-') return {};
  return n;
}

// One payout group: its slots from `pos`, `slotLen` bytes each; `horses` names the horse (or
// bracket) fields in slot order, then come the amount (9) and the popularity (`popLen`).
struct Group {
  std::size_t pos;
  // In every AddGroup call below, slotLen equals the horse fields plus 9 plus popLen. For example,
  // Uma is 2 × 2 + 9 + 3 = 16 and Tan3 is 3 × 2 + 9 + 4 = 19.
  std::size_t slotLen;
  int slots;
  std::initializer_list<std::string_view> horses;
  std::size_t horseLen;
  Convert horseConvert;
  std::string_view pay;
  std::string_view ninki;
  std::size_t popLen;
};

// Members are laid out inside one slot. The horse fields come first, one after another, then the
// amount, then the popularity. For Uma at 246: Uma1 is at 246, Uma2 at 248, UmaPay at 250 and
// UmaNinki at 259. All of them repeat `slots` times, `slotLen` bytes apart.
void AddGroup(std::vector<Member>& out, const Group& g) {
  std::size_t offset = 0;
  for (std::string_view name : g.horses) {
    out.push_back(Indexed(name, g.pos + offset, g.horseLen, 1, g.slots, g.slotLen, g.horseConvert));
    offset += g.horseLen;
  }
  // The width of 9 here must match PaidAmount, which aligns to nine characters; the popularity
  // offset adds the same 9.
  out.push_back(Indexed(g.pay, g.pos + offset, 9, 1, g.slots, g.slotLen, PaidAmount));
  out.push_back(Indexed(g.ninki, g.pos + offset + 9, g.popLen, 1, g.slots, g.slotLen, PaidPopularity));
}

std::vector<Member> Members() {
  // The returned-flag arrays run back to back. Henkan covers 50 to 58, HenkanUma 59 to 86,
  // HenkanWak 87 to 94 and HenkanDoWak 95 to 102, which ends just before the first payout group at
  // 103.
  std::vector<Member> m = Join({
      RaceKeyMembers(),
      RaceDateMembers(),
      {
          Field("Tosu", 28, 2),
          Field("SyussoTosu", 30, 2),
          Field("FuseirituTan", 32, 1),
          Field("FuseirituFuk", 33, 1),
          Field("FuseirituWak", 34, 1),
          Field("FuseirituUma", 35, 1),
          Field("FuseirituWide", 36, 1),
          Field("FuseirituTan2", 38, 1),
          Field("FuseirituFuk3", 39, 1),
          Field("FuseirituTan3", 40, 1),
          Field("TokubaraiTan", 41, 1),
          Field("TokubaraiFuk", 42, 1),
          Field("TokubaraiWak", 43, 1),
          Field("TokubaraiUma", 44, 1),
          Field("TokubaraiWide", 45, 1),
          Field("TokubaraiTan2", 47, 1),
          Field("TokubaraiFuk3", 48, 1),
          Field("TokubaraiTan3", 49, 1),
          Indexed("Henkan", 50, 1, 1, 9, 1),
          Indexed("HenkanUma", 59, 1, 1, 28, 1),
          Indexed("HenkanWak", 87, 1, 1, 8, 1),
          Indexed("HenkanDoWak", 95, 1, 1, 8, 1),
      },
  });
  // Tan through Wide sit back to back: each group's pos is the previous pos plus slots × slotLen.
  // For example, 103 + 3 × 13 = 142 for Fuk, and 142 + 5 × 13 = 207 for Wak.
  AddGroup(m, {103, 13, 3, {"Tan"}, 2, PaidHorse, "TanPay", "TanNinki", 2});
  AddGroup(m, {142, 13, 5, {"Fuk"}, 2, PaidHorse, "FukPay", "FukNinki", 2});
  AddGroup(m, {207, 13, 3, {"Wak1", "Wak2"}, 1, PaidBracket, "WakPay", "WakNinki", 2});
  AddGroup(m, {246, 16, 3, {"Uma1", "Uma2"}, 2, PaidHorse, "UmaPay", "UmaNinki", 3});
  AddGroup(m, {294, 16, 7, {"Wide1", "Wide2"}, 2, PaidHorse, "WidePay", "WideNinki", 3});
  AddGroup(m, {454, 16, 6, {"Tan2_Uma1", "Tan2_Uma2"}, 2, PaidHorse, "Tan2Pay", "Tan2Ninki", 3});
  AddGroup(m, {550, 18, 3, {"Fuk3_Uma1", "Fuk3_Uma2", "Fuk3_Uma3"}, 2, PaidHorse, "Fuk3Pay",
               "Fuk3Ninki", 3});
  AddGroup(m, {604, 19, 6, {"Tan3_Uma1", "Tan3_Uma2", "Tan3_Uma3"}, 2, PaidHorse, "Tan3Pay",
               "Tan3Ninki", 4});
  return m;
}

}  // namespace

const RecordLayout& JvPay::RecordLayoutHR() {
  static const RecordLayout layout("HR", kLength, Members());
  return layout;
}

JvPay::JvPay() : RecordReader(RecordLayoutHR()) {}

// Runs after every read, so runners_ follows the current record; it reads the raw bytes and not
// the Tosu member, and stays 0 before any read.
void JvPay::AfterRead() { runners_ = RunnersFromField(Bytes(28, 2)); }

}  // namespace corvane
