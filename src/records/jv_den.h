// JvDen: one RA record (race details: names, conditions, distance, track, prize money, weather
// and going, lap and furlong times). The race lists and every sheet with a race header read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_reader.h"

namespace corvane {

class JvDen : public RecordReader {
 public:
  static constexpr std::size_t kLength = 1272;
  // The condition code of the youngest age group. The class texts read it; it is no member
  // of its own, but record builders need its place.
  static constexpr Member kConditionCode = Field("JokenCode", 635, 3);

  static const RecordLayout& TypeLayout();

  JvDen();

  // Read of a past race: the record is cleared first, and File() is true only for a record
  // that carries a result kind ("7", "8", "9", "A", "B").
  bool Jv_OLD(const std::filesystem::path& path);

  std::string G1_Number() const;
  std::string Hondai() const;
  std::string Fukudai() const;
  std::string Ryakusyo10() const;
  std::string Ryakusyo6() const;
  std::string Ryakusyo3() const;
  std::string Grade() const;
  std::string Sara() const;
  std::string Kigo() const;
  std::string Juryo() const;
  std::string Kyori() const;
  std::string TrackCD() const;
  std::string Track() const;
  std::string TrackRyaku() const;
  std::string TrackRL() const;
  std::string TrackUchiSoto() const;
  std::string Course() const;
  std::string Honsyokin(int place) const;  // 1-7
  std::string HassoTime() const;
  std::string Tosu() const;
  std::string Tenki() const;
  std::string JotaiSiba() const;
  std::string JotaiDirt() const;
  std::string LapTime(int n) const;  // 1-25
  std::string SyogaiMileTime() const;
  std::string HaronTimeS3() const;
  std::string HaronTimeS4() const;
  std::string HaronTimeL3() const;
  std::string HaronTimeL4() const;

  std::string StartTime() const;
  std::string LuckeyNumber() const;
  std::string Class() const;
  std::string ClassREIWA() const;
  std::string JokenREIWA() const;
};

// The class texts of a race from its grade label and its condition code (three characters).
// Class: both class systems side by side ("２勝1000"); ClassREIWA: the current class name;
// JokenREIWA: the former prize-money class of a win-count class.
std::string RaceClass(std::string_view grade, std::string_view condition);
std::string RaceClassReiwa(std::string_view grade, std::string_view condition);
std::string RaceJokenReiwa(std::string_view condition);

// The race-key members with Baba, JvDate, xDate and DateBabaRace: what RA and SE records
// share (they have no weekday member).
std::vector<Member> RaceKeyAndDateMembers();

// A three-digit tenths-of-a-second field as "34.5"; "000" gives the empty text.
std::string TenthsTime(std::string_view field);

}  // namespace corvane
