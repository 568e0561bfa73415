// How a sheet prints: the page setup records, print titles, print area and manual breaks, read
// back by another program.
#include <gtest/gtest.h>

#include "tests/xlsx/workbook_test_support.h"
#include "xlsx/book.h"
#include "xlsx/zip_package.h"

namespace corvane::xlsx {
namespace {

using corvane::testing::OpenpyxlAvailable;
using corvane::testing::RunPython;
using corvane::testing::TempFolder;

// Sheet "2R" prints at 60 % with A:C and rows 1-6 on every page, two manual breaks each way;
// "Sheet1" one page across with its header row.
void SavePrintedBook(const std::filesystem::path& file) {
  // Book::Create starts with a sheet at index 0, read back as "Sheet1". AddSheet returns the new
  // sheet's index, which the title and print area calls use.
  auto book = Book::Create();
  const int race = book->AddSheet("2R");
  Sheet& sheet = book->SheetAt(race);
  // Column 294 is KH (K = 11, 11 × 26 = 286, plus H = 8), so the used area reads back as
  // $A$1:$KH$24.
  sheet.SetText(24, 294, "last");
  PageSetup scaled;
  scaled.landscape = true;
  scaled.scale = 60;
  // The read-back expects left 0.25 and top 0.5 from these six values.
  scaled.margins = PageMargins{0.25, 0.25, 0.5, 0.5, 0.2, 0.2};
  sheet.SetPageSetup(scaled);
  // Row breaks come first and column breaks second. Each reads back one lower: 13 and 19 become
  // ids 12 and 18, and 40 and 80 become 39 and 79.
  sheet.SetPageBreaks(PageBreaks{{13, 19}, {40, 80}});
  // Rows 1 to 6 and columns 1 to 3 read back as $1:$6 and $A:$C.
  book->SetPrintTitles(race, PrintTitles{1, 6, 1, 3});
  const Area used{1, 1, 24, 294};
  book->SetPrintArea(race, &used);

  Sheet& list = book->SheetAt(0);
  list.SetText(1, 1, "header");
  PageSetup fitted;
  fitted.fitToPage = true;
  list.SetPageSetup(fitted);
  // Zero columns mean no title columns, so print_title_cols reads back as None.
  book->SetPrintTitles(0, PrintTitles{1, 1, 0, 0});
  book->Save(file);
}

TEST(PageSetup, ScaleFitTitlesAreaAndBreaksReadBackByAnotherProgram) {
  if (!OpenpyxlAvailable()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl is not installed";
  TempFolder folder;
  const auto file = folder.path() / "printed.xlsx";
  SavePrintedBook(file);
  const auto read = RunPython(folder, R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
r = wb["2R"]
p = r.page_setup
print(p.orientation, p.scale, p.paperSize, r.sheet_properties.pageSetUpPr.fitToPage, r.page_margins.left, r.page_margins.top)
print(r.print_title_rows, r.print_title_cols, r.print_area)
print([b.id for b in r.row_breaks.brk], [b.id for b in r.col_breaks.brk], [b.man for b in r.row_breaks.brk])
s = wb["Sheet1"]
print(s.page_setup.orientation, s.sheet_properties.pageSetUpPr.fitToPage, s.page_setup.fitToWidth, s.page_setup.fitToHeight, s.print_title_rows, s.print_title_cols)
)PY", file.string());
  ASSERT_EQ(read.status, 0) << read.output;
  // Paper size 9 is expected although the code never sets one. Sheet1's fitToWidth 1 and
  // fitToHeight 0 mean one page across and any number of pages down.
  EXPECT_EQ(read.output,
            "landscape 60 9 None 0.25 0.5\n"
            "$1:$6 $A:$C ['$A$1:$KH$24']\n"
            "[12, 18] [39, 79] [True, True]\n"
            "portrait True 1 0 $1:$1 None\n");
}

// This test needs no openpyxl because it searches the saved XML directly.
TEST(PageSetup, TitlesFollowARenamedSheetAndGoWhenCleared) {
  TempFolder folder;
  const auto file = folder.path() / "printed.xlsx";
  SavePrintedBook(file);
  {
    auto book = Book::Open(file);
    // Sheet 1 is "2R". Its titles and print area must now name it quoted, columns before rows.
    book->RenameSheet(1, "成績");
    // Empty titles remove sheet 0's defined name, so no localSheetId="0" may remain.
    book->SetPrintTitles(0, PrintTitles{});
    book->SetPrintArea(0, nullptr);  // none there: nothing to remove
    // This replaces both lists: row 30 is stored as id 29, and with no column breaks the colBreaks
    // element must be absent.
    book->SheetAt(1).SetPageBreaks(PageBreaks{{30}, {}});
    book->Save(file);
  }
  const ZipPackage package = ZipPackage::Open(file);
  const std::string workbook = package.Read("xl/workbook.xml");
  EXPECT_NE(workbook.find(">'成績'!$A:$C,'成績'!$1:$6<"), std::string::npos) << workbook;
  EXPECT_NE(workbook.find(">'成績'!$A$1:$KH$24<"), std::string::npos) << workbook;
  EXPECT_EQ(workbook.find("localSheetId=\"0\""), std::string::npos) << workbook;
  const std::string sheet = package.Read("xl/worksheets/sheet2.xml");
  EXPECT_NE(sheet.find("<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"29\" max=\"16383\" man=\"1\"/></rowBreaks>"),
            std::string::npos)
      << sheet;
  EXPECT_EQ(sheet.find("colBreaks"), std::string::npos) << sheet;
  // The records stand where the format puts them: margins, setup, then the breaks.
  const size_t margins = sheet.find("<pageMargins"), setup = sheet.find("<pageSetup"), breaks = sheet.find("<rowBreaks");
  EXPECT_LT(sheet.find("</sheetData>"), margins);
  EXPECT_LT(margins, setup);
  EXPECT_LT(setup, breaks);
}

}  // namespace
}  // namespace corvane::xlsx
