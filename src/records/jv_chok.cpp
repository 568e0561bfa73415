/*
 * Defines the layout of the CH record, each field by name, start position and width, and builds
 * JvChok's reader on that layout.
 */
#include "records/jv_chok.h"

#include "records/code_tables.h"

namespace corvane {

// The layout is built once, on first use, and shared by every JvChok. Positions start at 1, and
// each field begins where the one before it ends: 4 plus 8 gives 12 for ChokCode. Syotai starts at
// 196 and runs 20 wide, ending at 215, so the graded-win members start at 216.
const RecordLayout& JvChok::RecordLayoutCH() {
  static const RecordLayout layout(
      "CH", kLength,
      Join({
          {
              Field("RecordSpec", 1, 2),
              Field("DataKubun", 3, 1),
              Field("MakeDate", 4, 8, SlashedDate),
              Field("ChokCode", 12, 5),
              Field("DelKubun", 17, 1),
              Field("LisenceDay", 18, 8, SlashedDate),
              Field("LisenceDel", 26, 8, SlashedDate),
              Field("BirthDay", 34, 8, SlashedDate),
              Field("Chok", 42, 34, Trimmed),
              Field("ChokKanaMyoji", 76, 15, Trimmed),
              Field("ChokKanaName", 91, 15, Trimmed),
              Field("ChokRyaku", 106, 8, Trimmed),
              Field("ChokEng", 114, 80, Trimmed),
              Field("Sex", 194, 1, SexLabel),
              Field("Tozai", 195, 1, AffiliationLabel),
              Field("Syotai", 196, 20, Trimmed),
          },
          GradedWinMembers(216),
          StatisticsMembers(705),
      }));
  return layout;
}

JvChok::JvChok() : StaffMasterReader(RecordLayoutCH()) {}

}  // namespace corvane
