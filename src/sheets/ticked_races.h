// The walk every per-race export makes over the race list: for each ticked row in list order
// the meeting's workbook (date + course + a suffix) is prepared once, the race written into it
// and the row unticked; at the end every prepared workbook is saved once, the application
// handed back and the elapsed seconds shown. A workbook that cannot be prepared is never
// written or saved: its rows stay ticked and the export reports failure, as it does for a
// workbook that cannot be saved (the file on disk then stays as it was).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/export_request.h"

namespace corvane {

// Race-list columns the exports read.
inline constexpr std::size_t kCourseColumn = 0;   // row text: course name
inline constexpr std::size_t kRaceColumn = 1;     // race number
inline constexpr std::size_t kRunnersColumn = 4;  // number of runners (registered horses)
inline constexpr std::size_t kDateColumn = 7;     // yyyymmdd
inline constexpr std::size_t kKeyColumn = 8;      // race key

// Worksheets 1 to 12 are the race sheets of a meeting workbook; 13 is the results list.
inline constexpr int kLastRaceSheet = 12;
constexpr bool IsRaceSheetNumber(int race) { return race >= 1 && race <= kLastRaceSheet; }

// A column of a row; "" when the row is shorter.
const std::string& RowColumn(const RaceRow& row, std::size_t column);

struct TickedRaceExport {
  std::string_view bookSuffix;                // "RA.xlsx", "UM.xlsx"
  std::function<void()> prepared;             // after each workbook is prepared; may be empty
  std::function<void(const RaceRow&)> write;  // one ticked race into the active workbook
};

// Nothing happens without rows or without runners in the ticked rows (column 4 summed; it is
// the progress bar's maximum otherwise).
ExportResult ExportTickedRaces(const ExportRequest& request, const TickedRaceExport& how);

}  // namespace corvane
