// The export "払戻": every race of the race list (ticked or not) as one row of the sheet "払戻"
// of the template workbook: the payouts, combinations and popularity of the eight bet types,
// the returned horses, and for final results the race's details and lap times.
#pragma once

#include "core/export_request.h"

namespace corvane {

// Rewrites the sheet, saves the template in place, unticks every row. Not ok when the
// template or its sheet is missing or the save failed (the user has been told).
ExportResult WritePayoutSheet(const ExportRequest& request);

}  // namespace corvane
