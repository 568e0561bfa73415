#include "records/jv_hyo3.h"

#include "records/odds_common.h"

namespace corvane {

namespace {

constexpr std::size_t kSlots = 51, kSlotLen = 21;
constexpr int kSlotCount = 4896;

std::vector<Member> Members() {
  return Join({
      RaceKeyMembers(),
      RaceDateMembers(),
      {
          Field("Tosu", 28, 2),
          Field("SyussoTosu", 30, 2),
          Field("Hatubai", 32, 1),
          Indexed("HenkanUma", 33, 1, 1, 18, 1),
          Indexed("HyoTan3_Uma1", kSlots, 2, 1, kSlotCount, kSlotLen),
          Indexed("HyoTan3_Uma2", kSlots + 2, 2, 1, kSlotCount, kSlotLen),
          Indexed("HyoTan3_Uma3", kSlots + 4, 2, 1, kSlotCount, kSlotLen),
          Indexed("HyoTan3", kSlots + 6, 11, 1, kSlotCount, kSlotLen),
          Indexed("HyoTan3_Ninki", kSlots + 17, 4, 1, kSlotCount, kSlotLen),
          Field("HyoTotal", 102867, 11),
          Field("HyoTotalHenkan", 102878, 11),
      },
  });
}

}  // namespace

const RecordLayout& JvHyo3::RecordLayoutH6() {
  static const RecordLayout layout("H6", kLength, Members());
  return layout;
}

JvHyo3::JvHyo3() : RecordReader(RecordLayoutH6()) {}

bool JvHyo3::Jv_Open_Loop(const std::filesystem::path& path) {
  SetLoaded(false);
  std::string line;
  if (!ReadFirstLine(path, line, kLength)) {
    SetCount(0);
    return false;
  }
  // The line is kept whole; members cut their pieces from it where they lie, which is what
  // cutting every slot once at open would give, without 25 000 small texts per race.
  MutableRecord() = std::move(line);
  SetCount(1);
  SetLoaded(true);
  AfterRead();
  return true;
}

void JvHyo3::AfterRead() { runners_ = RunnersFromField(Bytes(28, 2)); }

}  // namespace corvane
