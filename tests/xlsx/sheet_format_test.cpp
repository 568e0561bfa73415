#include <gtest/gtest.h>

#include "xlsx/book.h"

namespace corvane::xlsx {
namespace {

class SheetFormat : public ::testing::Test {
 protected:
  std::unique_ptr<Book> book_ = Book::Create();
  Sheet& sheet_ = book_->SheetAt(0);
  StyleSheet& styles_ = book_->styles();

  uint32_t Fill(int colorIndex) { return styles_.Intern({StyleOp::Kind::FillColor, colorIndex + 7, 0, {}}); }
  uint32_t Centre() {
    return styles_.Intern({StyleOp::Kind::Horizontal, static_cast<int>(HorizontalAlign::Center), 0, {}});
  }
  Color FillAt(int row, int column) { return styles_.FillOf(sheet_.StyleAt(row, column)).foreground; }
  HorizontalAlign AlignAt(int row, int column) {
    return styles_.Format(sheet_.StyleAt(row, column)).alignment.horizontal;
  }
  LineStyle EdgeAt(int row, int column, Edge edge) { return styles_.BorderOf(sheet_.StyleAt(row, column)).At(edge).style; }
};

TEST_F(SheetFormat, WholeSheetFormatReachesEmptyCellsWithoutCreatingCells) {
  sheet_.ApplyStyle(SheetArea(), Fill(2));
  EXPECT_EQ(sheet_.CellCount(), 0u);
  EXPECT_EQ(FillAt(1, 1), Color::Indexed(9));
  EXPECT_EQ(FillAt(500000, 16000), Color::Indexed(9));
  const std::string xml = sheet_.ToXml();
  EXPECT_NE(xml.find("<col min=\"1\" max=\"16384\""), std::string::npos) << xml;

  // A centred row keeps the white fill and creates no cells either.
  sheet_.ApplyStyle(Area{6, 1, 6, kMaxColumns}, Centre());
  EXPECT_EQ(sheet_.CellCount(), 0u);
  EXPECT_EQ(FillAt(6, 300), Color::Indexed(9));
  EXPECT_EQ(AlignAt(6, 300), HorizontalAlign::Center);
  EXPECT_EQ(AlignAt(7, 300), HorizontalAlign::None);

  // Written cells take the format they showed.
  sheet_.SetText(6, 2, "馬");
  sheet_.SetText(9, 2, "馬");
  EXPECT_EQ(AlignAt(6, 2), HorizontalAlign::Center);
  EXPECT_EQ(FillAt(9, 2), Color::Indexed(9));
}

TEST_F(SheetFormat, ColumnFormatsReachCellsOfFormattedRows) {
  sheet_.ApplyStyle(Area{1, 1, 2, kMaxColumns}, Centre());  // rows 1:2
  sheet_.SetText(5, 3, "x");
  sheet_.ApplyStyle(Area{1, 3, kMaxRows, 4}, Fill(36));  // columns C:D
  // Row 1 formats its empty cells itself, so the column format needs cells there.
  EXPECT_EQ(FillAt(1, 3), Color::Indexed(43));
  EXPECT_EQ(AlignAt(1, 3), HorizontalAlign::Center);
  EXPECT_EQ(FillAt(1, 5), Color());
  EXPECT_EQ(FillAt(5, 3), Color::Indexed(43));
  EXPECT_EQ(FillAt(100, 4), Color::Indexed(43));
  EXPECT_EQ(AlignAt(100, 4), HorizontalAlign::None);
  EXPECT_EQ(sheet_.CellCount(), 5u);  // C1, D1, C2, D2 and the written C5
}

TEST_F(SheetFormat, ClearedCellsLoseFormatsTheirRowsAndColumnsStillShow) {
  sheet_.ApplyStyle(SheetArea(), Fill(2));
  sheet_.SetText(2, 1, "1");
  sheet_.SetText(2, 5, "5");
  sheet_.Clear(Area{2, 1, 2, 3});
  EXPECT_EQ(sheet_.ValueAt(2, 1).type, CellType::Blank);
  EXPECT_EQ(FillAt(2, 1), Color());
  EXPECT_EQ(FillAt(3, 1), Color::Indexed(9));
  EXPECT_EQ(sheet_.ValueAt(2, 5).number, 5);

  sheet_.ClearContents(Area{2, 5, 2, 5});
  EXPECT_EQ(sheet_.ValueAt(2, 5).type, CellType::Blank);
  EXPECT_EQ(FillAt(2, 5), Color::Indexed(9));

  sheet_.Merge(Area{4, 1, 4, 3});
  sheet_.SetColumnWidth(1, 1, 4);
  sheet_.SetRowHeight(Area{4, 1, 4, kMaxColumns}, 30);
  sheet_.Clear(SheetArea());
  EXPECT_EQ(sheet_.CellCount(), 0u);
  EXPECT_TRUE(sheet_.merged().empty());
  EXPECT_EQ(FillAt(3, 1), Color());
  EXPECT_EQ(sheet_.ColumnWidth(1), 4);  // sizes are no formats
  EXPECT_EQ(sheet_.RowHeight(4), 30);
}

TEST_F(SheetFormat, BordersGoInCallOrderAndInsideLinesToBothSides) {
  // Two brackets framed one after the other, as the race sheet does.
  const Area first{7, 1, 7, 5}, second{8, 1, 9, 5};
  sheet_.ApplyBorder(first, 11, LineStyle::Hair);
  for (int edge : {7, 8, 9, 10}) sheet_.ApplyBorder(first, edge, LineStyle::Thin);
  sheet_.ApplyBorder(second, 11, LineStyle::Hair);
  sheet_.ApplyBorder(second, 12, LineStyle::Hair);
  for (int edge : {7, 8, 9, 10}) sheet_.ApplyBorder(second, edge, LineStyle::Thin);

  EXPECT_EQ(EdgeAt(7, 2, Edge::Left), LineStyle::Hair);
  EXPECT_EQ(EdgeAt(7, 1, Edge::Right), LineStyle::Hair);
  EXPECT_EQ(EdgeAt(7, 1, Edge::Left), LineStyle::Thin);
  EXPECT_EQ(EdgeAt(7, 5, Edge::Right), LineStyle::Thin);
  EXPECT_EQ(EdgeAt(8, 3, Edge::Bottom), LineStyle::Hair);  // inside horizontal
  EXPECT_EQ(EdgeAt(9, 3, Edge::Top), LineStyle::Hair);
  EXPECT_EQ(EdgeAt(9, 3, Edge::Bottom), LineStyle::Thin);
  EXPECT_EQ(EdgeAt(8, 3, Edge::Top), LineStyle::Thin);
  EXPECT_EQ(EdgeAt(7, 3, Edge::Bottom), LineStyle::Thin);

  // A later hairline on a shared edge wins on both of its sides.
  sheet_.ApplyBorder(second, 8, LineStyle::Hair);
  EXPECT_EQ(EdgeAt(8, 3, Edge::Top), LineStyle::Hair);
  EXPECT_EQ(EdgeAt(7, 3, Edge::Bottom), LineStyle::Hair);
  // A single column has no inside vertical lines.
  sheet_.ApplyBorder(Area{20, 2, 22, 2}, 11, LineStyle::Thin);
  EXPECT_EQ(sheet_.CellCount(), 15u);
}

TEST_F(SheetFormat, ColumnWidthsAreStoredAsTheSpreadsheetStoresThem) {
  EXPECT_EQ(styles_.MaxDigitWidth(), 8);  // ＭＳ Ｐゴシック 11
  const std::pair<double, double> widths[] = {{4, 4.625}, {2.5, 3.125}, {15, 15.625}, {6.5, 7.125}, {8.38, 9}};
  for (const auto& [characters, stored] : widths) {
    EXPECT_EQ(FileWidthFromCharacters(characters, 8), stored) << characters;
    EXPECT_EQ(CharactersFromFileWidth(stored, 8), characters) << characters;
  }
  EXPECT_EQ(DefaultFileWidth(8), 9);
  EXPECT_EQ(DefaultFileWidth(7), 9.140625);  // Calibri 11
  sheet_.SetColumnWidth(1, kMaxColumns, 5);
  sheet_.SetColumnWidth(3, 3, 21);
  EXPECT_EQ(sheet_.ColumnWidth(2), 5);
  EXPECT_EQ(sheet_.ColumnWidth(3), 21);
  EXPECT_EQ(sheet_.ColumnWidth(4), 5);
  EXPECT_EQ(sheet_.ColumnWidth(16384), 5);
  const std::string xml = sheet_.ToXml();
  EXPECT_NE(xml.find("<col min=\"1\" max=\"2\" width=\"5.625\" customWidth=\"1\"/>"
                     "<col min=\"3\" max=\"3\" width=\"21.625\" customWidth=\"1\"/>"
                     "<col min=\"4\" max=\"16384\" width=\"5.625\" customWidth=\"1\"/>"),
            std::string::npos)
      << xml;
}

TEST_F(SheetFormat, ColumnRangesMatchAPlainPerColumnModel) {
  // Widths and fills over overlapping column ranges, against one value per column.
  constexpr int kColumns = 400;
  std::vector<double> widths(kColumns + 1, sheet_.ColumnWidth(1));
  std::vector<Color> fills(kColumns + 1);
  uint32_t lcg = 12345;
  auto next = [&](int limit) {
    lcg = lcg * 1103515245 + 12345;
    return static_cast<int>((lcg >> 8) % static_cast<uint32_t>(limit));
  };
  for (int step = 0; step < 300; ++step) {
    int first = 1 + next(kColumns), last = 1 + next(kColumns);
    if (first > last) std::swap(first, last);
    if (step % 3 == 0) {
      const int colour = 1 + next(56);
      sheet_.ApplyStyle(Area{1, first, kMaxRows, last}, Fill(colour));
      for (int c = first; c <= last; ++c) fills[c] = Color::Indexed(colour + 7);
    } else {
      const double width = 1 + next(20);
      sheet_.SetColumnWidth(first, last, width);
      for (int c = first; c <= last; ++c) widths[c] = width;
    }
  }
  for (int c = 1; c <= kColumns; ++c) {
    ASSERT_EQ(sheet_.ColumnWidth(c), widths[c]) << c;
    ASSERT_EQ(FillAt(99, c), fills[c]) << c;
  }
  const auto& runs = sheet_.columns();
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_LE(runs[i].first, runs[i].last);
    if (i > 0) {
      ASSERT_LT(runs[i - 1].last, runs[i].first);
      ASSERT_FALSE(runs[i - 1].last + 1 == runs[i].first && runs[i - 1].SameLook(runs[i])) << "not merged at " << i;
    }
  }
}

TEST_F(SheetFormat, DatesTakeTheShortDateFormatOnlyWhereThereIsNone) {
  sheet_.SetText(1, 1, "2024/05/26");
  EXPECT_EQ(styles_.Format(sheet_.StyleAt(1, 1)).numberFormat, 14);
  const int custom = styles_.NumberFormatId("yyyy/mm/dd");
  sheet_.ApplyStyle(CellArea(2, 1), styles_.Intern({StyleOp::Kind::NumberFormat, custom, 0, {}}));
  sheet_.SetText(2, 1, "2024/05/26");
  EXPECT_EQ(styles_.Format(sheet_.StyleAt(2, 1)).numberFormat, custom);
  EXPECT_EQ(sheet_.ValueAt(2, 1).number, 45438);
  sheet_.SetText(3, 1, "15:40");
  EXPECT_EQ(styles_.Format(sheet_.StyleAt(3, 1)).numberFormat, 20);
  // A text format keeps digits as text.
  sheet_.ApplyStyle(CellArea(4, 1), styles_.Intern({StyleOp::Kind::NumberFormat, 49, 0, {}}));
  sheet_.SetText(4, 1, "0950");
  EXPECT_EQ(sheet_.ValueAt(4, 1).text, "0950");
  // A number stored as typed follows the same rule: refused there, stored elsewhere.
  EXPECT_FALSE(sheet_.SetTypedNumber(4, 1, 12.5));
  EXPECT_EQ(sheet_.ValueAt(4, 1).text, "0950");
  EXPECT_TRUE(sheet_.SetTypedNumber(5, 1, 12.5));
  EXPECT_EQ(sheet_.ValueAt(5, 1).type, CellType::Number);
  EXPECT_EQ(sheet_.ValueAt(5, 1).number, 12.5);
  // Emptying a cell keeps its format.
  sheet_.SetText(1, 1, "");
  EXPECT_EQ(sheet_.ValueAt(1, 1).type, CellType::Blank);
  EXPECT_EQ(styles_.Format(sheet_.StyleAt(1, 1)).numberFormat, 14);
}

TEST_F(SheetFormat, StorageGrowsWithTheCellsTouchedOnly) {
  sheet_.ApplyStyle(SheetArea(), Fill(2));
  sheet_.SetColumnWidth(1, 300, 4);
  sheet_.SetRowHeight(SheetArea(), 15);
  sheet_.SetText(1000000, 16000, "far");
  EXPECT_EQ(sheet_.CellCount(), 1u);
  EXPECT_EQ(sheet_.rows().size(), 1u);
  EXPECT_LE(sheet_.columns().size(), 3u);
  EXPECT_EQ(sheet_.RowHeight(77), 15);
}

}  // namespace
}  // namespace corvane::xlsx

namespace corvane::xlsx {
namespace {

// A style sheet as another program rewrites ours: apply flags dropped or spelled out,
// pivotButton/quotePrefix written as 0, the font's children in another order, a custom number
// format under another id.
constexpr const char* kRewrittenStyles = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="170" formatCode="0.0"/></numFmts>
<fonts count="2"><font><name val="ＭＳ Ｐゴシック"/><charset val="128"/><family val="3"/><sz val="11"/></font>
<font><sz val="11"/><color indexed="9"/><name val="ＭＳ Ｐゴシック"/><family val="3"/><charset val="128"/></font></fonts>
<fills count="3"><fill><patternFill/></fill><fill><patternFill patternType="gray125"/></fill>
<fill><patternFill patternType="solid"><fgColor indexed="42"/><bgColor indexed="64"/></patternFill></fill></fills>
<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="1" fillId="2" borderId="0" pivotButton="0" quotePrefix="0" xfId="0"/>
<xf numFmtId="170" fontId="0" fillId="0" borderId="0" applyNumberFormat="1" pivotButton="0" quotePrefix="0" xfId="0"/>
<xf numFmtId="0" fontId="0" fillId="2" borderId="0" applyFill="0" xfId="0"/></cellXfs>
</styleSheet>)XML";

TEST(StyleMeaning, FormatsThatShowTheSameAreOneRecordWhateverAnotherProgramWrote) {
  StyleSheet styles;
  styles.Load(kRewrittenStyles, "styles.xml", "xl/styles.xml");
  ASSERT_EQ(styles.FormatCount(), 4u);
  auto apply = [&](uint32_t xf, StyleOp op) { return styles.Apply(xf, styles.Intern(op)); };

  // White text on fill 35 (indexed 42), reached from the plain format as our writers do.
  const uint32_t filled = apply(0, {StyleOp::Kind::FillColor, 42, 0, {}});
  EXPECT_EQ(apply(filled, {StyleOp::Kind::FontColor, 9, 0, {}}), 1u);
  // "0.0" by its code, whatever id the other program gave it.
  EXPECT_EQ(apply(0, {StyleOp::Kind::NumberFormat, styles.NumberFormatId("0.0"), 0, {}}), 2u);
  // An explicit applyFill="0" says something else: the fill is not to be shown.
  EXPECT_NE(filled, 3u);
  EXPECT_EQ(styles.FormatCount(), 5u);  // only the fill alone was new

  // Doing it all again adds nothing.
  const uint32_t again = apply(0, {StyleOp::Kind::FillColor, 42, 0, {}});
  EXPECT_EQ(again, filled);
  EXPECT_EQ(styles.FormatCount(), 5u);
}

}  // namespace
}  // namespace corvane::xlsx
