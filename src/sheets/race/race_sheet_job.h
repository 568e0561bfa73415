// The state of one race-sheet export and the routines that write one race: the head rows
// and headers (WriteRaceHeader), the runner rows with their past runs, horse records, frames
// and the results-list row (WriteRunnerRows), and the header of the results list
// (PrepareResultsSheet). They write into the active workbook of ExcelApp.
#pragma once

#include <string>

#include "acquire/store_paths.h"
#include "core/app_window.h"
#include "core/settings.h"
#include "records/jv_den.h"
#include "records/jv_rec.h"
#include "records/jv_sei.h"
#include "records/v_dmt.h"
#include "records/v_tkg.h"
#include "records/v_wak.h"
#include "sheets/race/race_sheet_layout.h"
#include "sheets/race/race_sheet_past_runs.h"

namespace corvane {

// The readers of the race being written: created for the race, released after it.
struct RaceReaders {
  explicit RaceReaders(const StoreFolders& folders) : wak(OddsFolders{folders.den, folders.odz}) {}

  JvDen den;  // RA of the race
  vWak wak;   // O1 odds
  vTkg tkg;   // WH weights
  vDmt dmt;   // DM forecasts
  JvRec rec;  // RC course record
};

struct RaceSheetJob {
  RaceSheetJob(AppWindow& w, const Settings& s)
      : window(w), settings(s), folders(StoreFolders::From(s)),
        options{s.RaceBatai != 0, s.RaceZogen != 0}, pastRuns(folders) {}
  RaceSheetJob(const RaceSheetJob&) = delete;
  RaceSheetJob& operator=(const RaceSheetJob&) = delete;

  AppWindow& window;
  const Settings& settings;
  StoreFolders folders;
  PastRunOptions options;
  PastRunReader pastRuns;       // the earlier races read so far (after folders: it holds them)
  RaceReaders* race = nullptr;  // the race being written
  int runners = 0;              // Tosu of the race being written
  int progress = 0;             // runners processed in this export

  RaceSheetShape Shape() const {
    return RaceSheetShape{runners, race != nullptr && race->den.TrackRyaku() == "障", options};
  }
};

// The race sheet of race number `race` (worksheet `race` of the active workbook): cleared,
// laid out, head rows and course record written.
void WriteRaceHeader(RaceSheetJob& job, int race);
// The runner rows of that sheet from the race's SE files, `date` being yyyymmdd; then the
// formats and frames of the runner area, and for a final result the results-list row.
void WriteRunnerRows(RaceSheetJob& job, int race, const std::string& date);
// Header row and formats of the results list of the active workbook.
void PrepareResultsSheet();

// A number as two digits ("05"), as SE files name horse numbers.
std::string TwoDigits(int n);
// The status text of a runner being written: " 05 name 16" (horse number, name, runners).
std::string RunnerStatus(const JvSei& runner, int runners);

// Which rows of the head a course record belongs in: the record of this very special race
// (course, distance, surface and special race number equal), and the course record (course,
// distance and surface equal, whatever special race it was set in).
struct CourseRecordFit {
  bool course = false;
  bool specialRace = false;
};
CourseRecordFit FitOfCourseRecord(const JvDen& race, const JvRec& record);

// One ticked row of a race-card export: the race's readers opened from the row's race key
// and, when its RA file is there and its race number has a sheet, `header` and `rows`
// called for it (the race sheet and the foal sheet share this).
using RaceHeaderWriter = void (*)(RaceSheetJob& job, int race);
using RaceRowsWriter = void (*)(RaceSheetJob& job, int race, const std::string& date);
void WriteRaceOfRow(RaceSheetJob& job, const RaceRow& row, RaceHeaderWriter header, RaceRowsWriter rows);

}  // namespace corvane
