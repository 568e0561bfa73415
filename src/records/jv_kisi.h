// KS jockey masters, and what they share with the CH trainer masters: the recent graded-race
// wins and the statistics blocks of this year, last year and the whole career.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "records/record_reader.h"

namespace corvane {

// A staff master record (KS or CH). Both read the first record of their file and lay out
// their graded wins and statistics blocks the same way, from different places.
class StaffMasterReader : public RecordReader {
 public:
  // Finishing-position counts (k = 1 to 6: first to fifth, then all worse), each right-aligned
  // in six characters. Blocks y: 1 this year, 2 last year, 3 career.
  std::string ChakuKaisuHeichi_Honnen(int k) const { return Get("ChakuKaisuHeichi_Honnen", k); }
  std::string ChakuKaisuHeichi_Zennen(int k) const { return Get("ChakuKaisuHeichi_Zennen", k); }
  std::string ChakuKaisuHeichi_Ruikei(int k) const { return Get("ChakuKaisuHeichi_Ruikei", k); }
  std::string ChakuKaisuSyogai_Honnen(int k) const { return Get("ChakuKaisuSyogai_Honnen", k); }
  std::string ChakuKaisuSyogai_Zennen(int k) const { return Get("ChakuKaisuSyogai_Zennen", k); }
  std::string ChakuKaisuSyogai_Ruikei(int k) const { return Get("ChakuKaisuSyogai_Ruikei", k); }
  // Racecourse entry j (1 to 20): 2c - 1 flat and 2c jump of racecourse c in the order 札幌,
  // 函館, 福島, 新潟, 東京, 中山, 中京, 京都, 阪神, 小倉.
  std::string ChakuKaisuJyo(int y, int j, int k) const;
  // Distance class d (1 to 6): turf to 1600 m, to 2200 m, over 2200 m, then dirt likewise.
  std::string ChakuKaisuKyori(int y, int d, int k) const;
  // The members behind those grids for year block y (1-3), "" outside: entry j's count k is
  // index (j - 1) * 6 + k. A sheet of thousands of records looks them up once.
  static std::string_view JyoMemberName(int y);
  static std::string_view KyoriMemberName(int y);

  // Graded-race win slot s (1 to 3).
  std::string Jusyo_Date(int s) const { return Get("Jusyo_Date", s); }
  std::string Jusyo_Baba(int s) const { return Get("Jusyo_Baba", s); }
  std::string Jusyo_Race(int s) const { return Get("Jusyo_Race", s); }
  std::string Jusyo_Grade(int s) const { return Get("Jusyo_Grade", s); }
  std::string Jusyo_Hondai(int s) const { return Get("Jusyo_Hondai", s); }
  std::string Jusyo_Bamei(int s) const { return Get("Jusyo_Bamei", s); }

  std::string BirthDay() const { return Get("BirthDay"); }
  std::string LisenceDay() const { return Get("LisenceDay"); }
  std::string Sex() const { return Get("Sex"); }
  std::string Tozai() const { return Get("Tozai"); }
  std::string Syotai() const { return Get("Syotai"); }

  // The counts by racecourse and by distance as name(y,j,k); the rest as the table says.
  std::vector<std::pair<std::string, std::string>> Inspect() const override;

 protected:
  explicit StaffMasterReader(const RecordLayout& layout);

  // Members of the graded-win slots from `start` and of the statistics blocks from `stats`.
  static std::vector<Member> GradedWinMembers(std::size_t start);
  static std::vector<Member> StatisticsMembers(std::size_t stats);
};

class JvKisi : public StaffMasterReader {
 public:
  static constexpr std::size_t kLength = 4173;
  static const RecordLayout& RecordLayoutKS();

  JvKisi();

  std::string KisiCode() const { return Get("KisiCode"); }
  std::string Kisi() const { return Get("Kisi"); }
  std::string KisiKanaMyoji() const { return Get("KisiKanaMyoji"); }
  std::string KisiKanaName() const { return Get("KisiKanaName"); }
  // Riding qualification: "地外", "平障", "平地", "障害", or empty.
  std::string Sikaku() const { return Get("Sikaku"); }
  std::string Minarai() const { return Get("Minarai"); }
};

}  // namespace corvane
