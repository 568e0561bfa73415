// End to end: a workbook written through the object model, read by openpyxl, so a file only
// our own reader understands cannot pass.
#include <gtest/gtest.h>

#include "core/recording_window.h"
#include "core/settings.h"
#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "tests/xlsx/workbook_test_support.h"
#include "xlsx/error.h"

namespace corvane {
namespace {

using corvane::testing::OpenpyxlAvailable;
using corvane::testing::RunPython;
using corvane::testing::TempFolder;

// The script prints one line per check, so the whole read compares as a single string. A datetime
// is cut to its ISO date so the date cell prints the same on any machine. Column 52 is AZ, far
// from every written cell, so only the column ranges can give it a fill.
constexpr const char* kReadSheet = R"PY(
import sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames[0], wb.sheetnames[12], len(wb.sheetnames))
ws = wb["11R"]
def show(ref):
    c = ws[ref]
    v = c.value
    if isinstance(v, datetime.datetime): v = v.date().isoformat()
    print(ref, repr(v), c.data_type, c.number_format)
for ref in ["A7", "B7", "C7", "K7", "K8", "Q1", "B3", "W7", "Z7"]:
    show(ref)
a7 = ws["A7"]
print("fill", a7.fill.fill_type, a7.fill.fgColor.indexed, "font", a7.font.color.indexed if a7.font.color else None)
print("header", ws["A6"].fill.fgColor.indexed, ws["A6"].font.color.indexed, ws["A6"].alignment.horizontal)
print("font", ws["C7"].font.name, ws["C7"].font.sz, ws["A7"].font.name, ws["A7"].font.sz)
# Empty cells show the whole-sheet fill through the column ranges.
covering = [d for d in ws.column_dimensions.values() if d.min <= 52 <= d.max]
print("empty", [d.fill.fgColor.indexed for d in covering], "AZ30" in ws._cells)
print("align", ws["B7"].alignment.horizontal, ws["B7"].alignment.vertical, ws["D1"].alignment.vertical, ws["D1"].alignment.textRotation, ws["D1"].alignment.wrap_text)
print("borders", ws["A6"].border.left.style, ws["B6"].border.left.style, ws["A6"].border.top.style, ws["B7"].border.bottom.style, ws["B8"].border.top.style, ws["B8"].border.bottom.style)
print("widths", ws.column_dimensions["A"].width, ws.column_dimensions["C"].width, ws.row_dimensions[3].height)
print("merged", sorted(str(r) for r in ws.merged_cells.ranges))
)PY";

TEST(ExcelOpenpyxl, ReadsWhatTheWritersWrote) {
  // The write half alone would prove nothing about outside readers, so the test is skipped rather
  // than failed.
  if (!OpenpyxlAvailable()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl is not installed";
  TempFolder folder;
  Settings settings;
  settings.DirXls = xlsx::PathText(folder.path()) + "/";
  settings.ProgramDir = folder.path();
  RecordingWindow window;
  // Mode 0 creates the meeting workbook in the 2024 folder with the thirteen sheets the script
  // counts: 1R to 12R, then 成績.
  ASSERT_TRUE(PrepareExcel(settings, window, "2024", "20240526東京RA.xlsx", 0));

  // A small race sheet: whole sheet white, header row, two runners in two brackets.
  Worksheet& ws = ExcelApp->ActiveWorkbook()->Worksheets(11);
  // Worksheets counts from 1, so index 11 is the "11R" sheet that the script opens.
  ws.Select();
  ws.Cells().Clear();
  ws.Cells().Interior().SetColorIndex(2);
  ws.Rows("6:6").SetHorizontalAlignment(xlCenter);
  ws.Range("A6").SetValue("枠");
  ws.Range("A6:S6").Font().SetColorIndex(2);
  ws.Range("A6:S6").Interior().SetColorIndex(39);
  ws.Columns("A:A").SetColumnWidth(4);
  ws.Columns("C:C").SetColumnWidth(15);
  const char* names[] = {"アーモンドアイ", "ﾄﾘｹｼ馬"};
  for (int horse = 1; horse <= 2; ++horse) {
    const int row = horse + 6;
    ws.Cells(row, 1).SetValue(std::to_string(horse));
    // For horse 1, BracketColour(2) is 1 and BracketFontColour(2) is 2. The palette stores index i
    // as indexed colour i + 7, so the file holds fill 8 and font 9, as the "fill" line expects.
    ws.Cells(row, 1).Interior().SetColorIndex(BracketColour(horse + 1));
    ws.Cells(row, 1).Font().SetColorIndex(BracketFontColour(horse + 1));
    ws.Cells(row, 2).SetValue(horse == 1 ? "01" : "02");
    ws.Cells(row, 3).SetValue(names[horse - 1]);
  }
  // Leading spaces are dropped when the rest reads as a number ("  3.4" becomes 3.4) but kept on
  // text ("  ﾄﾘｹｼ"), and "1-2" stays text.
  ws.Range("K7").SetValue("  3.4");
  ws.Range("K8").SetValue("  ﾄﾘｹｼ");
  ws.Range("W7").SetValue("57.0");
  ws.Range("W7").SetNumberFormatLocal("0.0");
  ws.Range("Z7").SetValue("1-2");
  ws.Range("Q1").SetValue("2023/11/26");
  ws.Range("Q1").SetNumberFormatLocal("yy/mm/dd");
  ws.Range("B3").SetValue("15:40");
  ws.Range("C7:D8").Font().SetSize(10);
  ws.Range("A7:B8").SetHorizontalAlignment(xlCenter);
  ws.Range("D1").SetVerticalAlignment(xlTop);
  ws.Range("D1").SetOrientation(xlVertical);
  ws.Range("D1").SetWrapText(true);
  ws.Rows("3:3").SetRowHeight(48);
  ws.Range("A1:B1").SetMergeCells(true);
  // A6:KH6 spans columns 1 to 294. Mode 1 draws hairlines only between columns, and ThinFrame adds
  // the thin outer edges, so A6 reads thin on the left and B6 reads hair.
  CurrentRange = ws.Range("A6:KH6");
  HairlineBorders(1);
  ThinFrame();
  // This is A7:KH8, where mode 2 also draws hairlines between rows, so B7's bottom and B8's top
  // read hair while B8's bottom lies on the thin frame.
  CurrentRange = ws.Range(ws.Cells(7, 1), ws.Cells(8, 294));
  HairlineBorders(2);
  ThinFrame();
  ASSERT_TRUE(ExcelApp->ActiveWorkbook()->Save());
  // Released before Python reads the file, and no message may have been raised along the way.
  ReleaseExcel();
  ASSERT_TRUE(window.messages.empty());

  // The year becomes a subfolder of DirXls, and the name is built from UTF-8 so the Japanese
  // characters reach the right file.
  const auto path = folder.path() / "2024" / std::filesystem::path(u8"20240526東京RA.xlsx");
  const auto read = RunPython(folder, kReadSheet, path.string());
  ASSERT_EQ(read.status, 0) << read.output;
  // Widths 4 and 15 come back as 4.625 and 15.625. In the header, interior 39 and font colour 2
  // read as indexed 46 and 9.
  EXPECT_EQ(read.output,
            "1R 成績 13\n"
            "A7 1 n General\n"
            "B7 1 n General\n"
            "C7 'アーモンドアイ' s General\n"
            "K7 3.4 n General\n"
            "K8 '  ﾄﾘｹｼ' s General\n"
            "Q1 '2023-11-26' d yy/mm/dd\n"
            "B3 datetime.time(15, 40) d h:mm\n"
            "W7 57 n 0.0\n"
            "Z7 '1-2' s General\n"
            "fill solid 8 font 9\n"
            "header 46 9 center\n"
            "font ＭＳ Ｐゴシック 10.0 ＭＳ Ｐゴシック 11.0\n"
            "empty [9] False\n"
            "align center center top 255 True\n"
            "borders thin hair thin hair hair thin\n"
            "widths 4.625 15.625 48.0\n"
            "merged ['A1:B1']\n");
}

}  // namespace
}  // namespace corvane
