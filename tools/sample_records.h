// The sample world as JV-Data records: one routine per record type, each returning the
// record's bytes (CP932, CR LF included) built with RecordBuilder.
#pragma once

#include <string>

#include "tools/sample_odds.h"
#include "tools/sample_world.h"

namespace corvane {

class SampleRecords {
 public:
  explicit SampleRecords(const SampleWorld& world) : w_(world) {}

  // Race-day records. `kubun` is the data kubun; results are filled for the kubun that carry
  // them.
  std::string RA(const SampleRace& race, char kubun, const std::string& makeDate) const;
  std::string SE(const SampleRace& race, const SampleRunner& runner, char kubun,
                 const std::string& makeDate) const;
  std::string HR(const SampleRace& race, const RaceBook& book, char kubun,
                 const std::string& makeDate) const;
  // Odds record O1 ... O6 (`type` 1-6); `announced` is mmddhhmm for intermediate odds.
  std::string Odds(int type, const SampleRace& race, const RaceBook& book, char kubun,
                   const std::string& announced, const std::string& makeDate) const;
  std::string H1(const SampleRace& race, const RaceBook& book, char kubun,
                 const std::string& makeDate) const;
  std::string H6(const SampleRace& race, const RaceBook& book, char kubun,
                 const std::string& makeDate) const;
  std::string WH(const SampleRace& race, const std::string& makeDate) const;
  std::string DM(const SampleRace& race, const std::string& makeDate) const;
  std::string JC(const SampleRace& race, const SampleRunner& runner, const std::string& makeDate) const;
  std::string AV(const SampleRace& race, const SampleRunner& runner, const std::string& makeDate) const;
  std::string TC(const SampleRace& race, const std::string& makeDate) const;
  std::string CC(const SampleRace& race, const std::string& makeDate) const;
  std::string WE(const SampleWeather& weather, const std::string& makeDate) const;
  std::string TK(const SampleRegistration& reg, char kubun, const std::string& makeDate) const;
  std::string RC(const SampleRace& race, const std::string& makeDate) const;

  // Masters.
  std::string UM(int horse, const std::string& makeDate, std::size_t length = 0) const;
  std::string KS(int jockey, const std::string& makeDate) const;
  std::string CH(int trainer, const std::string& makeDate) const;
  std::string BR(int breeder, const std::string& makeDate) const;
  std::string BN(int owner, const std::string& makeDate) const;

  // The companion program's records.
  std::string HS(int horse, const std::string& makeDate) const;
  std::string HY(int horse, const std::string& makeDate) const;
  std::string YS(const std::string& date, const std::string& course, int kaiji, int nichi,
                 char kubun, const std::string& makeDate) const;

 private:
  const SampleWorld& w_;
};

// "ステークス" cut to "Ｓ" the way short race names write it; then at most `chars` characters.
std::string ShortRaceName(const std::string& name, std::size_t chars);

}  // namespace corvane
