/*
 * Maps a record type ID to a new reader. Types in the factory table get their own reader class;
 * any other type gets a plain RecordReader over a layout of the race-key and race-date members,
 * sized by the length passed in and kept in a shared cache. Factories builds its table once, on
 * first use, and MakeReaderFor, HasReaderFor and ReaderTypes all read that one table, so a type
 * added there is made, reported and listed alike.
 */
#include "records/reader_registry.h"

#include <map>
#include <mutex>
#include <string>

#include "records/jv_rec.h"
#include "records/jv_sch.h"
#include "records/jv_tok.h"
#include "records/v_dmt.h"
#include "records/v_jokey.h"
#include "records/v_shijyo.h"
#include "records/v_tkg.h"
#include "records/v_yurai.h"

#include "records/jv_den.h"
#include "records/jv_sei.h"
#include "records/jv_uma.h"
#include "records/v_wak.h"
#include "records/v_uma.h"
#include "records/v_wide.h"
#include "records/v_tan.h"
#include "records/v_fuk.h"
#include "records/v_tan3.h"
#include "records/jv_pay.h"
#include "records/jv_hyo.h"
#include "records/jv_hyo3.h"
#include "records/jv_chok.h"

namespace corvane {
namespace {

using Factory = std::unique_ptr<RecordReader> (*)();

// Record type -> reader class. Each reader adds its line here.
const std::map<std::string_view, Factory>& Factories() {
  // A function-local static, built on the first call (thread-safe since C++11); the string_view
  // keys point at string literals, which live for the whole program, and each captureless lambda
  // converts to the Factory function pointer.
  static const std::map<std::string_view, Factory> table = {
      {"RC", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvRec>(); }},
      {"WH", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vTkg>(); }},
      {"DM", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vDmt>(); }},
      {"JC", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vJokey>(); }},
      {"TK", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvTok>(); }},
      {"HS", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vSHIJYO>(); }},
      {"HY", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vYURAI>(); }},
      {"YS", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvSch>(); }},
      {"RA", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvDen>(); }},
      {"SE", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvSei>(); }},
      {"UM", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvUma>(); }},
      {"O1", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vWak>(); }},
      {"O2", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vUma>(); }},
      {"O3", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vWide>(); }},
      {"O4", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vTan>(); }},
      {"O5", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vFuk>(); }},
      {"O6", []() -> std::unique_ptr<RecordReader> { return std::make_unique<vTan3>(); }},
      {"HR", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvPay>(); }},
      {"H1", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvHyo>(); }},
      {"H6", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvHyo3>(); }},
      {"KS", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvKisi>(); }},
      {"CH", []() -> std::unique_ptr<RecordReader> { return std::make_unique<JvChok>(); }},
  };
  return table;
}

// Layouts of the common members for types without a reader class, one per length met.
const RecordLayout& CommonLayout(std::size_t length) {
  // The mutex serializes concurrent calls around the shared map, and each layout lives until the
  // program ends, so the reference returned to a reader stays valid.
  static std::mutex mutex;
  static std::map<std::size_t, std::unique_ptr<RecordLayout>> layouts;
  std::lock_guard lock(mutex);
  // operator[] inserts an empty pointer for a new length, so the check below builds a layout only
  // the first time that length is met.
  auto& slot = layouts[length];
  if (!slot)
    slot = std::make_unique<RecordLayout>("", length, Join({RaceKeyMembers(), RaceDateMembers()}));
  return *slot;
}

}  // namespace

// A length of 0 is looked up as 1, so an empty first line shares the layout of length 1.
std::unique_ptr<RecordReader> MakeReaderFor(std::string_view recordType, std::size_t lineLength) {
  const auto& table = Factories();
  if (auto it = table.find(recordType); it != table.end()) return it->second();
  return std::make_unique<RecordReader>(CommonLayout(lineLength == 0 ? 1 : lineLength));
}

// Like MakeReaderFor, checks only the factory table; the common-member fallback does not count.
bool HasReaderFor(std::string_view recordType) { return Factories().contains(recordType); }

std::vector<std::string_view> ReaderTypes() {
  // std::map keeps its keys in byte order, so the list comes out as "CH", "DM", "H1", "H6", "HR",
  // and so on.
  std::vector<std::string_view> types;
  for (const auto& entry : Factories()) types.push_back(entry.first);
  return types;
}

}  // namespace corvane
