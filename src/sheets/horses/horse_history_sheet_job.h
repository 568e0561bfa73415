// The state of one horse-history export and the routine both sheets share: one horse's block
// (header row, record labels, runs with their races, record summary, formats, market price and
// name origin) below the horse line its sheet has written.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "acquire/store_paths.h"
#include "core/app_window.h"
#include "core/settings.h"
#include "records/jv_den.h"
#include "records/jv_sei.h"
#include "sheets/model/worksheet.h"

namespace corvane {

// Lets the window's events through at most every few milliseconds: a horse's history reads
// dozens of files, and the window need not redraw after each.
class EventTimer {
 public:
  explicit EventTimer(AppWindow& window) : window_(window) {}
  void Tick();

 private:
  AppWindow& window_;
  std::chrono::steady_clock::time_point last_{};
};

// The RA records of past races read in this export, by the run's race key: runners of a
// meeting share many past races. A race whose file is missing or holds another race is
// remembered as missing.
class PastRaceCache {
 public:
  const JvDen* Find(const StoreFolders& folders, const JvSei& run);

 private:
  std::map<std::string, std::unique_ptr<JvDen>, std::less<>> races_;
};

struct HorseHistoryJob {
  HorseHistoryJob(AppWindow& w, const Settings& s)
      : window(w), folders(StoreFolders::From(s)), market(s.HoseSijyo == 1), origin(s.HoseYurai == 1), events(w) {}

  AppWindow& window;
  StoreFolders folders;
  bool market;  // HoseSijyo: the market price in the horse line
  bool origin;  // HoseYurai: the name origin in the horse line
  EventTimer events;
  PastRaceCache races;
  int progress = 0;  // horses written in this export
};

// The block of the horse with pedigree number `kettoNo` whose header row is `headerRow`, for
// a race on `raceDate` (yyyymmdd; the newest run's interval is counted to `raceJvDate`,
// yyyy/mm/dd). Returns the number of runs written. With a `status`, the status bar shows it
// followed by " RACE:" and the number of run files found.
int WriteHorseBlock(HorseHistoryJob& job, Worksheet& sheet, int headerRow, const std::string& kettoNo,
                    std::string_view raceDate, const std::string& raceJvDate, const std::string* status);

}  // namespace corvane
