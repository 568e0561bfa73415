// The template Corvane.xlsm the build generates beside the program, and a user's own template
// with macros going through a rewrite.
#include <gtest/gtest.h>

#include "core/recording_window.h"
#include "core/settings.h"
#include "sheets/model/sheet_excel.h"
#include "tests/xlsx/workbook_test_support.h"
#include "xlsx/book.h"
#include "xlsx/zip_package.h"

namespace corvane {
namespace {

using corvane::testing::OpenpyxlAvailable;
using corvane::testing::RunPython;
using corvane::testing::TempFolder;
using corvane::testing::WriteBytes;

// The build supplies CORVANE_BINARY_DIR, and the generated template must already exist there.
const std::filesystem::path kBuiltTemplate = std::filesystem::path(CORVANE_BINARY_DIR) / "bin" / "Corvane.xlsm";

// Prints the content type declared for the workbook part, the sheet names openpyxl loads with
// keep_vba, and whether a macro project part is in the zip.
constexpr const char* kCheckTemplate = R"PY(
import sys, zipfile, openpyxl
from xml.etree import ElementTree
with zipfile.ZipFile(sys.argv[1]) as z:
    types = ElementTree.fromstring(z.read("[Content_Types].xml"))
    names = z.namelist()
ns = "{http://schemas.openxmlformats.org/package/2006/content-types}"
workbook = [o.get("ContentType") for o in types.iter(ns + "Override") if o.get("PartName") == "/xl/workbook.xml"]
print(workbook)
wb = openpyxl.load_workbook(sys.argv[1], keep_vba=True)
print(wb.sheetnames)
print("vba" if "xl/vbaProject.bin" in names else "no vba")
)PY";

TEST(TemplateWorkbook, BuiltTemplateIsAMacroEnabledWorkbookWithTheFourSheets) {
  // The checks through the xlsx reader come first and need no Python; only the openpyxl half can
  // be skipped.
  ASSERT_TRUE(std::filesystem::exists(kBuiltTemplate)) << kBuiltTemplate;
  auto book = xlsx::Book::Open(kBuiltTemplate);
  EXPECT_TRUE(book->MacroEnabled());
  ASSERT_EQ(book->SheetCount(), 4);
  EXPECT_EQ(book->SheetName(0), "払戻");
  EXPECT_EQ(book->SheetName(1), "騎手");
  EXPECT_EQ(book->SheetName(2), "調教師");
  EXPECT_EQ(book->SheetName(3), "ｽｹｼﾞｭｰﾙ");

  if (!OpenpyxlAvailable()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl is not installed";
  TempFolder folder;
  const auto read = RunPython(folder, kCheckTemplate, kBuiltTemplate.string());
  ASSERT_EQ(read.status, 0) << read.output;
  // The built template declares the macro-enabled workbook type yet carries no project part of its
  // own.
  EXPECT_EQ(read.output,
            "['application/vnd.ms-excel.sheet.macroEnabled.main+xml']\n"
            "['払戻', '騎手', '調教師', 'ｽｹｼﾞｭｰﾙ']\n"
            "no vba\n");
}

TEST(TemplateWorkbook, AUsersMacrosSurviveARewriteInPlace) {
  TempFolder folder;
  Settings settings;
  settings.ProgramDir = folder.path();
  const auto path = folder.path() / "Corvane.xlsm";
  std::filesystem::copy_file(kBuiltTemplate, path);
  // The user's own template: a macro project, as the spreadsheet program stores one.
  const std::string project = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\x5A');
  {
    xlsx::ZipPackage package = xlsx::ZipPackage::Open(path);
    package.Write("xl/vbaProject.bin", project);
    std::string relationships = package.Read("xl/_rels/workbook.xml.rels");
    // 16 is the length of "</Relationships>", so the new relationship goes just before the closing
    // tag.
    relationships.replace(relationships.find("</Relationships>"), 16,
                          "<Relationship Id=\"rId99\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
                          "Target=\"vbaProject.bin\"/></Relationships>");
    package.Write("xl/_rels/workbook.xml.rels", relationships);
    std::string types = package.Read("[Content_Types].xml");
    // 9 is the length of "<Default ", so the bin extension is declared ahead of the first existing
    // Default entry.
    types.replace(types.find("<Default "), 9,
                  "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/><Default ");
    package.Write("[Content_Types].xml", types);
    WriteBytes(path, package.Serialize());
  }
  // Snapshot of the parts before the rewrite, used for the byte comparisons below.
  const xlsx::ZipPackage before = xlsx::ZipPackage::Open(path);

  RecordingWindow window;
  // Mode 9 with an empty year opens the copy in ProgramDir; only 払戻 is then changed.
  ASSERT_TRUE(PrepareExcel(settings, window, "", "Corvane.xlsm", 9));
  Worksheet* payouts = ExcelApp->ActiveWorkbook()->Sheets("払戻");
  ASSERT_NE(payouts, nullptr);
  payouts->Cells().Clear();
  payouts->Cells(1, 1).SetValue("レース");
  payouts->Cells(2, 11).SetValue("1,230");
  ASSERT_TRUE(ExcelApp->ActiveWorkbook()->Save());
  ReleaseExcel();

  const xlsx::ZipPackage after = xlsx::ZipPackage::Open(path);
  // The project part added above must come back byte for byte.
  EXPECT_EQ(after.Read("xl/vbaProject.bin"), project);
  // The other sheets, the workbook part and the styles are compared byte for byte, so the rewrite
  // may touch only what the edit to 払戻 needs.
  for (const char* part : {"xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml", "xl/worksheets/sheet4.xml",
                           "xl/workbook.xml", "xl/styles.xml"}) {
    EXPECT_EQ(before.Read(part), after.Read(part)) << part;
  }
  // The first text needs a shared string table; the macro project stays linked and typed.
  EXPECT_NE(after.Read("xl/_rels/workbook.xml.rels").find("Target=\"vbaProject.bin\""), std::string::npos);
  EXPECT_NE(after.Read("[Content_Types].xml").find("application/vnd.ms-office.vbaProject"), std::string::npos);
  auto book = xlsx::Book::Open(path);
  EXPECT_TRUE(book->MacroEnabled());
  EXPECT_EQ(book->SheetAt(0).ValueAt(1, 1).text, "レース");

  // The model's own checks have passed by this point; without openpyxl the outside read is left
  // out and the test ends.
  if (!OpenpyxlAvailable()) return;
  const auto read = RunPython(folder, kCheckTemplate, path.string());
  ASSERT_EQ(read.status, 0) << read.output;
  // openpyxl now finds the project part that was added to the user's template.
  EXPECT_EQ(read.output,
            "['application/vnd.ms-excel.sheet.macroEnabled.main+xml']\n"
            "['払戻', '騎手', '調教師', 'ｽｹｼﾞｭｰﾙ']\n"
            "vba\n");
}

}  // namespace
}  // namespace corvane
