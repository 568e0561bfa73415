#include <gtest/gtest.h>

#include <zip.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "xlsx/zip_package.h"

namespace corvane::xlsx {
namespace {

using corvane::testing::TempFolder;
using corvane::testing::WriteBytes;

// Rows of a sheet as the engine writes them: long and repetitive.
std::string SheetLikeXml(size_t atLeast) {
  std::string xml = "<worksheet><sheetData>";
  for (int row = 1; xml.size() < atLeast; ++row) {
    xml += "<row r=\"" + std::to_string(row) + "\">";
    for (int column = 0; column < 20; ++column)
      xml += "<c r=\"" + std::string(1, static_cast<char>('A' + column)) + std::to_string(row) + "\" s=\"3\"><v>" +
             std::to_string(row * 31 % 977 + column) + "</v></c>";
    xml += "</row>";
  }
  return xml + "</sheetData></worksheet>";
}

std::string RandomBytes(size_t count) {
  std::mt19937 random(7);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Each part as it would be stored: the empty part a drawing reserves, small XML, Japanese
// text, bytes that do not compress, and a sheet past the size that takes the fastest level.
const std::vector<std::pair<std::string, std::string>>& Parts() {
  static const std::vector<std::pair<std::string, std::string>> parts = {
      {"xl/drawings/drawing1.xml", ""},
      {"xl/workbook.xml", "<workbook><sheets><sheet name=\"1R\"/></sheets></workbook>"},
      {"xl/sharedStrings.xml", "<sst><si><t>アーモンドアイ ﾄﾘｹｼ 1週</t></si></sst>"},
      {"xl/media/image1.png", RandomBytes(100000)},
      {"xl/worksheets/sheet1.xml", SheetLikeXml(size_t{9} << 20)},
  };
  return parts;
}

TEST(ZipPackage, NewPartsComeBackByteForByteBeforeAndAfterSaving) {
  TempFolder folder;
  ZipPackage package;
  for (const auto& [name, bytes] : Parts()) package.Write(name, bytes);
  for (const auto& [name, bytes] : Parts()) EXPECT_EQ(package.Read(name), bytes) << name << " before saving";

  const auto file = folder.path() / "parts.xlsx";
  WriteBytes(file, package.Serialize());
  const ZipPackage reopened = ZipPackage::Open(file);
  std::vector<std::string> names;
  for (const auto& part : Parts()) names.push_back(part.first);
  EXPECT_EQ(reopened.Names(), names);
  // Reading checks each part's CRC and size against what the archive states.
  for (const auto& [name, bytes] : Parts()) EXPECT_EQ(reopened.Read(name), bytes) << name << " after saving";

  // Every new part is deflated; the large sheet shrinks to a small share of itself.
  int error = 0;
  zip_t* archive = zip_open(file.string().c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, bytes] : Parts()) {
    zip_stat_t stat;
    ASSERT_EQ(zip_stat(archive, name.c_str(), 0, &stat), 0) << name;
    EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << name;
    EXPECT_EQ(stat.size, bytes.size()) << name;
    if (bytes.size() > 1000000) EXPECT_LT(stat.comp_size, bytes.size() / 5) << name;
  }
  zip_discard(archive);
}

TEST(ZipPackage, ReplacedPartsOfAnOpenedPackageKeepTheLastBytesAndTheRestAsStored) {
  TempFolder folder;
  const auto file = folder.path() / "book.xlsx";
  {
    ZipPackage package;
    package.Write("a.xml", "<a>first</a>");
    package.Write("b.xml", "<b>kept</b>");
    WriteBytes(file, package.Serialize());
  }
  ZipPackage package = ZipPackage::Open(file);
  package.Write("a.xml", "<a>second</a>");
  package.Write("a.xml", "<a>third</a>");
  package.Remove("c.xml");
  package.Write("c.xml", "<c>new</c>");
  EXPECT_TRUE(package.Replaced("a.xml"));
  EXPECT_FALSE(package.Replaced("b.xml"));
  WriteBytes(file, package.Serialize());

  const ZipPackage reopened = ZipPackage::Open(file);
  EXPECT_EQ(reopened.Read("a.xml"), "<a>third</a>");
  EXPECT_EQ(reopened.Read("b.xml"), "<b>kept</b>");
  EXPECT_EQ(reopened.Read("c.xml"), "<c>new</c>");
}

}  // namespace
}  // namespace corvane::xlsx
