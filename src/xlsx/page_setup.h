// How a worksheet prints: paper, orientation, scale or fitting, margins, the rows and columns
// repeated on every page and manual page breaks. Spreadsheet programs read the same records,
// so one description serves every program a user prints from.
#pragma once

#include <vector>

namespace corvane::xlsx {

struct PageMargins {
  // Inches, as the file stores them.
  double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75, header = 0.3, footer = 0.3;
};

struct PageSetup {
  bool landscape = false;
  // Scaled to fit `fitWidth` pages across and `fitHeight` down (0: as many as it takes), or,
  // when not fitting, printed at `scale` percent.
  bool fitToPage = false;
  int fitWidth = 1;
  int fitHeight = 0;
  int scale = 100;
  PageMargins margins;
  bool centreHorizontally = false;
};

// Rows and columns repeated on every printed page; 0 where there are none.
struct PrintTitles {
  int firstRow = 0, lastRow = 0;
  int firstColumn = 0, lastColumn = 0;
};

// Manual page breaks: each number is the first row (column) of a new page.
struct PageBreaks {
  std::vector<int> beforeRows;
  std::vector<int> beforeColumns;
};

}  // namespace corvane::xlsx
