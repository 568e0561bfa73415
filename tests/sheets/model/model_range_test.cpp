/*
 * Checks the in-memory workbook model without touching disk: addresses and area lists, typed
 * entry, formats, the colour palette, whole-sheet sizes, merges, borders and naming. Each test
 * gets a fresh application holding one workbook with one sheet. Every setting is read back through
 * the same objects that wrote it. Bad arguments must throw ExcelError, except colour indexes
 * outside the palette, which are ignored.
 */
#include <gtest/gtest.h>

#include "sheets/model/excel_app.h"
#include "sheets/model/excel_constants.h"
#include "sheets/model/palette.h"
#include "sheets/model/range.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

class ModelRange : public ::testing::Test {
 protected:
  // Members initialize top to bottom, so book_ is built from an existing app_ and sheet_ from an
  // existing book_; reordering them would break that.
  ExcelApplication app_;
  Workbook& book_ = app_.Workbooks().Add();
  Worksheet& sheet_ = book_.Worksheets(1);
};

TEST_F(ModelRange, AddressesListsAndRectangles) {
  // Areas keep the order they are given in, and Address lists them the same way.
  const Range list = sheet_.Range("A3,B3,H1:I5");
  ASSERT_EQ(list.AreaCount(), 3u);
  EXPECT_EQ(list.Address(), "A3,B3,H1:I5");
  // Two corner cells in either order give a normalized rectangle: (5,3) and (2,1) become A2:C5.
  EXPECT_EQ(sheet_.Range(sheet_.Cells(5, 3), sheet_.Cells(2, 1)).Address(), "A2:C5");
  EXPECT_EQ(sheet_.Rows("1:1").Address(), "1:1");
  EXPECT_EQ(sheet_.Rows("3").Address(), "3:3");
  EXPECT_EQ(sheet_.Rows(6).Address(), "6:6");
  EXPECT_EQ(sheet_.Columns("M:IJ").Address(), "M:IJ");
  EXPECT_EQ(sheet_.Columns(2).Address(), "B:B");
  EXPECT_EQ(sheet_.Cells(7, 294).Address(), "KH7");
  // An empty area, a separator other than comma or colon, row 0, letters given to Rows and numbers
  // given to Columns all throw.
  EXPECT_THROW(sheet_.Range("A1,,B2"), ExcelError);
  EXPECT_THROW(sheet_.Range("1-2"), ExcelError);
  EXPECT_THROW(sheet_.Cells(0, 1), ExcelError);
  EXPECT_THROW(sheet_.Rows("A:A"), ExcelError);
  EXPECT_THROW(sheet_.Columns("1:2"), ExcelError);

  // A value written to a list lands in every area.
  list.SetValue("x");
  EXPECT_EQ(sheet_.Range("B3").Value().text, "x");
  EXPECT_EQ(sheet_.Range("I5").Value().text, "x");
  EXPECT_EQ(sheet_.Range("C3").Value().kind, CellContent::Kind::Empty);
}

TEST_F(ModelRange, ValuesFollowTypedEntry) {
  // "0950" becomes the number 950 and padded text stays text. The date string becomes serial 45438
  // with the format yyyy/m/d, and a leading "=" is kept as text.
  sheet_.Cells(1, 1).SetValue("0950");
  sheet_.Cells(1, 2).SetValue("  ﾄﾘｹｼ");
  sheet_.Cells(1, 3).SetValue(std::string("2024/05/26"));
  sheet_.Cells(1, 4).SetValue(16);
  sheet_.Cells(1, 5).SetValue(1.5);
  sheet_.Cells(1, 6).SetValue("=A1*2");
  EXPECT_EQ(sheet_.Cells(1, 1).Value().number, 950);
  EXPECT_EQ(sheet_.Cells(1, 2).Value().text, "  ﾄﾘｹｼ");
  EXPECT_EQ(sheet_.Cells(1, 3).Value().number, 45438);
  EXPECT_EQ(sheet_.Cells(1, 3).NumberFormatLocal(), "yyyy/m/d");
  EXPECT_EQ(sheet_.Cells(1, 4).Value().number, 16);
  EXPECT_EQ(sheet_.Cells(1, 5).Value().number, 1.5);
  EXPECT_EQ(sheet_.Cells(1, 6).Value().text, "=A1*2");
  // A cell never formatted reports the general format G/標準.
  EXPECT_EQ(sheet_.Cells(1, 7).NumberFormatLocal(), "G/標準");
}

TEST_F(ModelRange, FormatsReadBackAsTheyWereSet) {
  const Range cell = sheet_.Range("B2");
  cell.Font().SetSize(14);
  cell.Font().SetColorIndex(2);
  cell.Font().SetName("ＭＳ ゴシック");
  cell.Interior().SetColorIndex(40);
  cell.SetHorizontalAlignment(xlCenter);
  cell.SetVerticalAlignment(xlTop);
  cell.SetOrientation(xlVertical);
  cell.SetNumberFormatLocal("0.0");
  cell.SetWrapText(true);
  EXPECT_EQ(cell.Font().Size(), 14);
  EXPECT_EQ(cell.Font().ColorIndex(), 2);
  EXPECT_EQ(cell.Font().Name(), "ＭＳ ゴシック");
  EXPECT_EQ(cell.Interior().ColorIndex(), 40);
  EXPECT_EQ(cell.HorizontalAlignment(), xlCenter);
  EXPECT_EQ(cell.VerticalAlignment(), xlTop);
  EXPECT_EQ(cell.Orientation(), xlVertical);
  EXPECT_EQ(cell.NumberFormatLocal(), "0.0");
  EXPECT_TRUE(cell.WrapText());

  // Untouched neighbours keep the defaults: ＭＳ Ｐゴシック 11, no fill, centred vertically.
  const Range other = sheet_.Range("C2");
  EXPECT_EQ(other.Font().Name(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(other.Font().Size(), 11);
  EXPECT_EQ(other.Interior().ColorIndex(), xlColorIndexNone);
  EXPECT_EQ(other.VerticalAlignment(), xlCenter);
  EXPECT_EQ(other.HorizontalAlignment(), xlGeneral);

  // Colour indexes outside the palette change nothing; other bad values are refused.
  cell.Interior().SetColorIndex(0);
  // 0 and 57 fall outside the palette, so the fill stays 40, while xlColorIndexNone does remove
  // it.
  cell.Interior().SetColorIndex(57);
  EXPECT_EQ(cell.Interior().ColorIndex(), 40);
  cell.Interior().SetColorIndex(xlColorIndexNone);
  EXPECT_EQ(cell.Interior().ColorIndex(), xlColorIndexNone);
  EXPECT_THROW(cell.SetHorizontalAlignment(3), ExcelError);
  EXPECT_THROW(cell.Borders(13).SetWeight(xlThin), ExcelError);
  EXPECT_THROW(cell.Borders(xlEdgeTop).SetWeight(3), ExcelError);
  EXPECT_THROW(cell.SetColumnWidth(-1), ExcelError);
}

TEST_F(ModelRange, PaletteIndexesAreStoredAsIndexedColours) {
  // Palette index i is stored as indexed colour i + 7, so 1 is 8 and 56 is 63. PaletteIndexOf
  // reverses this and gives 0 for 64, which has no palette index.
  EXPECT_EQ(IndexedColour(1), 8);
  EXPECT_EQ(IndexedColour(56), 63);
  EXPECT_EQ(PaletteIndexOf(63), 56);
  EXPECT_EQ(PaletteIndexOf(9), 2);
  EXPECT_EQ(PaletteIndexOf(64), 0);
  EXPECT_EQ(PaletteRgb(45), 0xFF9900u);  // orange
  EXPECT_EQ(PaletteRgb(38), 0xFF99CCu);  // rose
  for (int index = 1; index <= kPaletteSize; ++index) {
    sheet_.Cells(index, 1).Interior().SetColorIndex(index);
    EXPECT_EQ(sheet_.Cells(index, 1).Interior().ColorIndex(), index);
  }
}

TEST_F(ModelRange, WholeSheetFormatsSizesAndMerges) {
  // Only formats are set, so the sheet's data holds no cells, yet the fill reaches even
  // XFD1048576.
  sheet_.Cells().Clear();
  sheet_.Cells().Interior().SetColorIndex(2);
  sheet_.Cells().SetRowHeight(15);
  sheet_.Columns().SetColumnWidth(5);
  // Later row settings override the whole-sheet height only where they apply: row 2 keeps 15 while
  // row 4 gets 48.
  sheet_.Rows("3:5").SetRowHeight(48);
  sheet_.Range("A:B").SetColumnWidth(2.5);
  // A single cell sets the width of its whole column, so C becomes 21 while D keeps 5.
  sheet_.Range("C1").SetColumnWidth(21);
  EXPECT_EQ(sheet_.Data().CellCount(), 0u);  // nothing but formats so far
  EXPECT_EQ(sheet_.Range("XFD1048576").Interior().ColorIndex(), 2);
  EXPECT_EQ(sheet_.Cells(2, 1).RowHeight(), 15);
  EXPECT_EQ(sheet_.Cells(4, 1).RowHeight(), 48);
  EXPECT_EQ(sheet_.Cells(1, 2).ColumnWidth(), 2.5);
  EXPECT_EQ(sheet_.Cells(1, 3).ColumnWidth(), 21);
  EXPECT_EQ(sheet_.Cells(1, 4).ColumnWidth(), 5);

  sheet_.Range("A1").SetValue("11R");
  sheet_.Range("B1").SetValue("gone");
  // Merging keeps the top-left value and drops B1's, and B1 still reports being part of the merge.
  sheet_.Range("A1:B1").SetMergeCells(true);
  EXPECT_TRUE(sheet_.Range("B1").MergeCells());
  EXPECT_EQ(sheet_.Range("A1").Value().text, "11R");
  EXPECT_EQ(sheet_.Range("B1").Value().kind, CellContent::Kind::Empty);
  sheet_.Range("A1:B1").SetMergeCells(false);
  EXPECT_FALSE(sheet_.Range("B1").MergeCells());

  // ClearContents removes the value but keeps the whole-sheet fill.
  sheet_.Range("A1").ClearContents();
  EXPECT_EQ(sheet_.Range("A1").Value().kind, CellContent::Kind::Empty);
  EXPECT_EQ(sheet_.Range("A1").Interior().ColorIndex(), 2);
}

TEST_F(ModelRange, BordersReadBackPerEdge) {
  const Range area = sheet_.Range("A6:KH8");
  // On A6:KH8, the inside vertical line is the left edge of every column after A, so KH7 reads
  // hairline on its left. Its right edge is the range's own right edge, which was never set, so it
  // reads 0.
  area.Borders(xlInsideVertical).SetWeight(xlHairline);
  area.Borders(xlEdgeLeft).SetWeight(xlThin);
  area.Borders(xlEdgeBottom).SetWeight(xlThin);
  EXPECT_EQ(area.Borders(xlInsideVertical).Weight(), xlHairline);
  EXPECT_EQ(area.Borders(xlEdgeLeft).Weight(), xlThin);
  EXPECT_EQ(area.Borders(xlEdgeBottom).Weight(), xlThin);
  EXPECT_EQ(area.Borders(xlEdgeTop).Weight(), 0);
  EXPECT_EQ(area.Borders(xlInsideHorizontal).Weight(), 0);
  EXPECT_EQ(sheet_.Range("KH7").Borders(xlEdgeLeft).Weight(), xlHairline);
  EXPECT_EQ(sheet_.Range("KH7").Borders(xlEdgeRight).Weight(), 0);
}

TEST_F(ModelRange, WorkbooksAndWorksheetsAsTheWritersUseThem) {
  // New workbooks and sheets are named by count: Book1, Sheet2, and so on.
  EXPECT_EQ(book_.Name(), "Book1");
  EXPECT_EQ(app_.ActiveWorkbook(), &book_);
  Worksheet& added = book_.Worksheets().Add();
  EXPECT_EQ(added.Name(), "Sheet2");
  EXPECT_EQ(added.Index(), 2);
  added.SetName("成績");
  EXPECT_EQ(book_.Sheets("成績"), &added);
  // Look-ups ignore ASCII case and return nullptr for an unknown name, while renaming to a name
  // already in use throws.
  EXPECT_EQ(book_.Sheets("sheet1"), &sheet_);  // ASCII case does not matter
  EXPECT_EQ(book_.Sheets("なし"), nullptr);
  EXPECT_THROW(added.SetName("Sheet1"), ExcelError);
  // Only two sheets exist, so index 3 throws.
  EXPECT_THROW(book_.Worksheets(3), ExcelError);
  added.Select();
  EXPECT_EQ(book_.ActiveSheet(), &added);
  Workbook& second = app_.Workbooks().Add();
  EXPECT_EQ(second.Name(), "Book2");
  // Workbooks().Item also ignores ASCII case.
  EXPECT_EQ(app_.Workbooks().Item("book1"), &book_);
  book_.Activate();
  EXPECT_EQ(app_.ActiveWorkbook(), &book_);
  EXPECT_EQ(app_.Workbooks().Count(), 2);
  // A workbook never saved has nowhere to go.
  EXPECT_FALSE(second.Save());
}

}  // namespace
}  // namespace corvane
