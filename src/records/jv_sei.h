// JvSei: one SE record, one horse in one race: first its entry (bracket, number, weight
// carried, jockey, trainer, owner), later its result (placing, time, margin, corners, odds,
// popularity, last furlongs) and the data-mining forecast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "records/record_reader.h"

namespace corvane {

class JvSei : public RecordReader {
 public:
  static constexpr std::size_t kLength = 555;

  static const RecordLayout& TypeLayout();

  JvSei();

  // Read of a past run: File() is true whenever a record was read; callers that need a
  // result test DataKubunKakutei() or DataFile().
  bool Jv_OLD(const std::filesystem::path& path);

  std::string Wak() const;
  std::string UmaNo() const;
  std::string Uma() const;  // "ﾄﾘｹｼ" for a horse scratched before the draw
  std::string KettoNo() const;
  std::string Bamei() const;
  std::string Sex() const;
  std::string Keiro() const;
  std::string Age() const;
  std::string Tozai() const;
  std::string ChokCode() const;
  std::string Chok() const;
  std::string Banusi() const;
  std::string Futan() const;
  std::string Blinker() const;
  std::string KisiCode() const;
  std::string Kisi() const;
  std::string Minarai() const;
  std::string Batai() const;
  std::string ZogenFugo() const;
  std::string ZogenSa() const;
  std::string Ijo() const;
  std::string ChakuNyusen() const;
  std::string ChakuKakutei() const;
  std::string Time() const;
  std::string Chakusa() const;
  std::string Corner(int n) const;  // 1-4
  std::string Odds() const;
  std::string Ninki() const;
  std::string HaronTimeL3() const;
  std::string ChakuWinName(int n) const;  // 1-3
  std::string TimeDiff() const;
  std::string DataMiningTime() const;
  std::string DataMiningGosaP() const;
  std::string DataMiningGosaM() const;
  std::string DataMiningRank() const;
  std::string Kyakusitu() const;

  std::string Zogen() const;
  // -1 when the record carries a result (preliminary or final), 0 otherwise.
  std::int16_t DataFile() const;
  // -1 when the record carries the final result, 0 otherwise.
  std::int16_t DataKubunKakutei() const;
};

// The win odds text of a four-digit odds-times-ten field: "0123" gives " 12.3".
std::string WinOddsText(std::string_view field);
// The time difference text of a sign and three digits: "+012" gives "+1.2".
std::string TimeDiffText(std::string_view field);

}  // namespace corvane
