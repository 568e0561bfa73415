#include "records/v_jokey.h"

#include "records/code_tables.h"
#include "records/record_fields.h"

namespace corvane {

// DateBabaRace of this record is the 10-character day-and-course key, without the race.
const RecordLayout& vJokey::TypeLayout() {
  static const RecordLayout layout(
      "JC", kLength,
      Join({RaceKeyMembers(), RaceDateMembers(false),
            {
                Field("HappyoTime", 28, 8),
                Field("UmaNo", 36, 2),
                Field("Bamei", 38, 36, Trimmed),
                Field("Futan", 74, 3, WeightCarried),
                Field("KisiCode", 77, 5),
                Field("Kisi", 82, 34, Trimmed),
                Field("Minarai", 116, 1, ApprenticeMark),
            }}));
  return layout;
}

}  // namespace corvane
