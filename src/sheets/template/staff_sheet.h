// The exports "騎手" and "調教師": every jockey (KS) or trainer (CH) master file of the store as
// one row of its sheet in the template workbook: identity and licence, finishing-position
// counts flat and jump, by distance and by racecourse, and the two latest graded wins. One
// writer with two faces.
#pragma once

#include "core/export_request.h"

namespace corvane {

// The master files are taken from the master folder, or the staff folder when StaffDir is 1.
// Not ok when the template, its sheet or the files are missing or the save failed.
ExportResult WriteJockeySheet(const ExportRequest& request);
ExportResult WriteTrainerSheet(const ExportRequest& request);

}  // namespace corvane
