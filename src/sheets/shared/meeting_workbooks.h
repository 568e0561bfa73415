// The walk every per-meeting export shares: the ticked rows of the race list in order, one
// workbook per date and course (prepared when the name changes from the previous ticked row,
// saved once at the end), each row handed to the writer and then unticked, and the elapsed
// seconds in the status bar. The race, foal, vote-count and odds sheets differ only in what
// they write for a row.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/app_window.h"
#include "core/export_request.h"

namespace corvane {

// Race-list columns the exports read.
inline constexpr std::size_t kCourseColumn = 0;   // row text: course name
inline constexpr std::size_t kRaceColumn = 1;     // race number
inline constexpr std::size_t kRunnersColumn = 4;  // number of runners
inline constexpr std::size_t kDateColumn = 7;     // yyyymmdd
inline constexpr std::size_t kKeyColumn = 8;      // race key

// Worksheets 1 to 12 of a meeting workbook are the race sheets; anything else has none.
inline constexpr int kLastRaceSheet = 12;
constexpr bool HasRaceSheet(int race) { return race >= 1 && race <= kLastRaceSheet; }

// A column of a row; "" when the row is shorter.
const std::string& Column(const RaceRow& row, std::size_t column);

struct MeetingExport {
  // The workbook's name after date + course ("RA.xlsx", "仔馬.xlsx", "HY.xlsx").
  std::string_view workbookSuffix;
  // The progress a ticked row adds to the maximum, from its number of runners (column 4).
  int (*progressOfRow)(int runners) = nullptr;
  // Called once for every workbook when it has been prepared (may be empty).
  std::function<void()> workbookPrepared;
  // Writes one ticked row into the active workbook.
  std::function<void(const RaceRow& row)> writeRow;
  // The status-bar panel (from 0) that shows the elapsed seconds at the end.
  int secondsPanel = 1;
};

// The progress maximum of the ticked rows (the sum of progressOfRow over them).
int TickedProgress(const AppWindow& window, int (*progressOfRow)(int runners));

// Runs the walk. Nothing happens without rows or when the ticked rows add no progress. Rows
// of a workbook that could not be prepared stay ticked, and the result is then not ok (the
// user has been told).
ExportResult WriteMeetingWorkbooks(const ExportRequest& request, const MeetingExport& meeting);

}  // namespace corvane
