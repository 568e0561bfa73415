/*
 * Writes the race workbook: each ticked race gets a stack-held set of readers that job.race points
 * at while its head and runner rows are written, with its race record opened by path and its odds
 * by key. WriteRaceSheets hands ExportTickedRaces the "RA.xlsx" suffix, PrepareResultsSheet and
 * this per-row writer.
 */
#include "sheets/race_sheet.h"

#include <string>

#include "records/odds_common.h"
#include "sheets/race_sheet_job.h"
#include "sheets/race_sheet_paths.h"
#include "sheets/race_sheet_text.h"
#include "sheets/ticked_races.h"

namespace corvane {
namespace {

// One ticked race: its readers, and the sheet when its RA file is there.
void WriteRace(RaceSheetJob& job, const RaceRow& row) {
  RaceReaders readers(job.folders);
  // job.race points at a local, so it is valid only inside this call; it is reset to nullptr at
  // the end so no pointer to the dead readers outlives the race.
  job.race = &readers;
  const std::string& key = RowColumn(row, kKeyColumn);
  const RaceKeyPieces pieces = SplitRaceKey(key);
  const std::filesystem::path racePath = RaceFilePath(job.folders, "RA", pieces);
  if (!racePath.empty() && readers.den.Jv_Open(racePath)) {
    // The field size from the race record drives the runner loop, the progress and the size of the
    // kept results.
    job.runners = PlainNumber(readers.den.Tosu());
    const int race = PlainNumber(readers.den.Race());
    // The odds are opened from a key built from "ZO" and the race key, not from a store path.
    readers.wak.Jv_Open_AUTO(OddsKey("ZO", key));
    if (const auto path = RaceFilePath(job.folders, "WH", pieces); !path.empty()) readers.tkg.Jv_Open(path);
    if (const auto path = RaceFilePath(job.folders, "DM", pieces); !path.empty()) readers.dmt.Jv_Open(path);
    if (const auto path = CourseRecordPath(job.folders, readers.den.BabaNo(), readers.den.Kyori(),
                                           readers.den.TrackCD());
        !path.empty())
      readers.rec.Jv_Open(path);
    // Only races 1 to 12 have a sheet: anything else would overwrite the results list.
    if (IsRaceSheetNumber(race)) {
      WriteRaceHeader(job, race);
      WriteRunnerRows(job, race, RowColumn(row, kDateColumn));
    }
  }
  job.race = nullptr;
}

}  // namespace

ExportResult WriteRaceSheets(const ExportRequest& request) {
  RaceSheetJob job(request.window, request.settings);
  return ExportTickedRaces(request, {"RA.xlsx", [] { PrepareResultsSheet(); },
                                     [&job](const RaceRow& row) { WriteRace(job, row); }});
}

}  // namespace corvane
