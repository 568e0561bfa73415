/*
 * Checks that loading a sheet while dropping its cells (LoadCleared, SheetXmlWithoutCells) gives
 * the same result as a full Load followed by Clear over the whole sheet. ClearedSheets reads one
 * string both ways over a shared StyleSheet and SharedStrings, and the first test compares the two
 * sheets' XML and formula flags case by case. Each case's sheetData sits between a fixed head,
 * which has a styled column run, and a tail, which has a merge and a page setup. The second test
 * calls the row-stripping function directly, on well-formed input and on input it must refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "xlsx/sheet.h"
#include "xlsx/sheet_rows_only.h"

namespace corvane::xlsx {
namespace {

// A sheet cleared while it is read must come out exactly as one read whole and then cleared.
struct ClearedSheets {
  // Members are built in declaration order, so styles and strings must stay above the two sheets
  // that are constructed from them.
  StyleSheet styles;
  SharedStrings strings;
  Sheet whole{styles, strings};
  Sheet cleared{styles, strings};

  // Both reads get the same XML and the same path arguments, so any difference between the sheets
  // comes from the way each one was read.
  explicit ClearedSheets(const std::string& xml) {
    whole.Load(xml, "book.xlsx", "xl/worksheets/sheet1.xml");
    whole.Clear(SheetArea());
    cleared.LoadCleared(xml, "book.xlsx", "xl/worksheets/sheet1.xml");
  }
};

// The x14ac namespace is declared here because one case's row carries an x14ac:dyDescent
// attribute.
const char* const kHead =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac">)"
    R"(<sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="13.5"/>)"
    R"(<cols><col min="1" max="3" width="12" style="2" customWidth="1"/></cols>)";
// These records follow sheetData, so a reader that skips the cells must pick up the document again
// after the closing tag.
const char* const kTail =
    R"(<mergeCells count="1"><mergeCell ref="A1:B1"/></mergeCells>)"
    R"(<pageSetup paperSize="9" orientation="landscape"/></worksheet>)";

TEST(SheetRowsOnly, ACellessReadEndsAsAWholeReadThenCleared) {
  // formulas is the value both hadFormulas() calls must report, whether the cells were read or
  // skipped.
  struct Case {
    const char* what;
    std::string data;
    bool formulas;
  };
  // The cases target a cell-skipping reader that scans text: a prefixed f element, text spelling
  // </row>, a comment spelling </sheetData>, a single-quoted attribute holding '>', and an XML
  // comment inside sheetData.
  const Case cases[] = {
      {"values, styles, a tall row, a hidden row and a row attribute of another program",
       R"(<sheetData><row r="1" spans="1:3" ht="30" customHeight="1"><c r="A1" s="1" t="s"><v>0</v></c><c r="B1"><v>2.5</v></c></row>)"
       R"(<row r="2" s="3" customFormat="1"><c r="A2" t="inlineStr"><is><t>a &gt; b</t></is></c></row>)"
       R"(<row r="3" hidden="1"/><row r="4" x14ac:dyDescent="0.25"><c r="C4"><v>1</v></c></row>)"
       R"(<row r="5" ht="12" customHeight="1" attr='x>y'/></sheetData>)",
       false},
      {"a formula", R"(<sheetData><row r="1"><c r="A1"><f>SUM(B1:B2)</f><v>3</v></c></row></sheetData>)", true},
      {"a formula with a prefix and no value",
       R"(<sheetData><row r="2"><c r="A2"><x:f xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">1+1</x:f></c></row></sheetData>)",
       true},
      {"text that only looks like a formula", R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>f</t></is></c></row></sheetData>)", false},
      {"text that spells the row's closing tag",
       R"(<sheetData><row r="1" ht="15" customHeight="1"><c r="A1" t="inlineStr"><is><t>w row&lt;/row&gt; rows w&gt;</t></is></c></row>)"
       R"(<row r="2" ht="16" customHeight="1"><c r="W2"><v>1</v></c></row></sheetData>)",
       false},
      {"a later comment that spells the sheet data's closing tag",
       R"(<sheetData><row r="1" ht="20" customHeight="1"><c r="A1"><v>1</v></c></row></sheetData><!-- </sheetData> -->)",
       false},
      {"empty sheet data", "<sheetData/>", false},
      {"a comment, read the long way", R"(<sheetData><!-- <row r="9"/> --><row r="1" ht="20" customHeight="1"><c r="A1"><v>1</v></c></row></sheetData>)", false},
  };
  for (const Case& c : cases) {
    // kHead is a const char*, but c.data is a std::string, so the + builds a std::string.
    ClearedSheets sheets(kHead + c.data + kTail);
    EXPECT_EQ(sheets.cleared.ToXml(), sheets.whole.ToXml()) << c.what;
    EXPECT_EQ(sheets.cleared.hadFormulas(), c.formulas) << c.what;
    EXPECT_EQ(sheets.whole.hadFormulas(), c.formulas) << c.what;
    EXPECT_EQ(sheets.cleared.CellCount(), 0u) << c.what;
    // The sheet counts as modified even though its visible content matches the whole read and
    // clear.
    EXPECT_TRUE(sheets.cleared.modified()) << c.what;
  }
}

TEST(SheetRowsOnly, RowsKeepTheirOwnTagsAndAnythingOddIsLeftToTheFullReading) {
  // Starting at true shows that the call itself writes false when it finds no formula.
  bool formulas = true;
  const auto rows = SheetXmlWithoutCells(
      R"(<worksheet><sheetData><row r="1" ht="20"><c r="A1"><v>1</v></c></row><row r="2"/></sheetData></worksheet>)", formulas);
  ASSERT_TRUE(rows.has_value());
  // Cells are removed, row r="1" keeps its ht attribute as written, and the empty row r="2" passes
  // through unchanged.
  EXPECT_EQ(*rows, R"(<worksheet><sheetData><row r="1" ht="20"/><row r="2"/></sheetData></worksheet>)");
  EXPECT_FALSE(formulas);

  const char* const odd[] = {
      R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></sheetData></worksheet>)",       // unclosed row
      R"(<worksheet><sheetData><c r="A1"><v>1</v></c></sheetData></worksheet>)",                  // a cell outside a row
      R"(<worksheet><sheetData><row r="1"><![CDATA[</row>]]></row></sheetData></worksheet>)",      // CDATA
      R"(<worksheet><sheetData><row r="1"></row></worksheet>)",                                    // unclosed sheet data
      R"(<worksheet><cols/></worksheet>)",                                                         // no sheet data
  };
  // Each malformed or unsupported input must give no value, never a partly stripped string.
  for (const char* xml : odd) EXPECT_FALSE(SheetXmlWithoutCells(xml, formulas).has_value()) << xml;
}

}  // namespace
}  // namespace corvane::xlsx
