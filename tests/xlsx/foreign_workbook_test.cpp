// A workbook another program made (openpyxl here): several sheets, a comment, a defined name,
// a formula, a chart and an image. Rewriting one sheet must leave every other part as it was.
#include <gtest/gtest.h>

#include <set>

#include "tests/xlsx/workbook_test_support.h"
#include "xlsx/book.h"
#include "xlsx/zip_package.h"

namespace corvane::xlsx {
namespace {

using corvane::testing::OpenpyxlAvailable;
using corvane::testing::RunPython;
using corvane::testing::TempFolder;

// The Python script takes the output path as sys.argv[1] and builds the sheets Data, Target and
// Other in that order. The image is added only when PIL imports, and its PNG is written next to
// the workbook. Target's freeze pane and landscape setup give the read-back two sheet settings to
// check.
constexpr const char* kMakeWorkbook = R"PY(
import sys, openpyxl
from openpyxl.comments import Comment
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.chart import BarChart, Reference
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
for i in range(1, 6):
    ws.cell(i, 1, i)
    ws.cell(i, 2, i * i)
ws["C1"] = "=SUM(A1:A5)"
ws["A1"].comment = Comment("a note", "tester")
chart = BarChart()
chart.add_data(Reference(ws, min_col=2, min_row=1, max_row=5))
ws.add_chart(chart, "E2")
try:
    from PIL import Image as PilImage
    from openpyxl.drawing.image import Image
    import os
    png = os.path.join(os.path.dirname(sys.argv[1]), "dot.png")
    PilImage.new("RGB", (4, 4), (200, 30, 30)).save(png)
    ws.add_image(Image(png), "H10")
except ImportError:
    pass
target = wb.create_sheet("Target")
target["A1"] = "old text"
target["B3"] = 3.5
target.freeze_panes = "B2"
target.page_setup.orientation = "landscape"
other = wb.create_sheet("Other")
other["A1"] = "keep me"
wb.defined_names.append(DefinedName("Total", attr_text="Data!$C$1"))
wb.save(sys.argv[1])
)PY";

// Prints four lines: the sheet names, then Target's A1, B2 and B3 reprs with its freeze pane and
// orientation, then Data's formula, comment text, defined name target and chart count, then
// Other's A1.
constexpr const char* kReadBack = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames)
t = wb["Target"]
print(repr(t["A1"].value), repr(t["B2"].value), repr(t["B3"].value), t.freeze_panes, t.page_setup.orientation)
d = wb["Data"]
print(d["C1"].value, d["A1"].comment.text, wb.defined_names["Total"].attr_text, len(d._charts))
print(wb["Other"]["A1"].value)
)PY";

TEST(ForeignWorkbook, RewritingOneSheetKeepsEveryOtherPartByteForByte) {
  if (!OpenpyxlAvailable()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl is not installed";
  TempFolder folder;
  const auto original = folder / "foreign.xlsx";
  const auto rewritten = folder / "rewritten.xlsx";
  // Without the fixture nothing below means anything, so a failing script stops the test and shows
  // its output.
  const auto made = RunPython(folder, kMakeWorkbook, original.string());
  ASSERT_EQ(made.status, 0) << made.output;

  {
    auto book = Book::Open(original);
    // The assertion catches a negative result before it can reach SheetAt.
    const int target = book->FindSheet("Target");
    ASSERT_GE(target, 0);
    Sheet& sheet = book->SheetAt(target);
    // Area{1, 1, 1, 1} is A1 alone, so it reads back as None while B3 keeps 3.5.
    sheet.ClearContents(Area{1, 1, 1, 1});
    sheet.SetText(2, 2, "新しい値");
    // Saving under a new name leaves the original for the part-by-part comparison. The scope
    // closes the book before either package is opened.
    book->Save(rewritten);
  }

  const ZipPackage before = ZipPackage::Open(original);
  const ZipPackage after = ZipPackage::Open(rewritten);
  // Names come only from the original, so parts that appear only in the new file, such as
  // sharedStrings.xml, never count as changed.
  const auto names = before.Names();
  bool sawDrawing = false, sawComment = false;
  std::set<std::string> changed;
  for (const std::string& name : names) {
    ASSERT_TRUE(after.Has(name)) << name;
    if (before.Read(name) != after.Read(name)) changed.insert(name);
    // These flags show the fixture really contains a drawing and a comment, so the byte checks are
    // not passing over parts that are absent.
    sawDrawing |= name.find("drawings/drawing") != std::string::npos;
    sawComment |= name.find("comments") != std::string::npos;
  }
  EXPECT_TRUE(sawDrawing);
  EXPECT_TRUE(sawComment);
  // Only the rewritten sheet changed, plus what a new shared string table needs (openpyxl
  // writes inline strings and so has none).
  const std::set<std::string> expected = {"xl/worksheets/sheet2.xml", "xl/_rels/workbook.xml.rels",
                                          "[Content_Types].xml"};
  // sheet2.xml is Target, the second sheet. The other two parts register the new shared string
  // table.
  EXPECT_EQ(changed, expected);
  EXPECT_TRUE(after.Has("xl/sharedStrings.xml"));

  const auto read = RunPython(folder, kReadBack, rewritten.string());
  ASSERT_EQ(read.status, 0) << read.output;
  // The chart count of 1 and the defined name show that Data's parts were still readable after the
  // rewrite.
  EXPECT_EQ(read.output,
            "['Data', 'Target', 'Other']\n"
            "None '新しい値' 3.5 B2 landscape\n"
            "=SUM(A1:A5) a note Data!$C$1 1\n"
            "keep me\n");
}

TEST(ForeignWorkbook, SavingInPlaceKeepsTheUntouchedSheets) {
  if (!OpenpyxlAvailable()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl is not installed";
  TempFolder folder;
  const auto file = folder / "inplace.xlsx";
  ASSERT_EQ(RunPython(folder, kMakeWorkbook, file.string()).status, 0);
  // before is opened ahead of the rewrite and compared once the same path has been replaced.
  const ZipPackage before = ZipPackage::Open(file);
  {
    auto book = Book::Open(file);
    // FindSheet is not checked here because the fixture always creates Other. The digits "12" are
    // written as text.
    book->SheetAt(book->FindSheet("Other")).SetText(2, 1, "12");
    book->Save(file);
  }
  const ZipPackage after = ZipPackage::Open(file);
  for (const std::string& name : before.Names()) {
    // sheet3.xml is Other, the third sheet. Only it and the two parts tied to shared strings may
    // differ.
    if (name == "xl/worksheets/sheet3.xml" || name == "xl/_rels/workbook.xml.rels" || name == "[Content_Types].xml") {
      continue;
    }
    EXPECT_EQ(before.Read(name), after.Read(name)) << name;
  }
  const auto read = RunPython(folder,
                              "import sys, openpyxl\n"
                              "ws = openpyxl.load_workbook(sys.argv[1])['Other']\n"
                              "print(ws['A1'].value, ws['A2'].value, type(ws['A2'].value).__name__)\n",
                              file.string());
  ASSERT_EQ(read.status, 0) << read.output;
  // "int" shows that the text "12" was stored as a number, not a string.
  EXPECT_EQ(read.output, "keep me 12 int\n");
}

}  // namespace
}  // namespace corvane::xlsx
