/*
 * Builds the field layout of a DM record and turns its eighteen forecast times into ranks.
 * TypeLayout places each entry's fields at a fixed stride from byte 32. The computed
 * DataMiningRank member reads ranks_ through Rank, so it shows only what the last Time_Ninki call
 * stored after the record was read. Time_Ninki reads each packed time as a whole number, then
 * counts the faster forecasts to rank each entry.
 */
#include "records/v_dmt.h"

#include <algorithm>
#include <cstdlib>

#include "records/record_fields.h"
#include "records/text_routines.h"

namespace corvane {
namespace {

// Bytes between the starts of consecutive entries: UmaNo of entry 2 sits at 32 + 15 = 47.
constexpr std::size_t kEntryStride = 15;

// "99999" means no forecast. A blank field cannot be shown as a time either.
std::string ForecastTime(std::string_view field) {
  if (field == "99999" || TrimBlanks(field).empty()) return {};
  return PackedTime(field);
}

std::string RankText(const RecordReader& r, int n) {
  // The cast holds because this member appears only in vDmt's layout, so the reader passed in is a
  // vDmt.
  const std::int16_t rank = static_cast<const vDmt&>(r).Rank(n);
  // Rank 0 means no rank has been set since the last read, because AfterRead clears ranks_. It
  // shows as two blanks to keep the column width.
  return rank == 0 ? std::string("  ") : std::to_string(rank);
}

}  // namespace

const RecordLayout& vDmt::TypeLayout() {
  static const RecordLayout layout(
      "DM", kLength,
      Join({RaceKeyMembers(), RaceDateMembers(),
            {
                Field("MakeTime", 28, 4),
                Indexed("UmaNo", 32, 2, 1, kEntries, kEntryStride),
                Indexed("DataMiningTime", 34, 5, 1, kEntries, kEntryStride, ForecastTime),
                Indexed("GosaP", 39, 4, 1, kEntries, kEntryStride),
                Indexed("GosaM", 43, 4, 1, kEntries, kEntryStride),
                Computed("DataMiningRank", RankText, 1, kEntries),
            }}));
  return layout;
}

std::int16_t vDmt::Rank(int n) const {
  // ranks_ is indexed from 1 and slot 0 is unused. An n outside 1 to 18 gives 0, which RankText
  // shows as blanks.
  return n >= 1 && n <= kEntries ? ranks_[static_cast<std::size_t>(n)] : std::int16_t{0};
}

void vDmt::Time_Ninki(int runners) {
  if (!Loaded() || runners <= 0) return;
  // The record holds 18 entries; more runners than that cannot be ranked from it.
  const int entries = std::min(runners, kEntries);
  // The layout's own position, stride and length are used so the raw bytes are read here, before
  // ForecastTime formats them.
  const Member& time = *Layout().Find("DataMiningTime");
  std::array<long, kEntries + 1> t{};
  for (int i = 1; i <= entries; ++i) {
    // The packed field compares as a whole number; blanks read 0 (no forecast).
    const std::string_view field =
        Bytes(time.pos + time.stride * static_cast<std::size_t>(i - 1), time.len);
    // "99999" reads as 99999, so it ranks after every smaller real time.
    t[static_cast<std::size_t>(i)] = std::strtol(LeadingNumber(field).c_str(), nullptr, 10);
  }
  for (int i = 1; i <= entries; ++i) {
    const long ti = t[static_cast<std::size_t>(i)];
    // An entry without a positive time takes rank `runners`, the last place, and is not compared.
    int rank = runners;
    if (ti > 0) {
      rank = 1;
      for (int j = 1; j <= entries; ++j) {
        const long tj = t[static_cast<std::size_t>(j)];
        // The rank is 1 plus the number of other entries with a strictly smaller positive time.
        // Equal times therefore share a rank: 13456, 13456 and 13512 give 1, 1 and 3.
        if (j != i && tj > 0 && tj < ti) ++rank;
      }
    }
    ranks_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(rank);
  }
}

}  // namespace corvane
