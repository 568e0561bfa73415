// Charts over a worksheet: the chart part, the drawing framing it and the relationships
// between them, read back by openpyxl; placing a chart again replaces its own frame and keeps
// the other shapes of the drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/temp_folder.h"
#include "tests/xlsx/workbook_test_support.h"
#include "xlsx/book.h"
#include "xlsx/error.h"
#include "xlsx/opc_paths.h"
#include "xlsx/zip_package.h"

namespace corvane::xlsx {
namespace {

using corvane::testing::TempFolder;

// Two horses' odds over three announcements, the second without odds at the last one.
LineChart OddsChart(const Sheet& sheet) {
  LineChart chart;
  chart.title = "単勝オッズ";
  chart.logarithmic = true;
  for (int horse = 1; horse <= 2; ++horse) {
    ChartSeries series;
    // Each series takes its name from column A of its horse's row and its categories from B1:D1.
    series.nameReference = SheetAreaReference("単複", horse + 1, 1, horse + 1, 1);
    series.name = std::to_string(horse);
    series.categoriesReference = SheetAreaReference("単複", 1, 2, 1, 4);
    series.categories = {" 10:00", " 10:05", " 確定"};
    // Horse 2 stops at column 3 because OddsBook turns its last value into text.
    const int last = horse == 1 ? 4 : 3;
    series.valuesReference = SheetAreaReference("単複", horse + 1, 2, horse + 1, last);
    // Values are copied from the sheet beside the references: 1.5 * horse * column, so horse 1
    // gets 3, 4.5, 6 and horse 2 gets 6, 9.
    for (int column = 2; column <= last; ++column) series.values.push_back(sheet.ValueAt(horse + 1, column).number);
    series.colour = horse == 1 ? 0x1F77B4 : 0xD62728;
    chart.series.push_back(series);
  }
  return chart;
}

std::unique_ptr<Book> OddsBook() {
  auto book = Book::Create();
  book->RenameSheet(0, "単複");
  Sheet& sheet = book->SheetAt(0);
  const char* times[] = {" 10:00", " 10:05", " 確定"};
  for (int column = 2; column <= 4; ++column) sheet.SetText(1, column, times[column - 2]);
  for (int horse = 1; horse <= 2; ++horse) {
    sheet.SetNumber(horse + 1, 1, horse);
    for (int column = 2; column <= 4; ++column) sheet.SetNumber(horse + 1, column, 1.5 * horse * column);
  }
  // Replaces horse 2's number in D3 with text.
  sheet.SetText(3, 4, " ﾄﾘｹｼ");
  return book;
}

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  // Searching again from at + 1 counts overlapping matches as well.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(Chart, LineChartIsFramedOverItsSheetAndReadBack) {
  TempFolder folder;
  const auto file = folder / "chart.xlsx";
  {
    auto book = OddsBook();
    // openpyxl reads this anchor below as zero-based column 5, row 1.
    book->PlaceChart(0, OddsChart(book->SheetAt(0)), CellAnchor{2, 6, 20, 18}, "単勝オッズ推移");
    book->Save(file);
  }
  const ZipPackage package = ZipPackage::Open(file);
  ASSERT_TRUE(package.Has("xl/charts/chart1.xml"));
  ASSERT_TRUE(package.Has("xl/drawings/drawing1.xml"));
  EXPECT_NE(package.Read("xl/worksheets/sheet1.xml").find("<drawing r:id=\"rId1\"/>"), std::string::npos);
  EXPECT_NE(package.Read("xl/worksheets/_rels/sheet1.xml.rels").find("Target=\"../drawings/drawing1.xml\""), std::string::npos);
  EXPECT_NE(package.Read("xl/drawings/_rels/drawing1.xml.rels").find("Target=\"../charts/chart1.xml\""), std::string::npos);
  const std::string types = package.Read("[Content_Types].xml");
  EXPECT_NE(types.find("/xl/charts/chart1.xml"), std::string::npos);
  EXPECT_NE(types.find("/xl/drawings/drawing1.xml"), std::string::npos);

  // The package checks above run without Python; only the outside read is skipped.
  if (!corvane::testing::OpenpyxlAvailable()) GTEST_SKIP() << "openpyxl is not installed";
  const auto result = corvane::testing::RunPython(folder, R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["単複"]
chart = ws._charts[0]
anchor = chart.anchor._from
print(len(ws._charts), anchor.col, anchor.row, chart.y_axis.scaling.logBase)
for s in chart.series:
    print(s.tx.strRef.f, s.cat.strRef.f, s.val.numRef.f, [p.v for p in s.val.numRef.numCache.pt])
)PY", PathText(file));
  ASSERT_EQ(result.status, 0) << result.output;
  // logarithmic shows up as log base 10, and horse 2's values reference ends at C3.
  EXPECT_EQ(result.output,
            "1 5 1 10.0\n"
            "'単複'!$A$2 '単複'!$B$1:$D$1 '単複'!$B$2:$D$2 [3.0, 4.5, 6.0]\n"
            "'単複'!$A$3 '単複'!$B$1:$D$1 '単複'!$B$3:$C$3 [6.0, 9.0]\n");
}

TEST(Chart, PlacingAgainReplacesItsOwnFrameAndKeepsOtherShapes) {
  TempFolder folder;
  const auto file = folder / "again.xlsx";
  {
    auto book = OddsBook();
    book->PlaceChart(0, OddsChart(book->SheetAt(0)), CellAnchor{2, 6, 20, 18}, "単勝オッズ推移");
    // A second chart under another name, alongside the first in the same drawing.
    book->PlaceChart(0, OddsChart(book->SheetAt(0)), CellAnchor{2, 20, 20, 30}, "利用者のグラフ");
    book->Save(file);
  }
  {
    auto book = Book::Open(file);
    // Same name as the first chart with a new anchor, so that frame is replaced and the other is
    // kept.
    book->PlaceChart(0, OddsChart(book->SheetAt(0)), CellAnchor{3, 6, 21, 18}, "単勝オッズ推移");
    book->Save(file);
  }
  const ZipPackage package = ZipPackage::Open(file);
  int charts = 0;
  // rfind at position 0 acts as a starts-with test on each part name.
  for (const std::string& name : package.Names()) charts += name.rfind("xl/charts/chart", 0) == 0 ? 1 : 0;
  EXPECT_EQ(charts, 2);
  const std::string drawing = package.Read("xl/drawings/drawing1.xml");
  EXPECT_EQ(Count(drawing, "<xdr:twoCellAnchor"), 2);
  EXPECT_EQ(Count(drawing, "name=\"単勝オッズ推移\""), 1);
  EXPECT_EQ(Count(drawing, "name=\"利用者のグラフ\""), 1);
  EXPECT_EQ(Count(package.Read("xl/drawings/_rels/drawing1.xml.rels"), "<Relationship "), 2);
  // Both frames share one drawing, so the sheet keeps a single relationship.
  EXPECT_EQ(Count(package.Read("xl/worksheets/_rels/sheet1.xml.rels"), "<Relationship "), 1);
  EXPECT_EQ(Count(package.Read("[Content_Types].xml"), "drawingml.chart+xml"), 2);
}

TEST(Chart, RelativeTargetsBetweenParts) {
  // Targets are relative to the source part's folder.
  EXPECT_EQ(RelativeTarget("xl/worksheets/sheet1.xml", "xl/drawings/drawing1.xml"), "../drawings/drawing1.xml");
  EXPECT_EQ(RelativeTarget("xl/workbook.xml", "xl/styles.xml"), "styles.xml");
  EXPECT_EQ(RelativeTarget("xl/drawings/drawing1.xml", "xl/charts/chart2.xml"), "../charts/chart2.xml");
}

}  // namespace
}  // namespace corvane::xlsx
