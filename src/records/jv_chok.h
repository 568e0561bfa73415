// CH trainer masters: the jockey master's twin without riding fields.
#pragma once

#include <string>

#include "records/jv_kisi.h"

namespace corvane {

class JvChok : public StaffMasterReader {
 public:
  static constexpr std::size_t kLength = 3862;
  static const RecordLayout& RecordLayoutCH();

  JvChok();

  std::string ChokCode() const { return Get("ChokCode"); }
  std::string Chok() const { return Get("Chok"); }
  std::string ChokKanaMyoji() const { return Get("ChokKanaMyoji"); }
  std::string ChokKanaName() const { return Get("ChokKanaName"); }
};

}  // namespace corvane
