/*
 * Checks streamed sheet output. A DeflateStream fed uneven pieces must give one deflated part that
 * inflates back to the text and survives a round trip through a ZipPackage. Sheet::WriteXml must
 * emit exactly the text of ToXml at any piece size, even for a sheet with no rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "xlsx/book.h"
#include "xlsx/deflate.h"
#include "xlsx/sheet.h"
#include "xlsx/xml_text.h"
#include "xlsx/zip_package.h"

namespace corvane::xlsx {
namespace {

using corvane::testing::TempFolder;
using corvane::testing::WriteBytes;

// Text as a sheet's rows are: repetitive, with a rare run that does not repeat.
std::string RowsText(int rows) {
  std::string text;
  // Each row holds one cell whose value changes from row to row, so the text repeats in structure
  // but not in every byte.
  for (int row = 1; row <= rows; ++row) {
    text += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\"><v>" +
            std::to_string(row * 7919 % 104729) + "</v></c></row>";
  }
  return text;
}

TEST(StreamedSheet, PiecesDeflatedOneAfterAnotherComeBackWholeThroughTheArchive) {
  TempFolder folder;
  const std::string text = RowsText(60000);  // about 3 MB: the output takes several pieces
  DeflateStream stream;
  // Pieces of every size, an empty one among them.
  for (size_t at = 0, size = 1; at < text.size(); at += size, size = size * 3 % 70001 + 1) {
    stream.Add(std::string_view(text).substr(at, size));
    // An empty piece right after the first checks that Add takes zero bytes without breaking the
    // stream.
    if (at == 0) stream.Add("");
  }
  DeflatedPart part = stream.Finish();
  // part.size holds the inflated size; the compressed bytes are in part.data.
  EXPECT_EQ(part.size, text.size());
  EXPECT_LT(part.data.size(), text.size() / 4);
  std::string back;
  ASSERT_TRUE(Inflate(part, back));
  EXPECT_EQ(back, text);

  ZipPackage package;
  package.WriteDeflated("xl/worksheets/sheet1.xml", std::move(part));
  package.Write("xl/workbook.xml", "<workbook/>");
  const auto file = folder.path() / "streamed.xlsx";
  WriteBytes(file, package.Serialize());
  // Reading checks the CRC and size the archive states for the part.
  EXPECT_EQ(ZipPackage::Open(file).Read("xl/worksheets/sheet1.xml"), text);
}

TEST(StreamedSheet, ASheetWrittenInPiecesIsTheSameTextAsWrittenWhole) {
  auto book = Book::Create();
  Sheet& sheet = book->SheetAt(0);
  for (int row = 1; row <= 40; ++row) {
    for (int column = 1; column <= 12; ++column) sheet.SetNumber(row, column, row * column / 4.0);
    sheet.SetText(row, 14, "馬" + std::to_string(row));
  }
  sheet.SetRowHeight(Area{45, 1, 45, kMaxColumns}, 20);  // a row with no cells
  sheet.SetColumnWidth(2, 3, 12);
  sheet.Merge(Area{1, 1, 1, 3});
  const std::string whole = sheet.ToXml();
  // One-byte pieces, small pieces and one piece larger than the whole sheet must all join to the
  // same text.
  for (const size_t piece : {size_t{1}, size_t{100}, size_t{1} << 20}) {
    std::string joined;
    int pieces = 0;
    sheet.WriteXml(
        [&](std::string_view text) {
          joined += text;
          ++pieces;
        },
        piece);
    EXPECT_EQ(joined, whole) << piece;
    if (piece == 1) {
      EXPECT_GT(pieces, 40);  // a piece at every row
    }
  }

  Sheet empty(book->styles(), book->strings());
  empty.Load(std::string(kXmlDeclaration) +
                 "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData/></worksheet>",
             "book.xlsx", "xl/worksheets/sheet2.xml");
  std::string joined;
  empty.WriteXml([&](std::string_view text) { joined += text; }, 1);
  EXPECT_EQ(joined, empty.ToXml());
  EXPECT_NE(joined.find("<sheetData/>"), std::string::npos);
}

}  // namespace
}  // namespace corvane::xlsx
