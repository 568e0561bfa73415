// Which layout the builders use for each record type: the readers' own tables, so builders
// and readers share every position.
#include <stdexcept>
#include <string>

#include "records/jv_den.h"
#include "records/jv_rec.h"
#include "records/jv_sch.h"
#include "records/jv_sei.h"
#include "records/jv_tok.h"
#include "records/jv_uma.h"
#include "records/v_dmt.h"
#include "records/v_jokey.h"
#include "records/v_shijyo.h"
#include "records/v_tkg.h"
#include "records/v_yurai.h"
#include "tools/record_builder.h"
#include "tools/stored_layouts.h"

namespace corvane {
namespace {

const RecordLayout* ReaderLayout(std::string_view type, std::size_t length) {
  const auto pick = [length](const RecordLayout& current) -> const RecordLayout* {
    return length == 0 || length == current.Length() ? &current : nullptr;
  };
  if (type == "RA") return pick(JvDen::TypeLayout());
  if (type == "SE") return pick(JvSei::TypeLayout());
  if (type == "UM")
    return length == JvUma::kOlderLength ? &JvUma::OlderLayout() : pick(JvUma::CurrentLayout());
  if (type == "RC") return pick(JvRec::TypeLayout());
  if (type == "WH") return pick(vTkg::TypeLayout());
  if (type == "DM") return pick(vDmt::TypeLayout());
  if (type == "JC") return pick(vJokey::TypeLayout());
  if (type == "TK") return pick(JvTok::TypeLayout());
  if (type == "HS")
    return length == vSHIJYO::OlderLayout().Length() ? &vSHIJYO::OlderLayout()
                                                     : pick(vSHIJYO::TypeLayout());
  if (type == "HY") return pick(vYURAI::TypeLayout());
  if (type == "YS") return pick(JvSch::TypeLayout());
  return nullptr;
}

}  // namespace

const RecordLayout& BuilderLayout(std::string_view type, std::size_t length) {
  if (const RecordLayout* l = ReaderLayout(type, length)) return *l;
  if (const RecordLayout* l = StoredOnlyLayout(type, length)) return *l;
  throw std::logic_error("record builder: no layout for " + std::string(type) +
                         (length ? " of " + std::to_string(length) + " bytes" : std::string()));
}

}  // namespace corvane
