/*
 * Defines the RC layout, built once in a function-local static. It joins the race key starting at
 * offset 1 with the date members minus four names, then adds the record fields and three holder
 * slots. TrackCD and Track read the same two bytes, once raw and once as a short surface label.
 */
#include "records/jv_rec.h"

#include "records/code_table.h"
#include "records/code_tables.h"
#include "records/record_fields.h"

namespace corvane {
namespace {

constexpr CodeLabel kRecordKinds[] = {
    {"1", "基準タイム"},
    {"2", "レコードタイム"},
    {"3", "参考タイム"},
    {"4", "備考タイム"},
};

// Maps the one-byte record kind to its label through the kRecordKinds table.
std::string RecordKindLabel(std::string_view code) { return LookUp(kRecordKinds, code); }

// Each record holder takes 130 bytes from byte 110.
constexpr std::size_t kHolderStride = 130;

}  // namespace

const RecordLayout& JvRec::TypeLayout() {
  // Holder n's name, weight and jockey repeat every kHolderStride bytes. For example, holder 3's
  // Futan starts 2 × 130 bytes after 198, at 458.
  static const RecordLayout layout(
      "RC", kLength,
      Join({RaceKeyMembers(1),
            Without(RaceDateMembers(), {"Baba", "xDate", "DateBabaRace", "Week"}),
            {
                Field("RecInfoKubun", 12, 1),
                Field("G1_Number", 29, 4),
                Field("Kyori", 96, 4),
                Field("TrackCD", 100, 2),
                Field("Track", 100, 2, TrackSurfaceShort),
                Field("RecKubun", 102, 1, RecordKindLabel),
                Field("Time", 103, 4),
                Indexed("Bamei", 120, 36, 1, kHolders, kHolderStride, Trimmed),
                Indexed("Futan", 198, 3, 1, kHolders, kHolderStride, WeightCarried),
                Indexed("Kisi", 206, 34, 1, kHolders, kHolderStride, Trimmed),
            }}));
  return layout;
}

}  // namespace corvane
