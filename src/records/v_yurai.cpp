/*
 * Builds the fixed layout of the 123-byte HY record, which is the shared header members followed
 * by the pedigree number, the trimmed horse name and the untrimmed name origin.
 */
#include "records/v_yurai.h"

#include "records/record_fields.h"

namespace corvane {

const RecordLayout& vYURAI::TypeLayout() {
  // This is a function-local static, so the layout is built on the first call and the same
  // instance is shared by every vYURAI.
  static const RecordLayout layout("HY", kLength,
                                   Join({HeaderMembers(),
                                         {
                                             Field("KettoNo", 12, 10),
                                             Field("Bamei", 22, 36, Trimmed),
                                             Field("Yurai", 58, 64),
                                         }}));
  return layout;
}

}  // namespace corvane
