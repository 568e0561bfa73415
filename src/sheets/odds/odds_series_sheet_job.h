// The state of one time-series export and the routine that writes one race's workbook from
// the series readers the export opened for it.
#pragma once

#include <string>
#include <string_view>

#include "core/app_window.h"
#include "core/settings.h"
#include "records/odds_common.h"
#include "records/v_fuk.h"
#include "records/v_tan.h"
#include "records/v_tan3.h"
#include "records/v_uma.h"
#include "records/v_wak.h"
#include "records/v_wide.h"

namespace corvane {

// The six series readers of a race, created for the race and released after it.
struct SeriesReaders {
  vWak wak;
  vUma uma;
  vWide wide;
  vTan tan;
  vFuk fuk;
  vTan3 tan3;

  OddsReader& ByPrefix(std::string_view prefix);
};

struct SeriesJob {
  SeriesJob(AppWindow& w, const Settings& s, int source) : window(w), settings(s), source(source) {}

  AppWindow& window;
  const Settings& settings;
  int source;         // 0 collected (".odz"), 1 delivered (".jra")
  int progress = 0;   // rows laid out in this export

  void Advance() { window.SetProgressValue(++progress); }
  void Status(std::string_view text) { window.SetStatusText(2, std::string(text)); }
  bool Enabled(int flag) const {
    return flag < 0 || (flag < static_cast<int>(settings.ExcelSiki.size()) &&
                        settings.ExcelSiki[static_cast<std::size_t>(flag)] == 1);
  }
};

// The eight sheets of the active workbook from the readers (`readers.wak` holds slot 1).
void WriteOddsTimeSeriesRace(SeriesJob& job, SeriesReaders& readers);

}  // namespace corvane
