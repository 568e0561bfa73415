/*
 * Drives the per-race exports. ExportTickedRaces sizes the progress bar from the runners of the
 * ticked rows. WriteTickedRows then walks the list, prepares each meeting workbook, passes each
 * ticked row to the caller's `write` callback and unticks the row. At the end it saves the
 * prepared workbooks by name. The Excel application is released after the walk, whether the walk
 * returned or threw. A failed preparation or save only clears `result.ok`, so the remaining rows
 * and workbooks still go through.
 */
#include "sheets/ticked_races.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "records/popularity_sort.h"
#include "sheets/sheet_excel.h"

namespace corvane {
namespace {

// Only ticked rows count, each by the LeadingValue of its runners column; ticked rows of 16 and 12
// runners give 28.
int TickedRunners(const AppWindow& window) {
  int total = 0;
  for (int i = 0; i < window.RaceRowCount(); ++i) {
    const RaceRow row = window.RaceRowAt(i);
    if (row.ticked) total += static_cast<int>(LeadingValue(RowColumn(row, kRunnersColumn)));
  }
  return total;
}

ExportResult WriteTickedRows(const ExportRequest& request, const TickedRaceExport& how) {
  AppWindow& window = request.window;
  ExportResult result;
  std::vector<std::string> prepared;
  std::string previous;
  bool writable = false;
  for (int i = 0; i < window.RaceRowCount(); ++i) {
    window.LetEventsThrough();
    const RaceRow row = window.RaceRowAt(i);
    if (!row.ticked) continue;
    window.SetStatusText(0, RowColumn(row, kCourseColumn) + RowColumn(row, kRaceColumn) + "R");
    const std::string& date = RowColumn(row, kDateColumn);
    const std::string name = date + RowColumn(row, kCourseColumn) + std::string(how.bookSuffix);
    // Preparation runs only when the name changes, so consecutive rows of one meeting share it and
    // `writable` carries over to them. An interleaved list (A, B, A) prepares A twice, but the
    // find keeps A once in `prepared`, so it is saved once.
    if (name != previous) {
      previous = name;
      // The first four characters of the date go along, the whole date when it is shorter.
      writable = PrepareExcel(request.settings, window, date.substr(0, std::min<std::size_t>(4, date.size())), name, 0);
      if (writable) {
        if (std::find(prepared.begin(), prepared.end(), name) == prepared.end()) prepared.push_back(name);
        // Runs after every successful preparation, repeated ones included.
        if (how.prepared) how.prepared();
      } else {
        result.ok = false;
      }
    }
    // Nothing can be written for a workbook that could not be prepared: its rows stay ticked.
    if (!writable) continue;
    how.write(row);
    window.UntickRace(i);
  }

  // Each workbook is looked up by name in the running application; a missing application or
  // workbook counts as a failed save, and the rest are still saved.
  for (const std::string& name : prepared) {
    Workbook* workbook = ExcelApp ? ExcelApp->Workbooks().Item(name) : nullptr;
    if (workbook != nullptr && workbook->Save()) result.saved.push_back(workbook->FullName());
    else result.ok = false;
  }
  return result;
}

}  // namespace

// A static empty string keeps the returned reference valid for rows shorter than `column`.
const std::string& RowColumn(const RaceRow& row, std::size_t column) {
  static const std::string kEmpty;
  return column < row.columns.size() ? row.columns[column] : kEmpty;
}

ExportResult ExportTickedRaces(const ExportRequest& request, const TickedRaceExport& how) {
  const auto start = std::chrono::steady_clock::now();
  AppWindow& window = request.window;
  // Returns before anything is touched: no progress maximum is set and ReleaseExcel is not called.
  if (window.RaceRowCount() == 0) return {};
  const int total = TickedRunners(window);
  if (total <= 0) return {};
  window.SetProgressMax(total);

  ExportResult result;
  try {
    result = WriteTickedRows(request, how);
  } catch (...) {
    // Nothing half-written may stay open for the next export.
    ReleaseExcel();
    throw;
  }
  ReleaseExcel();
  // Whole seconds, truncated: a 2.9-second export shows "2 秒".
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  window.SetStatusText(1, std::to_string(seconds.count()) + " 秒");
  return result;
}

}  // namespace corvane
