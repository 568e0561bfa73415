// The chart part (DrawingML chart): a line chart whose series read their names, categories
// and values from cells of the workbook. The cells' values are also cached in the part, as
// spreadsheet programs write them, so a reader that does not recalculate shows the chart too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::xlsx {

struct ChartSeries {
  std::string nameReference;  // formula of the cell naming the series ("'単複'!$B$4")
  std::string name;           // that cell's text
  std::string categoriesReference;
  std::vector<std::string> categories;
  std::string valuesReference;
  std::vector<double> values;  // one per category; NaN where the cell holds no number
  uint32_t colour = 0;          // the line's 0xRRGGBB (given: a workbook may have no theme to take one from)
};

struct LineChart {
  std::string title;
  std::vector<ChartSeries> series;
  bool logarithmic = false;  // value axis in powers of ten
};

// The whole chart part.
std::string LineChartXml(const LineChart& chart);

// A formula reference to an area of a sheet: "'単複'!$C$3:$G$3" (row and column from 1).
std::string SheetAreaReference(const std::string& sheetName, int row1, int column1, int row2, int column2);

}  // namespace corvane::xlsx
