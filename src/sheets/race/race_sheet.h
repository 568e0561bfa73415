// The export "開催レース": for every ticked race of the race list, a race sheet (the race card
// with odds, weights, results, each runner's last five races and horse record) in the
// meeting's workbook date + course + "RA.xlsx", and for final results a row of the day's
// results list "成績".
#pragma once

#include "core/export_request.h"

namespace corvane {

// Walks the ticked rows in list order, writes each race into its meeting's workbook, unticks
// the row, saves every workbook once and hands the application back. Rows of a workbook that
// could not be prepared stay ticked, and the result is then not ok (the user has been told).
ExportResult WriteRaceSheets(const ExportRequest& request);

}  // namespace corvane
