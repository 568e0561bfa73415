#include "sheets/race_sheet.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "records/odds_common.h"
#include "records/popularity_sort.h"
#include "sheets/race_sheet_job.h"
#include "sheets/race_sheet_paths.h"
#include "sheets/race_sheet_text.h"
#include "sheets/sheet_excel.h"

namespace corvane {
namespace {

// Race-list columns the export reads.
constexpr std::size_t kCourseColumn = 0;   // row text: course name
constexpr std::size_t kRaceColumn = 1;     // race number
constexpr std::size_t kRunnersColumn = 4;  // number of runners
constexpr std::size_t kDateColumn = 7;     // yyyymmdd
constexpr std::size_t kKeyColumn = 8;      // race key

// Worksheets 1 to 12 are the race sheets; 13 is the results list.
constexpr int kLastRaceSheet = 12;

const std::string& Column(const RaceRow& row, std::size_t column) {
  static const std::string kEmpty;
  return column < row.columns.size() ? row.columns[column] : kEmpty;
}

int TickedRunners(const AppWindow& window) {
  int total = 0;
  for (int i = 0; i < window.RaceRowCount(); ++i) {
    const RaceRow row = window.RaceRowAt(i);
    if (row.ticked) total += static_cast<int>(LeadingValue(Column(row, kRunnersColumn)));
  }
  return total;
}

// One ticked race: its readers, and the sheet when its RA file is there.
void WriteRace(RaceSheetJob& job, const RaceRow& row) {
  RaceReaders readers(job.folders);
  job.race = &readers;
  const std::string& key = Column(row, kKeyColumn);
  const RaceKeyPieces pieces = SplitRaceKey(key);
  const std::filesystem::path racePath = RaceFilePath(job.folders, "RA", pieces);
  if (!racePath.empty() && readers.den.Jv_Open(racePath)) {
    job.runners = PlainNumber(readers.den.Tosu());
    const int race = PlainNumber(readers.den.Race());
    readers.wak.Jv_Open_AUTO(OddsKey("ZO", key));
    if (const auto path = RaceFilePath(job.folders, "WH", pieces); !path.empty()) readers.tkg.Jv_Open(path);
    if (const auto path = RaceFilePath(job.folders, "DM", pieces); !path.empty()) readers.dmt.Jv_Open(path);
    if (const auto path = CourseRecordPath(job.folders, readers.den.BabaNo(), readers.den.Kyori(),
                                           readers.den.TrackCD());
        !path.empty())
      readers.rec.Jv_Open(path);
    // Only races 1 to 12 have a sheet: anything else would overwrite the results list.
    if (race >= 1 && race <= kLastRaceSheet) {
      WriteRaceHeader(job, race);
      WriteRunnerRows(job, race, Column(row, kDateColumn));
    }
  }
  job.race = nullptr;
}

ExportResult WriteTickedRaces(RaceSheetJob& job) {
  AppWindow& window = job.window;
  ExportResult result;
  std::vector<std::string> prepared;
  std::string previous;
  bool writable = false;
  for (int i = 0; i < window.RaceRowCount(); ++i) {
    window.LetEventsThrough();
    const RaceRow row = window.RaceRowAt(i);
    if (!row.ticked) continue;
    window.SetStatusText(0, Column(row, kCourseColumn) + Column(row, kRaceColumn) + "R");
    const std::string& date = Column(row, kDateColumn);
    const std::string name = date + Column(row, kCourseColumn) + "RA.xlsx";
    if (name != previous) {
      previous = name;
      writable = PrepareExcel(job.settings, window, date.substr(0, std::min<std::size_t>(4, date.size())), name, 0);
      if (writable) {
        if (std::find(prepared.begin(), prepared.end(), name) == prepared.end()) prepared.push_back(name);
        PrepareResultsSheet();
      } else {
        result.ok = false;
      }
    }
    // Nothing can be written for a workbook that could not be prepared: its rows stay ticked.
    if (!writable) continue;
    WriteRace(job, row);
    window.UntickRace(i);
  }

  for (const std::string& name : prepared) {
    Workbook* workbook = ExcelApp ? ExcelApp->Workbooks().Item(name) : nullptr;
    if (workbook != nullptr && workbook->Save()) result.saved.push_back(workbook->FullName());
    else result.ok = false;
  }
  return result;
}

}  // namespace

ExportResult WriteRaceSheets(const ExportRequest& request) {
  const auto start = std::chrono::steady_clock::now();
  AppWindow& window = request.window;
  if (window.RaceRowCount() == 0) return {};
  const int total = TickedRunners(window);
  if (total <= 0) return {};
  window.SetProgressMax(total);

  RaceSheetJob job(window, request.settings);
  ExportResult result;
  try {
    result = WriteTickedRaces(job);
  } catch (...) {
    // Nothing half-written may stay open for the next export.
    ReleaseExcel();
    throw;
  }
  ReleaseExcel();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  window.SetStatusText(1, std::to_string(seconds.count()) + " 秒");
  return result;
}

}  // namespace corvane
