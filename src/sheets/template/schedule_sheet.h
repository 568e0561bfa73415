// The export "スケジュール": every racing day of a year (YS files of the master folder, courses
// 01-10) as one row of the sheet "ｽｹｼﾞｭｰﾙ" of the template workbook, with the day's first
// graded race or "平場" when it has none.
#pragma once

#include <string>
#include <string_view>

#include "core/export_request.h"

namespace corvane {

// The year is the request's year text: four digits, full-width ones allowed.
ExportResult WriteScheduleSheet(const ExportRequest& request);

// The year of a year text: four half-width digits, or "" when the text is no year.
std::string ScheduleYear(std::string_view yearText);

}  // namespace corvane
