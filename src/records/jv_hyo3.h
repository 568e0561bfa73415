// H6 vote counts of one race: tickets sold per trifecta combination. The record is one text
// line of about 100 kB, read from the first line of its file.
#pragma once

#include <string>

#include "records/record_reader.h"

namespace corvane {

class JvHyo3 : public RecordReader {
 public:
  // The line and its CR LF.
  static constexpr std::size_t kLength = 102890;
  static const RecordLayout& RecordLayoutH6();

  JvHyo3();

  // The first line of the file becomes the record; a file without any line loads nothing.
  // Fields past the end of a short line read as empty.
  bool Jv_Open_Loop(const std::filesystem::path& path) override;

  int Runners() const { return runners_; }
  std::string Tosu() const { return Get("Tosu"); }
  // Slot n (1 to 4896): the three horse numbers (two digits each), the count, raw.
  std::string HyoTan3_Uma1(int n) const { return Get("HyoTan3_Uma1", n); }
  std::string HyoTan3_Uma2(int n) const { return Get("HyoTan3_Uma2", n); }
  std::string HyoTan3_Uma3(int n) const { return Get("HyoTan3_Uma3", n); }
  std::string HyoTan3(int n) const { return Get("HyoTan3", n); }
  std::string HyoTotal() const { return Get("HyoTotal"); }
  std::string HyoTotalHenkan() const { return Get("HyoTotalHenkan"); }

 protected:
  void AfterRead() override;

 private:
  int runners_ = 0;
};

}  // namespace corvane
