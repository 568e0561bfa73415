// JvUma: one UM record, the master data of a racehorse: pedigree number, birth date, the
// three-generation pedigree names, breeder, birthplace, owner, accumulated prize money,
// finishing-place counts by condition and running-style counts.
//
// UM comes in two layouts. JV-Data 4.9 (2023) widened breeding numbers from 8 to 10 digits
// and breeder codes from 6 to 8, which moved every field after the pedigree: the current
// layout is 1609 bytes, the older one (still in stores filled before) 1577. The reader picks
// the layout from where the file's first line ends; members return the same in both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/record_reader.h"

namespace corvane {

class JvUma : public RecordReader {
 public:
  static constexpr std::size_t kLength = 1609;       // current layout
  static constexpr std::size_t kOlderLength = 1577;  // before JV-Data 4.9

  static const RecordLayout& CurrentLayout();
  static const RecordLayout& OlderLayout();

  JvUma();

  std::string KettoNo() const;
  std::string BirthDateYear() const;
  std::string BirthDateMonth() const;
  std::string BirthDateDay() const;
  std::string KettoBamei(int n) const;  // 1-14
  std::string Breeder() const;
  std::string Sanchi() const;
  std::string Banusi() const;
  std::string RuikeiHonsyoHeiti() const;
  std::string RuikeiHonsyoSyogai() const;
  std::string RuikeiSyutokuHeichi() const;
  std::string RuikeiSyutokuSyogai() const;
  std::string ChakuSogo(int place) const;                // place 1-6
  std::string ChakuChuo(int place) const;                // place 1-6
  std::string ChakuBaba(int track, int place) const;     // track 1-7
  std::string ChakuJotai(int going, int place) const;    // going 1-12
  std::string ChakuKyori(int band, int place) const;     // band 1-6
  std::string Kyakusitu(int n) const;                    // 1-4

  std::string BirthDay() const;
  std::int16_t LuckeyNumber() const;

  // Finishing records "w-s-t-o" (wins, seconds, thirds, the rest).
  std::string Sei_Total() const;
  std::string Sei_Chuo() const;
  std::string Sei_Baba(std::string_view surface) const;            // "芝", "ダ", "障"
  std::string Sei_Baba_OmoFuryo(std::string_view surface) const;   // "芝", "ダ", "障"
  std::string Sei_Kyori(std::string_view band) const;  // "短距離", "中距離", "長距離"
  std::string Sei_Chok_Right_Left(std::string_view direction) const;  // "直", "右", "左"

  // The table's members, the count grids as name(i,j), and the records that take a text.
  std::vector<std::pair<std::string, std::string>> Inspect() const override;

 protected:
  const RecordLayout* LayoutForLineLength(std::size_t lineLength) const override;
  bool HasLayoutVariants() const override { return true; }

 private:
  std::string Slot(int slot, int index = 0) const;
  std::string Grid(int slot, int row, int rows, int place) const;
};

}  // namespace corvane
