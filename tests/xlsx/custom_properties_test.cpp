// Custom document properties: written into a new or an existing workbook, read back by us and
// by openpyxl, kept beside what another program put there.
#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "tests/xlsx/workbook_test_support.h"
#include "xlsx/book.h"
#include "xlsx/zip_package.h"

namespace corvane::xlsx {
namespace {

using corvane::testing::TempFolder;

TEST(CustomProperties, ANewPartRoundTripsAndAnOutsideReaderSeesIt) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "book.xlsx";
  auto book = Book::Create();
  // A property that was never set reads as an empty string.
  EXPECT_EQ(book->CustomProperty("CorvaneExport"), "");
  ASSERT_TRUE(book->SetCustomProperty("CorvaneExport", "確定オッズ"));
  ASSERT_TRUE(book->SetCustomProperty("CorvaneExportDate", "20240526"));
  ASSERT_TRUE(book->SetCustomProperty("CorvaneExport", "速報オッズ"));  // replaced, not added
  book->Save(file);

  auto back = Book::Open(file);
  EXPECT_EQ(back->CustomProperty("CorvaneExport"), "速報オッズ");
  EXPECT_EQ(back->CustomProperty("CorvaneExportDate"), "20240526");
  EXPECT_EQ(back->CustomProperty("Other"), "");

  if (!corvane::testing::OpenpyxlAvailable()) GTEST_SKIP() << "openpyxl not available";
  // The script asserts the content type, the root relationship and exactly two property elements,
  // so replacing a value did not add a third.
  const auto result = corvane::testing::RunPython(folder, R"(
import sys, zipfile, openpyxl
openpyxl.load_workbook(sys.argv[1])  # a package an outside reader opens
z = zipfile.ZipFile(sys.argv[1])
types = z.read('[Content_Types].xml').decode()
assert 'custom-properties+xml' in types, types
rels = z.read('_rels/.rels').decode()
assert 'docProps/custom.xml' in rels, rels
custom = z.read('docProps/custom.xml').decode()
assert custom.count('<property ') == 2, custom
print('ok')
)", file.string());
  EXPECT_EQ(result.status, 0) << result.output;
}

// A workbook another program gave properties of its own (other prefixes, other pids): ours
// are added beside them with the next free pid, theirs stay.
TEST(CustomProperties, PropertiesOfAnotherProgramAreKept) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / "book.xlsx";
  Book::Create()->Save(file);
  {
    ZipPackage package = ZipPackage::Open(file);
    // Registers a custom properties part at a path other than docProps/custom.xml, holding one
    // property at pid 7.
    std::string rels = package.Read("_rels/.rels");
    rels.insert(rels.find("</Relationships>"),
                "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                "2006/relationships/custom-properties\" Target=\"/docProps/mine.xml\"/>");
    package.Write("_rels/.rels", rels);
    package.Write("docProps/mine.xml",
                  "<op:Properties xmlns:op=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "custom-properties\" xmlns:t=\"http://schemas.openxmlformats.org/officeDocument/"
                  "2006/docPropsVTypes\"><op:property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" "
                  "pid=\"7\" name=\"Owner\"><t:lpwstr>me</t:lpwstr></op:property></op:Properties>");
    corvane::testing::WriteBytes(file, package.Serialize());
  }
  auto book = Book::Open(file);
  EXPECT_EQ(book->CustomProperty("Owner"), "me");
  // Ours is expected in their part at the next pid, 8, with no second part created.
  ASSERT_TRUE(book->SetCustomProperty("CorvaneExport", "時系列ME"));
  book->Save(file);

  auto back = Book::Open(file);
  EXPECT_EQ(back->CustomProperty("Owner"), "me");
  EXPECT_EQ(back->CustomProperty("CorvaneExport"), "時系列ME");
  const std::string part = back->package().Read("docProps/mine.xml");
  EXPECT_NE(part.find("pid=\"8\" name=\"CorvaneExport\"><t:lpwstr>"), std::string::npos) << part;
  EXPECT_FALSE(back->package().Has("docProps/custom.xml"));

  // A damaged part of theirs is neither read nor replaced.
  {
    ZipPackage package = ZipPackage::Open(file);
    package.Write("docProps/mine.xml", "<op:Properties");
    corvane::testing::WriteBytes(file, package.Serialize());
  }
  auto damaged = Book::Open(file);
  // An unreadable part reads as empty, a set is refused with false, and the part's bytes stay as
  // they were.
  EXPECT_EQ(damaged->CustomProperty("Owner"), "");
  EXPECT_FALSE(damaged->SetCustomProperty("CorvaneExport", "x"));
  EXPECT_EQ(damaged->package().Read("docProps/mine.xml"), "<op:Properties");
}

}  // namespace
}  // namespace corvane::xlsx
