/*
 * Lays out the H1 vote-count record: the shared race key and date members, sale and return flags,
 * seven vote-count groups cut into slots by AddGroup, the two totals, and a computed bracket
 * member. AfterRead caches the runner count from bytes 28-29, which Wakjun reads.
 */
#include "records/jv_hyo.h"

#include "records/odds_common.h"

namespace corvane {

namespace {

// A vote-count group: `slots` slots of `slotLen` bytes from `pos`; the horse (or bracket)
// fields of `horseLen` bytes each, then the count (11) and the popularity (`popLen`).
void AddGroup(std::vector<Member>& out, std::size_t pos, std::size_t slotLen, int slots,
              std::initializer_list<std::string_view> horses, std::size_t horseLen,
              std::string_view count, std::string_view ninki, std::size_t popLen) {
  // Horse fields come first in each slot, then the count and the popularity. For 18-byte quinella
  // slots from 1464, Uma1 is at 1464, Uma2 at 1466, the count at 1468 and the popularity at 1479
  // to 1481.
  std::size_t offset = 0;
  for (std::string_view name : horses) {
    out.push_back(Indexed(name, pos + offset, horseLen, 1, slots, slotLen));
    offset += horseLen;
  }
  out.push_back(Indexed(count, pos + offset, 11, 1, slots, slotLen));
  out.push_back(Indexed(ninki, pos + offset + 11, popLen, 1, slots, slotLen));
}

std::vector<Member> Members() {
  std::vector<Member> m = Join({
      RaceKeyMembers(),
      RaceDateMembers(),
      {
          Field("Tosu", 28, 2),
          Field("SyussoTosu", 30, 2),
          Indexed("Hatubai", 32, 1, 1, 7, 1),
          Field("FukCount", 39, 1),
          Indexed("HenkanUma", 40, 1, 1, 28, 1),
          Indexed("HenkanWak", 68, 1, 1, 8, 1),
          Indexed("HenkanDoWak", 76, 1, 1, 8, 1),
      },
  });
  // Each group starts where the previous one ends: 84 + 28 * 15 = 504, 924 + 36 * 15 = 1464, and
  // 12480 + 816 * 20 = 28800, where the totals begin.
  AddGroup(m, 84, 15, 28, {"HyoTan_Uma"}, 2, "HyoTan", "HyoTan_Ninki", 2);
  AddGroup(m, 504, 15, 28, {"HyoFuk_Uma"}, 2, "HyoFuk", "HyoFuk_Ninki", 2);
  AddGroup(m, 924, 15, 36, {"HyoWak_Uma1", "HyoWak_Uma2"}, 1, "HyoWak", "HyoWak_Ninki", 2);
  AddGroup(m, 1464, 18, 153, {"HyoUma_Uma1", "HyoUma_Uma2"}, 2, "HyoUma", "HyoUma_Ninki", 3);
  AddGroup(m, 4218, 18, 153, {"HyoWide_Uma1", "HyoWide_Uma2"}, 2, "HyoWide", "HyoWide_Ninki", 3);
  AddGroup(m, 6972, 18, 306, {"HyoTan2_Uma1", "HyoTan2_Uma2"}, 2, "HyoTan2", "HyoTan2_Ninki", 3);
  AddGroup(m, 12480, 20, 816, {"HyoFuk3_Uma1", "HyoFuk3_Uma2", "HyoFuk3_Uma3"}, 2, "HyoFuk3",
           "HyoFuk3_Ninki", 3);
  // Seven totals of 11 bytes end at 28876, so the returned totals follow at 28877.
  m.push_back(Indexed("HyoTotal", 28800, 11, 1, 7, 11));
  m.push_back(Indexed("HyoTotalHenkan", 28877, 11, 1, 7, 11));
  m.push_back(Computed(
      "Wakjun",
      [](const RecordReader& r, int h) {
        // The cast holds for readers built from this layout by the JvHyo constructor; h runs from
        // 1 to kMaxHorses.
        return std::to_string(static_cast<const JvHyo&>(r).Wakjun(h));
      },
      1, kMaxHorses));
  return m;
}

}  // namespace

const RecordLayout& JvHyo::RecordLayoutH1() {
  static const RecordLayout layout("H1", kLength, Members());
  return layout;
}

JvHyo::JvHyo() : RecordReader(RecordLayoutH1()) {}

int JvHyo::Wakjun(int h) const { return corvane::Wakjun(h, runners_); }

// Runs after each read, so Wakjun follows the current race; before any read, runners_ is 0.
void JvHyo::AfterRead() { runners_ = RunnersFromField(Bytes(28, 2)); }

}  // namespace corvane
