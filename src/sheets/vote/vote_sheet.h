// The export "票数": the vote counts of every ticked race of the race list in workbooks of
// their own, date + course + "HY.xlsx", one worksheet per race number: win and place counts
// per horse, bracket-quinella, quinella and quinella-place, exacta and, when the options say
// so, trio and trifecta counts, each list with its total and returned total.
#pragma once

#include "core/export_request.h"

namespace corvane {

// Walks the ticked rows as the race sheets do (one workbook per date and course, each saved
// once). A race without its H1 file, or whose race number has no worksheet, leaves its sheet
// as it was.
ExportResult WriteVoteCountSheets(const ExportRequest& request);

}  // namespace corvane
