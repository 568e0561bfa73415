/*
 * Reads the headers and odds the export already wrote into the sheet and builds one line series
 * per horse that has odds. The chart is anchored in the columns right of the table and handed to
 * the book's PlaceChart under kWinOddsChartName. WinOddsChartLastColumn and the anchor share one
 * formula, so callers can learn the chart's extent without building it.
 */
#include "sheets/odds/odds_series_chart.h"

#include <algorithm>

#include "sheets/model/workbook.h"
#include "sheets/odds/odds_series_sheet_layout.h"
#include "xlsx/book.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

// Both the header scan and every series begin in this column.
constexpr int kFirstSlotColumn = SlotColumn(1, 2);
// The frame: one empty column right of the table, about twelve columns wide, at least as
// tall as twenty rows.
constexpr int kChartGap = 1;
constexpr int kChartColumns = 12;
constexpr int kChartMinimumRows = 20;
// Eighteen lines told apart by colour.
constexpr uint32_t kLineColours[] = {0x1F77B4, 0xFF7F0E, 0x2CA02C, 0xD62728, 0x9467BD, 0x8C564B,
                                     0xE377C2, 0x7F7F7F, 0xBCBD22, 0x17BECF, 0x000080, 0x808000,
                                     0x800000, 0x008080, 0xFF00FF, 0x00C000, 0x4040FF, 0xC08000};

}  // namespace

int WinOddsChartLastColumn(int runners, int shown) {
  if (runners <= 0 || shown <= 0) return 0;
  // If SlotColumn(shown, 2) is 10, the result is 10 + 1 + 1 + 12 = 24.
  return SlotColumn(shown, 2) + kChartGap + 1 + kChartColumns;
}

void AddWinOddsChart(Worksheet& sheet, int runners, int shown) {
  if (runners <= 0 || shown <= 0) return;
  const xlsx::Sheet& data = sheet.Data();
  const int lastColumn = SlotColumn(shown, 2);
  const std::string& name = sheet.Name();

  std::vector<std::string> times;
  for (int column = kFirstSlotColumn; column <= lastColumn; ++column) {
    const xlsx::CellValue header = data.ValueAt(kSeriesHeaderRow, column);
    // A header that is not a shared string becomes empty text, so `times` keeps one entry per
    // column.
    times.emplace_back(header.type == xlsx::CellType::SharedString ? std::string(header.text) : std::string());
  }
  xlsx::LineChart chart;
  chart.title = "単勝オッズ";
  chart.logarithmic = true;
  for (int horse = 1; horse <= runners; ++horse) {
    const int row = kSeriesHeaderRow + horse;
    xlsx::ChartSeries series;
    for (int column = kFirstSlotColumn; column <= lastColumn; ++column) {
      const xlsx::CellValue value = data.ValueAt(row, column);
      // A series stops at the first cell that is not a positive number, since the axis is
      // logarithmic.
      if (value.type != xlsx::CellType::Number || value.number <= 0) break;
      series.values.push_back(value.number);
    }
    if (series.values.empty()) continue;
    const int end = kFirstSlotColumn + static_cast<int>(series.values.size()) - 1;
    // The series name refers to column B of the horse's row.
    series.nameReference = xlsx::SheetAreaReference(name, row, 2, row, 2);
    series.name = std::to_string(horse);
    // The categories span every shown column, even when the values stop earlier.
    series.categoriesReference = xlsx::SheetAreaReference(name, kSeriesHeaderRow, kFirstSlotColumn, kSeriesHeaderRow, lastColumn);
    series.categories = times;
    series.valuesReference = xlsx::SheetAreaReference(name, row, kFirstSlotColumn, row, end);
    // Colours repeat after eighteen horses, so horse 19 takes the first colour again.
    series.colour = kLineColours[static_cast<std::size_t>(horse - 1) % std::size(kLineColours)];
    chart.series.push_back(std::move(series));
  }
  if (chart.series.empty()) return;
  xlsx::CellAnchor anchor;
  // Below the rows every printed page repeats: a chart reaching into them would head every
  // page with a slice of its frame.
  anchor.row1 = kSeriesHeaderRow + 1;
  anchor.column1 = lastColumn + kChartGap + 1;
  // At least twenty rows tall. 18 runners give 20 rows and 20 runners give 22.
  anchor.row2 = anchor.row1 + std::max(kChartMinimumRows, runners + 2);
  anchor.column2 = WinOddsChartLastColumn(runners, shown);
  sheet.Parent().Book().PlaceChart(sheet.SheetIndex(), chart, anchor, kWinOddsChartName);
}

}  // namespace corvane
