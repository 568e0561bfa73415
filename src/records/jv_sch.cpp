/*
 * Defines the YS layout, built once. It drops the race number from the race key, and each graded
 * race's fields are placed through Slot so that all three share one count and one stride.
 */
#include "records/jv_sch.h"

#include "records/code_tables.h"
#include "records/record_fields.h"
#include "records/text_routines.h"

namespace corvane {
namespace {

constexpr std::size_t kSlotStride = 118;

// Meeting numbers are right-aligned to three characters, which matches the Kai accessor's note.
std::string RunningNumber(std::string_view field) { return AlignNumber(field, 3); }

// Fixes the count to JvSch::kSlots and the stride to 118 for every slot member. Each member's own
// pos is its offset in the first graded race.
Member Slot(std::string_view name, std::size_t pos, std::size_t len, Convert convert = nullptr) {
  return Indexed(name, pos, len, 1, JvSch::kSlots, kSlotStride, convert);
}

}  // namespace

// A racing day has no race number: byte 26 holds the weekday code, and the day's key is
// the 10-character date and course.
const RecordLayout& JvSch::TypeLayout() {
  // Race is removed because byte 26 holds the weekday code, read by Youbi, and not a race number.
  static const RecordLayout layout(
      "YS", kLength,
      Join({Without(RaceKeyMembers(), {"Race"}), RaceDateMembers(false),
            {
                Field("Youbi", 26, 1, WeekdayLabel),
                Slot("TokuNo", 27, 4),
                Slot("Hondai", 31, 60, Trimmed),
                Slot("Ryakusyo10", 91, 20, Trimmed),
                Slot("Ryakusyo6", 111, 12, Trimmed),
                Slot("Ryakusyo3", 123, 6, Trimmed),
                Slot("Kai", 129, 3, RunningNumber),
                Slot("Grade", 132, 1, GradeLabel),
                Slot("Sara", 133, 2, RaceTypeLabel),
                Slot("Kigo", 135, 3, RaceSymbolLabel),
                Slot("Juryo", 138, 1, WeightTypeLabel),
                Slot("Kyori", 139, 4),
                Slot("Track", 143, 2, TrackSurfaceShort),
            }}));
  return layout;
}

}  // namespace corvane
