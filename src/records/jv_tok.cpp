/*
 * Defines the TK layout, built once. It holds the race names and conditions, two computed members,
 * and 300 horse slots spaced kHorseStride bytes apart. RaceClass reads the Grade member and one
 * JyokenCD slot from the same reader. LuckeyNumber derives a number from the race date. AfterRead
 * caches Tosu as a number after each read, so TosuCount needs no parsing.
 */
#include "records/jv_tok.h"

#include <cstdlib>

#include "records/code_table.h"
#include "records/code_tables.h"
#include "records/record_fields.h"
#include "records/text_routines.h"

namespace corvane {
namespace {

constexpr std::size_t kHorseStride = 70;

constexpr CodeLabel kExchange[] = {{"1", "地"}, {"2", "外"}};

// Maps the one-byte exchange code to its label through kExchange.
std::string ExchangeLabel(std::string_view code) { return LookUp(kExchange, code); }

// A graded race shows its grade; a plain special race, or one without a grade, shows the
// condition of its youngest age group.
std::string RaceClass(const RecordReader& r, int) {
  // Uses the converted grade label, so the test against "特別" compares labels, not raw codes.
  std::string grade = r.Get("Grade");
  if (!grade.empty() && grade != "特別") return grade;
  // Slot kYoungestCondition, which is 5, of the raw condition codes is converted to its short
  // label.
  return ConditionShortLabel(r.Get("JyokenCD", JvTok::kYoungestCondition));
}

std::string LuckyOfRaceDate(const RecordReader& r, int) {
  return std::to_string(LuckyNumber(r.xDate()));
}

}  // namespace

const RecordLayout& JvTok::TypeLayout() {
  // TrackRyaku and TrackRL read the same two bytes at 641, one through the surface converter and
  // one through the turn converter.
  static const RecordLayout layout(
      "TK", kLength,
      Join({RaceKeyMembers(), RaceDateMembers(true, false),
            {
                Computed("LuckeyNumber", LuckyOfRaceDate),
                Field("Hondai", 33, 60, Trimmed),
                Field("Fukudai", 93, 60, Trimmed),
                Field("Ryakusyo6", 593, 12, Trimmed),
                Field("Grade", 615, 1, GradeLabel),
                Field("Sara", 616, 2, RaceTypeLabel),
                Field("Kigo", 618, 3, RaceSymbolLabel),
                Field("Juryo", 621, 1, WeightTypeLabel),
                Indexed("JyokenCD", 622, 3, 1, 5, 3),
                Computed("Class", RaceClass),
                Field("Kyori", 637, 4),
                Field("TrackRyaku", 641, 2, TrackSurfaceShort),
                Field("TrackRL", 641, 2, TrackTurnShort),
                Field("Course", 643, 2),
                Field("Tosu", 653, 3),
                Indexed("UmaNo", 656, 3, 1, kHorses, kHorseStride),
                Indexed("UmaKetto", 659, 10, 1, kHorses, kHorseStride),
                Indexed("UmaBamei", 669, 36, 1, kHorses, kHorseStride),
                Indexed("UmaKigo", 705, 2, 1, kHorses, kHorseStride, HorseSymbolLabel),
                Indexed("UmaSex", 707, 1, 1, kHorses, kHorseStride, SexLabel),
                Indexed("UmaTozai", 708, 1, 1, kHorses, kHorseStride, AffiliationLabel),
                Indexed("UmaChokCode", 709, 5, 1, kHorses, kHorseStride),
                Indexed("UmaChok", 714, 8, 1, kHorses, kHorseStride),
                Indexed("UmaFutan", 722, 3, 1, kHorses, kHorseStride, WeightCarried),
                Indexed("UmaKoryu", 725, 1, 1, kHorses, kHorseStride, ExchangeLabel),
            }}));
  return layout;
}

void JvTok::AfterRead() {
  // Recomputed after every read; a blank or non-numeric Tosu makes atoi return 0.
  tosu_ = static_cast<std::int16_t>(std::atoi(LeadingNumber(Get("Tosu")).c_str()));
}

}  // namespace corvane
