// H1 vote counts of one race: tickets sold per win, place, bracket quinella, quinella,
// quinella place, exacta and trio combination, their popularity, and the totals.
#pragma once

#include <string>

#include "records/record_reader.h"

namespace corvane {

class JvHyo : public RecordReader {
 public:
  static constexpr std::size_t kLength = 28955;
  static const RecordLayout& RecordLayoutH1();

  JvHyo();

  int Runners() const { return runners_; }
  std::string Tosu() const { return Get("Tosu"); }
  // Sale flag of bet type i (1 win ... 7 trio), raw.
  std::string Hatubai(int i) const { return Get("Hatubai", i); }

  // Slot members, raw (leading zeros kept). Win and place slot n is horse n (1 to 28);
  // bracket slots 1 to 36, quinella and quinella-place 1 to 153, exacta 1 to 306, trio 1 to
  // 816, each in ascending order of the combination.
  std::string HyoTan_Uma(int n) const { return Get("HyoTan_Uma", n); }
  std::string HyoTan(int n) const { return Get("HyoTan", n); }
  std::string HyoTan_Ninki(int n) const { return Get("HyoTan_Ninki", n); }
  std::string HyoFuk(int n) const { return Get("HyoFuk", n); }
  std::string HyoWak_Uma1(int n) const { return Get("HyoWak_Uma1", n); }
  std::string HyoWak_Uma2(int n) const { return Get("HyoWak_Uma2", n); }
  std::string HyoWak(int n) const { return Get("HyoWak", n); }
  std::string HyoUma_Uma1(int n) const { return Get("HyoUma_Uma1", n); }
  std::string HyoUma_Uma2(int n) const { return Get("HyoUma_Uma2", n); }
  std::string HyoUma(int n) const { return Get("HyoUma", n); }
  std::string HyoWide(int n) const { return Get("HyoWide", n); }
  std::string HyoTan2_Uma1(int n) const { return Get("HyoTan2_Uma1", n); }
  std::string HyoTan2_Uma2(int n) const { return Get("HyoTan2_Uma2", n); }
  std::string HyoTan2(int n) const { return Get("HyoTan2", n); }
  std::string HyoFuk3_Uma1(int n) const { return Get("HyoFuk3_Uma1", n); }
  std::string HyoFuk3_Uma2(int n) const { return Get("HyoFuk3_Uma2", n); }
  std::string HyoFuk3_Uma3(int n) const { return Get("HyoFuk3_Uma3", n); }
  std::string HyoFuk3(int n) const { return Get("HyoFuk3", n); }
  // Total and returned count of bet type i (1 to 7), raw eleven characters.
  std::string HyoTotal(int i) const { return Get("HyoTotal", i); }
  std::string HyoTotalHenkan(int i) const { return Get("HyoTotalHenkan", i); }

  // Bracket of horse h for the cached number of runners.
  int Wakjun(int h) const;

 protected:
  void AfterRead() override;

 private:
  int runners_ = 0;
};

}  // namespace corvane
