// A date written into a cell shows as a date whatever format another program left there.
#include <gtest/gtest.h>

#include "tests/xlsx/workbook_test_support.h"
#include "xlsx/book.h"
#include "xlsx/date_formats.h"

namespace corvane::xlsx {
namespace {

using corvane::testing::OpenpyxlAvailable;
using corvane::testing::RunPython;
using corvane::testing::TempFolder;

TEST(DateFormats, CodesAreDatesByTheirTokensNotByTheirLetters) {
  const struct {
    const char* code;
    bool date;
  } cases[] = {
      {"General", false},       {"G/標準", false},          {"0.0", false},
      {"#,##0", false},         {"+0;-0;0", false},         {"0.00E+00", false},
      {"@", false},             {"\"day\"0", false},         {"[Red]0.0", false},
      {"0\\d", false},          {"_-* #,##0_-", false},      {"[$-411]#,##0", false},
      {"yyyy/mm/dd", true},     {"yy/mm/dd", true},          {"m/d", true},
      {"h:mm AM/PM", true},     {"[h]:mm", true},            {"mm:ss.0", true},
      {"[$-1030411]ggge\\年m\\月d\\日", true},                {"[Blue]yyyy-mm-dd", true},
      {"[$-F800]dddd, mmmm dd, yyyy", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDateFormatCode(c.code), c.date) << c.code;
  for (int id : {14, 20, 22, 27, 36, 45, 47, 50, 58}) EXPECT_TRUE(IsBuiltInDateFormat(id)) << id;
  for (int id : {0, 1, 3, 10, 23, 37, 44, 48, 49, 59, 164}) EXPECT_FALSE(IsBuiltInDateFormat(id)) << id;
}

// What a written date or number leaves in a cell: its value, format code and font.
struct Written {
  double number;
  std::string code;
  bool bold;
  Color fill;
  HorizontalAlign align;
};

Written WriteAndRead(Book& book, int row, int column, std::string_view text) {
  Sheet& sheet = book.SheetAt(0);
  sheet.SetText(row, column, text);
  const uint32_t style = sheet.StyleAt(row, column);
  StyleSheet& styles = book.styles();
  return {sheet.ValueAt(row, column).number, styles.NumberFormatCode(styles.Format(style).numberFormat),
          styles.FontOf(style).bold, styles.FillOf(style).foreground, styles.Format(style).alignment.horizontal};
}

// LibreOffice stores General as custom format 164 "General", the Japanese era format with
// escaped characters; the fixture is a small workbook it saved.
TEST(DateFormats, DatesIntoCellsLibreOfficeSavedShowAsDatesAndKeepTheRestOfTheStyle) {
  const auto book = Book::Open(std::filesystem::path(CORVANE_SOURCE_DIR) / "tests/xlsx/fixtures/saved-by-libreoffice.xlsx");
  ASSERT_EQ(book->styles().NumberFormatCode(book->styles().Format(book->SheetAt(0).StyleAt(1, 1)).numberFormat),
            "General");

  const Written general = WriteAndRead(*book, 1, 1, "2026/11/29");
  EXPECT_EQ(general.number, 46355);
  EXPECT_EQ(general.code, "yyyy/m/d");
  EXPECT_TRUE(general.bold);
  EXPECT_EQ(general.fill.value, 0xFFFFFF00u);
  EXPECT_EQ(general.align, HorizontalAlign::Center);

  // A number format that is no date gives way; date formats stay as they were.
  EXPECT_EQ(WriteAndRead(*book, 1, 2, "2026/11/29").code, "yyyy/m/d");
  EXPECT_EQ(WriteAndRead(*book, 1, 3, "2026/11/29").code, "yyyy/mm/dd");
  EXPECT_EQ(WriteAndRead(*book, 1, 4, "2026/11/29").code, "[$-1030411]ggge\\年m\\月d\\日");
  EXPECT_EQ(WriteAndRead(*book, 1, 5, "15:40").code, "h:mm");
  // Numbers keep whatever format the cell has, a date format included.
  EXPECT_EQ(WriteAndRead(*book, 1, 3, "46355").code, "yyyy/mm/dd");
  EXPECT_EQ(WriteAndRead(*book, 1, 2, "6").code, "yyyy/m/d");
  const Written money = WriteAndRead(*book, 2, 5, "162500");
  EXPECT_EQ(money.number, 162500);
}

TEST(DateFormats, DatesSurviveAWorkbookOpenpyxlSaved) {
  if (!OpenpyxlAvailable()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl is not installed";
  TempFolder folder;
  const auto path = folder.path() / "book.xlsx";
  const auto made = RunPython(folder, R"PY(
import sys, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
for column, code in enumerate(["General", "0.0", "#,##0", "yy/mm/dd"], start=1):
    ws.cell(1, column, 0).number_format = code
    ws.cell(1, column).font = Font(name="IPAGothic", size=9, italic=True)
wb.save(sys.argv[1])
)PY", path.string());
  ASSERT_EQ(made.status, 0) << made.output;

  {
    const auto book = Book::Open(path);
    for (int column = 1; column <= 4; ++column) book->SheetAt(0).SetText(1, column, "2026/11/29");
    book->Save(path);
  }
  const auto read = RunPython(folder, R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print([(str(c.value), c.is_date, c.font.i) for c in ws[1]], ws["D1"].number_format)
)PY", path.string());
  ASSERT_EQ(read.status, 0) << read.output;
  // openpyxl reads the built-in short date (14) as a date under its own name for it.
  EXPECT_EQ(read.output,
            "[('2026-11-29 00:00:00', True, True), ('2026-11-29 00:00:00', True, True), "
            "('2026-11-29 00:00:00', True, True), ('2026-11-29 00:00:00', True, True)] yy/mm/dd\n");
}

}  // namespace
}  // namespace corvane::xlsx
