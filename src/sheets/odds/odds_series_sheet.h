// The exports "時系列ME" and "時系列JV": for every ticked race of the real-time odds list, a
// workbook date + course + race number + ".xlsx" showing how the odds moved, one column per
// announcement (the last 250 at most), one row per horse or combination. "時系列ME" reads the
// series the real-time downloads collected (".odz", all six bet types), "時系列JV" the series
// delivered as such (".jra", win, place, bracket quinella and quinella).
#pragma once

#include "core/export_request.h"

namespace corvane {

inline constexpr int kCollectedSeries = 0;  // ".odz"
inline constexpr int kDeliveredSeries = 1;  // ".jra"

// Walks the ticked rows in list order; nothing at all when no ticked race has a series file
// that counts. A race without its O1 series gets its workbook with nothing written into it.
ExportResult WriteOddsTimeSeries(const ExportRequest& request, int source);
ExportResult WriteCollectedOddsSeries(const ExportRequest& request);
ExportResult WriteDeliveredOddsSeries(const ExportRequest& request);

}  // namespace corvane
