/*
 * Runs the race-sheet export, one ticked race-list row at a time. WriteRaceSheets builds the job
 * and a MeetingExport that names the workbook suffix, counts progress per row as the race's
 * runners, prepares the results sheet and writes a row through WriteRaceOfRow. WriteRaceOfRow
 * opens this race's readers and parks them in job.race while the header and row writers run. It
 * clears job.race before it returns.
 */
#include "sheets/race/race_sheet.h"

#include <string>

#include "records/odds_common.h"
#include "sheets/race/race_sheet_job.h"
#include "sheets/shared/meeting_workbooks.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {

void WriteRaceOfRow(RaceSheetJob& job, const RaceRow& row, RaceHeaderWriter header, RaceRowsWriter rows) {
  RaceReaders readers(job.folders);
  job.race = &readers;
  const std::string& key = Column(row, kKeyColumn);
  const RaceKeyPieces pieces = SplitRaceKey(key);
  const std::filesystem::path racePath = RaceFilePath(job.folders, "RA", pieces);
  // An empty path or an RA file that fails to open skips every other reader and both writers for
  // this row.
  if (!racePath.empty() && readers.den.Jv_Open(racePath)) {
    job.runners = PlainNumber(readers.den.Tosu());
    const int race = PlainNumber(readers.den.Race());
    // The weights, forecasts and course record below are opened only when their paths resolve. The
    // writers check Loaded() before they use them.
    readers.wak.Jv_Open_AUTO(OddsKey("ZO", key));
    if (const auto path = RaceFilePath(job.folders, "WH", pieces); !path.empty()) readers.tkg.Jv_Open(path);
    if (const auto path = RaceFilePath(job.folders, "DM", pieces); !path.empty()) readers.dmt.Jv_Open(path);
    if (const auto path = CourseRecordPath(job.folders, readers.den.BabaNo(), readers.den.Kyori(),
                                           readers.den.TrackCD());
        !path.empty())
      readers.rec.Jv_Open(path);
    // Only races 1 to 12 have a sheet: anything else would overwrite the results list.
    if (HasRaceSheet(race)) {
      header(job, race);
      rows(job, race, Column(row, kDateColumn));
    }
  }
  job.race = nullptr;
}

ExportResult WriteRaceSheets(const ExportRequest& request) {
  RaceSheetJob job(request.window, request.settings);
  MeetingExport meeting;
  meeting.workbookSuffix = "RA.xlsx";
  // Each row counts for as many progress steps as its race has runners.
  meeting.progressOfRow = [](int runners) { return runners; };
  meeting.workbookPrepared = PrepareResultsSheet;
  meeting.writeRow = [&job](const RaceRow& row) { WriteRaceOfRow(job, row, WriteRaceHeader, WriteRunnerRows); };
  return WriteMeetingWorkbooks(request, meeting);
}

}  // namespace corvane
