// Which layout the builders use for each record type: the readers' own tables, so builders
// and readers share every position.
#include <stdexcept>
#include <string>

#include "records/jv_chok.h"
#include "records/jv_den.h"
#include "records/jv_hyo.h"
#include "records/jv_hyo3.h"
#include "records/jv_kisi.h"
#include "records/jv_pay.h"
#include "records/jv_rec.h"
#include "records/jv_sch.h"
#include "records/jv_sei.h"
#include "records/jv_tok.h"
#include "records/jv_uma.h"
#include "records/v_dmt.h"
#include "records/v_fuk.h"
#include "records/v_jokey.h"
#include "records/v_shijyo.h"
#include "records/v_tan.h"
#include "records/v_tan3.h"
#include "records/v_tkg.h"
#include "records/v_uma.h"
#include "records/v_wak.h"
#include "records/v_wide.h"
#include "records/v_yurai.h"
#include "tools/record_builder.h"
#include "tools/stored_layouts.h"

namespace corvane {
namespace {

// Returns the layout a reader uses for `type`, or nullptr when the type is not read or `length`
// matches none of its layouts; length 0 means the current layout.
const RecordLayout* ReaderLayout(std::string_view type, std::size_t length) {
  // pick accepts a layout only when no length was asked for or the length equals the layout's own.
  const auto pick = [length](const RecordLayout& current) -> const RecordLayout* {
    return length == 0 || length == current.Length() ? &current : nullptr;
  };
  if (type == "RA") return pick(JvDen::TypeLayout());
  if (type == "SE") return pick(JvSei::TypeLayout());
  // UM and HS also keep an older layout, chosen only by an exact match of its length. Any other
  // length goes through pick against the current one, so UM with kOlderLength gets OlderLayout and
  // UM with 0 gets CurrentLayout.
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
  if (type == "HR") return pick(JvPay::RecordLayoutHR());
  if (type == "H1") return pick(JvHyo::RecordLayoutH1());
  if (type == "H6") return pick(JvHyo3::RecordLayoutH6());
  if (type == "O1") return pick(vWak::RecordLayoutO1());
  if (type == "O2") return pick(vUma::RecordLayoutO2());
  if (type == "O3") return pick(vWide::RecordLayoutO3());
  if (type == "O4") return pick(vTan::RecordLayoutO4());
  if (type == "O5") return pick(vFuk::RecordLayoutO5());
  if (type == "O6") return pick(vTan3::RecordLayoutO6());
  if (type == "KS") return pick(JvKisi::RecordLayoutKS());
  if (type == "CH") return pick(JvChok::RecordLayoutCH());
  return nullptr;
}

}  // namespace

// Reader layouts are tried first, so a type that has both a reader layout and a stored-only layout
// builds with the reader's. The stored-only table is used only when ReaderLayout returns nullptr.
const RecordLayout& BuilderLayout(std::string_view type, std::size_t length) {
  if (const RecordLayout* l = ReaderLayout(type, length)) return *l;
  if (const RecordLayout* l = StoredOnlyLayout(type, length)) return *l;
  // The message names the length only when one was asked for.
  throw std::logic_error("record builder: no layout for " + std::string(type) +
                         (length ? " of " + std::to_string(length) + " bytes" : std::string()));
}

}  // namespace corvane
