#include "sheets/odds/odds_series_sheet.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <vector>

#include "records/text_routines.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/odds/odds_series_sheet_job.h"
#include "sheets/odds/odds_series_sheet_layout.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Race-list columns the export reads.
constexpr std::size_t kCourseColumn = 0;
constexpr std::size_t kRaceColumn = 1;
constexpr std::size_t kRunnersColumn = 4;
constexpr std::size_t kDateColumn = 7;
constexpr std::size_t kKeyColumn = 8;

constexpr int kOddsSheetSet = 1;

const std::string& Column(const RaceRow& row, std::size_t column) {
  static const std::string kEmpty;
  return column < row.columns.size() ? row.columns[column] : kEmpty;
}

std::string_view Extension(int source) { return source == kDeliveredSeries ? ".jra" : ".odz"; }

// The series file of a race and prefix; empty when the race key is not one (every piece of
// the name comes from the list, so it is checked before it names a file).
fs::path SeriesPath(const Settings& settings, std::string_view prefix, std::string_view key, int source) {
  if (!SplitRaceKey(key).Valid() || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  return OddsFilePath(FolderPath(settings.DirOdz), OddsKey(prefix, key), Extension(source));
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool Reads(const SeriesFile& file, int source) { return source == kCollectedSeries || file.delivered; }

// The progress total of the ticked rows: what each counted file will lay out.
int ProgressTotal(const SeriesJob& job) {
  int total = 0;
  for (int i = 0; i < job.window.RaceRowCount(); ++i) {
    const RaceRow row = job.window.RaceRowAt(i);
    if (!row.ticked) continue;
    const std::string& key = Column(row, kKeyColumn);
    for (const SeriesFile& file : kSeriesFiles) {
      if (!Reads(file, job.source) || !job.Enabled(file.flag)) continue;
      if (!Exists(SeriesPath(job.settings, file.prefix, key, job.source))) continue;
      total += file.progress + (file.prefix == "ZO" ? PlainNumber(Column(row, kRunnersColumn)) : 0);
    }
  }
  return total;
}

void WriteRace(SeriesJob& job, const std::string& key) {
  SeriesReaders readers;
  for (const SeriesFile& file : kSeriesFiles)
    if (Reads(file, job.source))
      if (const fs::path path = SeriesPath(job.settings, file.prefix, key, job.source); !path.empty())
        readers.ByPrefix(file.prefix).Jv_REAL_TIME(path);
  readers.wak.Jv_Read(1);
  // An empty O1 file has no first slot to lay the rows out from.
  if (readers.wak.Loaded() && readers.wak.Count() > 0) WriteOddsTimeSeriesRace(job, readers);
  for (const SeriesFile& file : kSeriesFiles) readers.ByPrefix(file.prefix).Jv_Close();
}

ExportResult WriteTickedRaces(SeriesJob& job) {
  AppWindow& window = job.window;
  ExportResult result;
  std::vector<std::string> prepared;
  for (int i = 0; i < window.RaceRowCount(); ++i) {
    window.LetEventsThrough();
    const RaceRow row = window.RaceRowAt(i);
    if (!row.ticked) continue;
    const std::string& course = Column(row, kCourseColumn);
    const std::string& race = Column(row, kRaceColumn);
    window.SetStatusText(0, course + race + "R");
    const std::string& date = Column(row, kDateColumn);
    const std::string name = date + course + race + ".xlsx";
    if (!PrepareExcel(job.settings, window, date.substr(0, std::min<std::size_t>(4, date.size())), name, kOddsSheetSet)) {
      // Nothing can be written for it: the row stays ticked.
      result.ok = false;
      continue;
    }
    if (std::find(prepared.begin(), prepared.end(), name) == prepared.end()) prepared.push_back(name);
    WriteRace(job, Column(row, kKeyColumn));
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

ExportResult WriteOddsTimeSeries(const ExportRequest& request, int source) {
  const auto start = std::chrono::steady_clock::now();
  AppWindow& window = request.window;
  if (window.RaceRowCount() == 0) return {};
  SeriesJob job(window, request.settings, source);
  const int total = ProgressTotal(job);
  // No ticked race has a series of this kind yet: nothing to write, and nothing wrong.
  if (total == 0) {
    ExportResult none;
    none.nothingIsNormal = true;
    return none;
  }
  window.SetProgressMax(total + 10);

  ExportResult result;
  try {
    result = WriteTickedRaces(job);
  } catch (...) {
    ReleaseExcel();
    throw;
  }
  ReleaseExcel();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  job.Status(std::to_string(seconds.count()) + " 秒");
  return result;
}

ExportResult WriteCollectedOddsSeries(const ExportRequest& request) {
  return WriteOddsTimeSeries(request, kCollectedSeries);
}

ExportResult WriteDeliveredOddsSeries(const ExportRequest& request) {
  return WriteOddsTimeSeries(request, kDeliveredSeries);
}

}  // namespace corvane
