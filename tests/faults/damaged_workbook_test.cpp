// A damaged workbook where the export writes: not a zip at all, a zip cut short, a sheet
// whose XML is broken. The export names the workbook in its message, fails, and leaves the
// file's bytes exactly as they were: it may hold the user's only copy of their notes.
#include <gtest/gtest.h>

#include "tests/faults/fault_scenario.h"
#include "xlsx/zip_package.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

using testing::DayScenario;
using testing::Snap;
using testing::Snapshot;

TEST(DamagedWorkbook, IsReportedByNameAndNeverOverwritten) {
  DayScenario day;
  ASSERT_TRUE(day.Download(day.newArchive));
  RecordingWindow first;
  ASSERT_TRUE(day.Export(first).ok);
  const Snapshot good = Snap(day.Workbooks());
  ASSERT_EQ(good.size(), 1u);
  const fs::path book = day.Workbooks() / good.begin()->first;
  const std::string bytes = testing::ReadBytes(book);

  std::string brokenSheet;
  {
    xlsx::ZipPackage package = xlsx::ZipPackage::Open(book);
    std::string sheetPart;
    for (const std::string& name : package.Names())
      if (name.starts_with("xl/worksheets/sheet")) sheetPart = name;
    ASSERT_FALSE(sheetPart.empty());
    std::string xml = package.Read(sheetPart);
    xml.resize(xml.size() / 2);  // an element left open
    package.Write(sheetPart, xml + "<row r=\"1\"><c r=\"A1\"");
    brokenSheet = package.Serialize();
  }
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"not a zip", "これはブックではありません\r\n"},
      {"a truncated zip", bytes.substr(0, bytes.size() / 2)},
      {"a zip without its end", bytes.substr(0, bytes.size() - 10)},
      {"broken sheet XML", brokenSheet},
  };
  for (const Case& c : cases) {
    testing::WriteBytes(book, c.bytes);
    RecordingWindow window;
    const ExportResult result = day.Export(window);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(testing::ReadBytes(book), c.bytes) << c.what;
    EXPECT_TRUE(testing::TemporaryLeftovers(day.Workbooks()).empty()) << c.what;
    ASSERT_FALSE(window.messages.empty()) << c.what;
    EXPECT_NE(window.messages[0].text.find(book.filename().string()), std::string::npos)
        << c.what << "\n" << window.messages[0].text;
  }
}

}  // namespace
}  // namespace corvane
