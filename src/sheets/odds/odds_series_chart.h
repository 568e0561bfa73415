// The chart of the win and place sheet: every runner's win odds over the shown announcements,
// one line per horse named by its horse number, on a logarithmic axis, beside the table.
#pragma once

#include "sheets/model/worksheet.h"

namespace corvane {

// Frame name of the chart: an export replaces its own chart and keeps other shapes.
inline constexpr const char* kWinOddsChartName = "単勝オッズ推移";

// Reads the win section (header row 3, horse i in row i + 3, shown slots from column C) of
// `sheet` as written and lays the chart over it. A horse's line runs up to its first
// announcement without odds (a cancelled or blank entry cannot sit on a logarithmic axis);
// a horse without any is left out. Nothing for no runners or no announcements.
void AddWinOddsChart(Worksheet& sheet, int runners, int shown);
// The last column the chart covers (0 when there is none).
int WinOddsChartLastColumn(int runners, int shown);

}  // namespace corvane
