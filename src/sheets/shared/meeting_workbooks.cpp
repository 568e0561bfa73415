/*
 * Counts the progress maximum from the ticked rows, then walks them, preparing a workbook whenever
 * date + course + suffix changes and writing then unticking each row. Each prepared name is saved
 * once by name at the end, and Excel is released on both normal and exceptional exit.
 */
#include "sheets/shared/meeting_workbooks.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "records/popularity_sort.h"
#include "sheets/model/sheet_excel.h"

namespace corvane {
namespace {

// Rows need not be grouped: a name may return after another, and PrepareExcel then runs again, but
// `prepared` holds each name once so it is saved once.
ExportResult WriteTickedRows(const ExportRequest& request, const MeetingExport& meeting) {
  AppWindow& window = request.window;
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
    std::string name = date + Column(row, kCourseColumn);
    name += meeting.workbookSuffix;
    if (name != previous) {
      previous = name;
      // Passes the first four characters of the date, the year of a yyyymmdd date; a shorter date
      // is passed whole.
      writable = PrepareExcel(request.settings, window, date.substr(0, std::min<std::size_t>(4, date.size())), name, 0);
      if (writable) {
        if (std::find(prepared.begin(), prepared.end(), name) == prepared.end()) prepared.push_back(name);
        if (meeting.workbookPrepared) meeting.workbookPrepared();
      } else {
        // A failed workbook marks the result not ok, but the walk goes on with the others.
        result.ok = false;
      }
    }
    // Nothing can be written for a workbook that could not be prepared: its rows stay ticked.
    if (!writable) continue;
    meeting.writeRow(row);
    window.UntickRace(i);
  }

  for (const std::string& name : prepared) {
    // A workbook missing by name or a failed save marks the result not ok; saved ones report their
    // full name.
    Workbook* workbook = ExcelApp ? ExcelApp->Workbooks().Item(name) : nullptr;
    if (workbook != nullptr && workbook->Save()) result.saved.push_back(workbook->FullName());
    else result.ok = false;
  }
  return result;
}

}  // namespace

int TickedProgress(const AppWindow& window, int (*progressOfRow)(int)) {
  int total = 0;
  for (int i = 0; i < window.RaceRowCount(); ++i) {
    const RaceRow row = window.RaceRowAt(i);
    if (row.ticked) total += progressOfRow(static_cast<int>(LeadingValue(Column(row, kRunnersColumn))));
  }
  return total;
}

const std::string& Column(const RaceRow& row, std::size_t column) {
  static const std::string kEmpty;
  // The static empty string keeps the returned reference valid for a short row.
  return column < row.columns.size() ? row.columns[column] : kEmpty;
}

ExportResult WriteMeetingWorkbooks(const ExportRequest& request, const MeetingExport& meeting) {
  const auto start = std::chrono::steady_clock::now();
  AppWindow& window = request.window;
  if (window.RaceRowCount() == 0) return {};
  const int total = TickedProgress(window, meeting.progressOfRow);
  // No ticked rows, or rows adding no progress, return a default result without touching Excel.
  if (total <= 0) return {};
  window.SetProgressMax(total);

  ExportResult result;
  try {
    result = WriteTickedRows(request, meeting);
  } catch (...) {
    // Nothing half-written may stay open for the next export.
    ReleaseExcel();
    throw;
  }
  window.SetStatusText(meeting.secondsPanel, "");
  ReleaseExcel();
  // steady_clock keeps wall-clock changes out of the elapsed seconds.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  window.SetStatusText(meeting.secondsPanel, std::to_string(seconds.count()) + " 秒");
  return result;
}

}  // namespace corvane
