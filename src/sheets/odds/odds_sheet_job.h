// The state of one odds export and the routine that writes one race's odds sheet from the
// race's six odds readers.
#pragma once

#include <string>

#include "core/app_window.h"
#include "core/settings.h"
#include "records/v_fuk.h"
#include "records/v_tan.h"
#include "records/v_tan3.h"
#include "records/v_uma.h"
#include "records/v_wak.h"
#include "records/v_wide.h"
#include "sheets/odds/odds_sheet_layout.h"

namespace corvane {

// The odds readers of the race being written: created for the race, released after it.
struct OddsReaders {
  explicit OddsReaders(const OddsFolders& folders)
      : wak(folders), uma(folders), wide(folders), tan(folders), fuk(folders), tan3(folders) {}

  const OddsReader& Of(OddsSource source) const;
  OddsReader& Of(OddsSource source);

  vWak wak;    // O1 win, place, bracket quinella
  vUma uma;    // O2 quinella
  vWide wide;  // O3 quinella place
  vTan tan;    // O4 exacta
  vFuk fuk;    // O5 trio
  vTan3 tan3;  // O6 trifecta
};

struct OddsSheetJob {
  OddsSheetJob(AppWindow& w, const Settings& s) : window(w), settings(s) {}

  // One step of the progress bar.
  void Advance() { window.SetProgressValue(++progress); }
  // Status-bar panel 3: the block being written.
  void Status(const std::string& text) { window.SetStatusText(2, text); }
  bool BlockWanted(int flag) const { return settings.ExcelSiki[static_cast<std::size_t>(flag)] == 1; }

  AppWindow& window;
  const Settings& settings;
  int progress = 0;
};

// The odds sheet of race number `race` (worksheet `race` of the active workbook) from the
// readers, which the caller has opened; the O1 reader has a record.
void WriteOddsSheet(OddsSheetJob& job, OddsReaders& readers, int race);

}  // namespace corvane
