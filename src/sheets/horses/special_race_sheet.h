// The export "特別レース": for every ticked special race of the registration list (TK), the
// race's sheet in its meeting workbook date + course + "RA.xlsx" lists the horses registered
// for it in the race sheet's column plan: each horse's registration (number, name, weight,
// trainer), its five newest runs before the race with their intervals, and its record,
// prize money, pedigree and connections from the horse master. Only the race's own sheet is
// rewritten: the results list "成績" and every other sheet stay as they were.
#pragma once

#include "core/export_request.h"

namespace corvane {

// Walks the ticked rows in list order, writes each special race into its meeting's workbook,
// unticks the row, saves every workbook once and hands the application back. Rows of a
// workbook that could not be prepared stay ticked, and the result is then not ok.
ExportResult WriteSpecialRaceSheets(const ExportRequest& request);

}  // namespace corvane
