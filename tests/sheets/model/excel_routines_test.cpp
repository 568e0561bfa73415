/*
 * Exercises the export routines, which work through global state. PrepareExcel opens or creates a
 * workbook chosen by a mode number and sets ExcelApp. CurrentRange tells HairlineBorders and
 * ThinFrame where to draw, and ReleaseExcel or ResetExcel clear both. Saved paths are handed to
 * TakeSavedWorkbooks only on release, and each call empties the list. Failures are expected as a
 * false return plus one message in the RecordingWindow, with the file on disk left as it was.
 */
#include <gtest/gtest.h>

#include "core/recording_window.h"
#include "core/settings.h"
#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "xlsx/book.h"
#include "xlsx/error.h"
#include "xlsx/zip_package.h"

namespace corvane {
namespace {

using corvane::testing::ReadBytes;
using corvane::testing::TempFolder;
using corvane::testing::WriteBytes;

// Worksheets counts from 1 to Count, so the names come out in tab order.
std::vector<std::string> SheetNames(Workbook& workbook) {
  std::vector<std::string> names;
  for (int i = 1; i <= workbook.Worksheets().Count(); ++i) names.push_back(workbook.Worksheets(i).Name());
  return names;
}

class ExcelRoutines : public ::testing::Test {
 protected:
  ExcelRoutines() {
    settings_.DirXls = xlsx::PathText(folder_.path()) + "/";
    // ProgramDir starts empty, so a template exists there only when a test writes one.
    settings_.ProgramDir = folder_.path() / "program";
    std::filesystem::create_directories(settings_.ProgramDir);
  }
  // ExcelApp, CurrentRange and the saved-path list outlive a single test, so they are cleared here
  // to keep one test's workbook out of the next.
  ~ExcelRoutines() override {
    ReleaseExcel();
    TakeSavedWorkbooks();
  }

  std::filesystem::path Workbook(const std::string& year, const std::string& name) {
    // Utf8Path keeps the Japanese file names intact when they are joined onto the year folder.
    return folder_.path() / year / corvane::testing::Utf8Path(name);
  }

  TempFolder folder_;
  Settings settings_;
  RecordingWindow window_;
};

TEST_F(ExcelRoutines, BracketColoursFontsAndPatterns) {
  // Both tables are indexed by bracket 0 to 9; the two ends, 0 and 9, both have fill 0.
  const int fills[] = {0, 2, 1, 3, 5, 6, 4, 45, 38, 0};
  const int fonts[] = {1, 1, 2, 1, 2, 1, 1, 1, 1, 1};
  for (int bracket = 0; bracket <= 9; ++bracket) {
    EXPECT_EQ(BracketColour(bracket), fills[bracket]) << bracket;
    EXPECT_EQ(BracketFontColour(bracket), fonts[bracket]) << bracket;
  }
  // One digit per bracket. From 9 runners on, each extra runner raises one more digit from the
  // right: 9 gives 11111112 and 17 gives 22222223. Zero or fewer gives an empty string, and the
  // pattern stops at 99999999 (72 and 500).
  const std::pair<int, const char*> patterns[] = {
      {0, ""},          {1, "11111111"},  {8, "11111111"},  {9, "11111112"},  {10, "11111122"},
      {11, "11111222"}, {12, "11112222"}, {13, "11122222"}, {14, "11222222"}, {15, "12222222"},
      {16, "22222222"}, {17, "22222223"}, {18, "22222233"}, {19, "22222333"}, {24, "33333333"},
      {25, "33333334"}, {72, "99999999"}, {500, "99999999"}, {-3, ""}};
  for (const auto& [runners, pattern] : patterns) EXPECT_EQ(BracketPattern(runners), pattern) << runners;
}

TEST_F(ExcelRoutines, HairlineModesAndTheThinFrame) {
  ExcelApplication app;
  Worksheet& sheet = app.Workbooks().Add().Worksheets(1);
  auto weights = [&](const char* address) {
    const Range range = sheet.Range(address);
    std::vector<int> result;
    for (int index = xlEdgeLeft; index <= xlInsideHorizontal; ++index) result.push_back(range.Borders(index).Weight());
    return result;  // left, top, bottom, right, inside vertical, inside horizontal
  };
  // Mode 1 draws only lines between columns, mode 0 adds the top and bottom edges, and mode 2
  // draws both inside directions, to which ThinFrame adds the four thin outer edges.
  CurrentRange = sheet.Range("A1:C3");
  HairlineBorders(1);
  EXPECT_EQ(weights("A1:C3"), (std::vector<int>{0, 0, 0, 0, xlHairline, 0}));
  CurrentRange = sheet.Range("A5:C7");
  HairlineBorders(0);
  EXPECT_EQ(weights("A5:C7"), (std::vector<int>{0, xlHairline, xlHairline, 0, xlHairline, 0}));
  CurrentRange = sheet.Range("A9:C11");
  HairlineBorders(2);
  ThinFrame();
  EXPECT_EQ(weights("A9:C11"), (std::vector<int>{xlThin, xlThin, xlThin, xlThin, xlHairline, xlHairline}));
  // A default Range is nothing, so both calls must return without drawing.
  CurrentRange = Range();
  HairlineBorders(2);  // Nothing to draw on: no effect, no crash
  ThinFrame();
}

TEST_F(ExcelRoutines, NewMeetingWorkbookIsCreatedSavedAndGivenItsSheets) {
  ASSERT_TRUE(PrepareExcel(settings_, window_, "2024", "20240526東京RA.xlsx", 0));
  const auto path = Workbook("2024", "20240526東京RA.xlsx");
  // A file that does not exist yet is created and written at once, before any sheet is touched.
  EXPECT_TRUE(std::filesystem::exists(path));  // saved at once, as Excel's SaveAs
  ASSERT_TRUE(ExcelApp);
  EXPECT_EQ(ExcelApp->Calculation(), xlCalculationManual);
  EXPECT_FALSE(ExcelApp->ScreenUpdating());
  ::corvane::Workbook* workbook = ExcelApp->ActiveWorkbook();
  ASSERT_NE(workbook, nullptr);
  EXPECT_EQ(workbook->Name(), "20240526東京RA.xlsx");
  EXPECT_EQ(SheetNames(*workbook), (std::vector<std::string>{"1R", "2R", "3R", "4R", "5R", "6R", "7R", "8R",
                                                              "9R", "10R", "11R", "12R", "成績"}));
  EXPECT_EQ(workbook->ActiveSheet(), &workbook->Worksheets(1));

  workbook->Worksheets(11).Cells(1, 1).SetValue("東京");
  // The same name again in the same export: only activated and its sheets named.
  const std::string firstSave = ReadBytes(path);
  // With the workbook already open, the second call neither opens a copy nor saves again. The
  // count stays 1 and the bytes match the first save, even though A1 of 11R has changed in memory.
  ASSERT_TRUE(PrepareExcel(settings_, window_, "2024", "20240526東京RA.xlsx", 0));
  EXPECT_EQ(ExcelApp->Workbooks().Count(), 1);
  EXPECT_EQ(ReadBytes(path), firstSave);
  EXPECT_TRUE(ExcelApp->ActiveWorkbook()->Save());
  ReleaseExcel();
  EXPECT_FALSE(ExcelApp);
  EXPECT_TRUE(CurrentRange.IsNothing());
  // The path is handed out once; a second call gets nothing.
  EXPECT_EQ(TakeSavedWorkbooks(), (std::vector<std::filesystem::path>{path}));
  EXPECT_TRUE(TakeSavedWorkbooks().empty());
  EXPECT_TRUE(window_.messages.empty());

  auto book = xlsx::Book::Open(path);
  // SheetAt counts from 0, so 10 is 11R, the sheet written through Worksheets(11).
  EXPECT_EQ(book->SheetAt(10).ValueAt(1, 1).text, "東京");
}

TEST_F(ExcelRoutines, UserSheetsAreNeverTakenOverAndMissingNamesAreAddedAtTheEnd) {
  const auto path = Workbook("2024", "20240601中山RA.xlsx");
  std::filesystem::create_directories(path.parent_path());
  {
    auto book = xlsx::Book::Create();
    // The workbook starts with "2R" in front of fourteen sheets S2 to S15 whose names are not in
    // the set.
    book->RenameSheet(0, "2R");  // a name of the set, standing first
    for (int i = 2; i <= 15; ++i) book->AddSheet("S" + std::to_string(i));
    book->SheetAt(1).SetText(1, 1, "メモ");
    book->Save(path);
  }
  ASSERT_TRUE(PrepareExcel(settings_, window_, "2024", "20240601中山RA.xlsx", 0));
  ::corvane::Workbook& workbook = *ExcelApp->ActiveWorkbook();
  // Existing sheets keep their places, and only the missing names are appended after them, in set
  // order.
  std::vector<std::string> expected = {"2R"};
  for (int i = 2; i <= 15; ++i) expected.push_back("S" + std::to_string(i));
  for (const char* name : {"1R", "3R", "4R", "5R", "6R", "7R", "8R", "9R", "10R", "11R", "12R", "成績"})
    expected.push_back(name);
  EXPECT_EQ(SheetNames(workbook), expected);
  // SetSheet finds sheets by set name, not position: number 2 is "2R" at position 1, number 1 is
  // "1R" near the end, and 13 is 成績.
  EXPECT_EQ(&SetSheet(workbook, 0, 2), &workbook.Worksheets(1));
  EXPECT_EQ(&SetSheet(workbook, 0, 1), workbook.Sheets("1R"));
  EXPECT_EQ(&SetSheet(workbook, 0, 13), workbook.Sheets("成績"));
  EXPECT_EQ(workbook.Worksheets(2).Cells(1, 1).Value().text, "メモ");
}

TEST_F(ExcelRoutines, OddsSeriesWorkbookGetsItsEightSheets) {
  ASSERT_TRUE(PrepareExcel(settings_, window_, "2024", "20240526東京11.xlsx", 1));
  EXPECT_EQ(SheetNames(*ExcelApp->ActiveWorkbook()),
            (std::vector<std::string>{"単複", "枠連", "馬連", "ワイドL", "ワイドH", "馬単", "３連複", "３連単"}));
}

TEST_F(ExcelRoutines, TemplateComesFromTheProgramFolderAsItIs) {
  const auto path = settings_.ProgramDir / "Corvane.xlsm";
  {
    auto book = xlsx::Book::Create();
    book->RenameSheet(0, "払戻");
    book->AddSheet("騎手");
    book->SetMacroEnabled(true);
    book->Save(path);
  }
  // Mode 9 opens Corvane.xlsm from ProgramDir with its own sheets, adds none from the set, and
  // keeps the macro flag through a save.
  ASSERT_TRUE(PrepareExcel(settings_, window_, "2024", "Corvane.xlsm", 9));
  ::corvane::Workbook* workbook = ExcelApp->ActiveWorkbook();
  EXPECT_EQ(workbook->Name(), "Corvane.xlsm");
  EXPECT_EQ(SheetNames(*workbook), (std::vector<std::string>{"払戻", "騎手"}));
  EXPECT_EQ(ExcelApp->Calculation(), xlCalculationManual);
  workbook->Sheets("騎手")->Cells(1, 1).SetValue("騎手名");
  EXPECT_TRUE(workbook->Save());
  EXPECT_EQ(TakeSavedWorkbooks().size(), 0u);  // handed over only by ReleaseExcel
  ReleaseExcel();
  EXPECT_EQ(TakeSavedWorkbooks(), (std::vector<std::filesystem::path>{path}));
  auto book = xlsx::Book::Open(path);
  EXPECT_TRUE(book->MacroEnabled());
  EXPECT_EQ(book->SheetAt(1).ValueAt(1, 1).text, "騎手名");
}

TEST_F(ExcelRoutines, UnreadableWorkbooksAreReportedAndLeftAlone) {
  const auto damaged = Workbook("2024", "20240526東京RA.xlsx");
  std::filesystem::create_directories(damaged.parent_path());
  // Starts with the zip signature but is not a valid package.
  WriteBytes(damaged, "PK\x03\x04 broken");
  // Fails with one Critical message that begins with the start-up text and names the file. The
  // bytes stay as they were and no workbook is left open.
  EXPECT_FALSE(PrepareExcel(settings_, window_, "2024", "20240526東京RA.xlsx", 0));
  ASSERT_EQ(window_.messages.size(), 1u);
  EXPECT_EQ(window_.messages[0].icon, MessageIcon::Critical);
  EXPECT_EQ(window_.messages[0].text.rfind("エクセルの起動が出来ません\n", 0), 0u) << window_.messages[0].text;
  EXPECT_NE(window_.messages[0].text.find("20240526東京RA.xlsx"), std::string::npos);
  EXPECT_EQ(ReadBytes(damaged), "PK\x03\x04 broken");
  EXPECT_EQ(ExcelApp->Workbooks().Count(), 0);

  // No template in the program folder.
  EXPECT_FALSE(PrepareExcel(settings_, window_, "", "Corvane.xlsm", 9));
  EXPECT_NE(window_.messages.back().text.find("Corvane.xlsm"), std::string::npos);

  // A folder where the workbook should be created cannot be saved over.
  std::filesystem::create_directories(Workbook("2024", "blocked.xlsx.corvane-tmp"));
  // With a directory at the name plus ".corvane-tmp", creation fails and no workbook file is left
  // behind.
  EXPECT_FALSE(PrepareExcel(settings_, window_, "2024", "blocked.xlsx", 0));
  EXPECT_FALSE(std::filesystem::exists(Workbook("2024", "blocked.xlsx")));
  EXPECT_EQ(ExcelApp->Workbooks().Count(), 0);

  // Names from the race list never leave the year folder.
  const size_t before = window_.messages.size();
  // A "../" in the name or in the year is refused with one message each, and nothing is written
  // outside the folder.
  EXPECT_FALSE(PrepareExcel(settings_, window_, "2024", "../escape.xlsx", 0));
  EXPECT_FALSE(PrepareExcel(settings_, window_, "../x", "a.xlsx", 0));
  EXPECT_EQ(window_.messages.size(), before + 2);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "escape.xlsx"));
}

TEST_F(ExcelRoutines, ADamagedSheetFoundWhileWritingStopsTheSave) {
  const auto path = Workbook("2024", "20240526東京RA.xlsx");
  std::filesystem::create_directories(path.parent_path());
  {
    auto book = xlsx::Book::Create();
    book->Save(path);
  }
  {
    // Damage the sheet part only: the package still opens.
    xlsx::ZipPackage package = xlsx::ZipPackage::Open(path);
    package.Write("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>");
    WriteBytes(path, package.Serialize());
  }
  const std::string bytes = ReadBytes(path);
  ASSERT_TRUE(PrepareExcel(settings_, window_, "2024", "20240526東京RA.xlsx", 0));
  Worksheet& first = ExcelApp->ActiveWorkbook()->Worksheets(1);
  // The broken sheet is found on the first write, which raises the one message; the second write
  // raises none.
  first.Cells(1, 1).SetValue("x");  // goes nowhere
  first.Cells(2, 1).SetValue("y");
  ASSERT_EQ(window_.messages.size(), 1u);
  EXPECT_EQ(window_.messages[0].text.rfind("エクセルの起動が出来ません\n", 0), 0u);
  // Save refuses without a second message, and the file keeps the bytes read before.
  EXPECT_FALSE(ExcelApp->ActiveWorkbook()->Save());
  EXPECT_EQ(window_.messages.size(), 1u);
  EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(ExcelRoutines, ASheetThatInflatesPastTheLimitIsRefusedAndTheFileKept) {
  const auto path = Workbook("2024", "20240526東京RA.xlsx");
  std::filesystem::create_directories(path.parent_path());
  {
    // Megabytes of sheet XML compress to a few kilobytes.
    auto book = xlsx::Book::Create();
    book->RenameSheet(0, "1R");
    // 60000 rows of the same number repeat well, so the sheet XML is large once inflated but small
    // as a file.
    for (int row = 1; row <= 60000; ++row) book->SheetAt(0).SetNumber(row, 1, 7);
    book->Save(path);
  }
  const std::string bytes = ReadBytes(path);
  ASSERT_LT(bytes.size(), 1u << 20);  // smaller than the limit as a file
  // MaxPartMB limits how far a part may inflate, not the file size; a limit of 1 lies between the
  // two sizes here.
  settings_.MaxPartMB = 1;
  ASSERT_TRUE(PrepareExcel(settings_, window_, "2024", "20240526東京RA.xlsx", 0));
  // As with a damaged sheet, the refusal surfaces at the first write, and its message names the
  // file.
  SetSheet(*ExcelApp->ActiveWorkbook(), 0, 1).Cells(1, 1).SetValue("y");
  ASSERT_EQ(window_.messages.size(), 1u);
  EXPECT_NE(window_.messages[0].text.find("大きすぎます"), std::string::npos) << window_.messages[0].text;
  EXPECT_NE(window_.messages[0].text.find("20240526東京RA.xlsx"), std::string::npos);
  EXPECT_FALSE(ExcelApp->ActiveWorkbook()->Save());
  EXPECT_EQ(ReadBytes(path), bytes);
  ReleaseExcel();

  // Within the limit it is an ordinary workbook.
  settings_.MaxPartMB = 256;
  ASSERT_TRUE(PrepareExcel(settings_, window_, "2024", "20240526東京RA.xlsx", 0));
  SetSheet(*ExcelApp->ActiveWorkbook(), 0, 1).Cells(1, 1).SetValue("y");
  EXPECT_TRUE(ExcelApp->ActiveWorkbook()->Save());
}

TEST_F(ExcelRoutines, ResetWithoutAnExportDoesNothing) {
  ResetExcel();
  EXPECT_FALSE(ExcelApp);
  ASSERT_TRUE(PrepareExcel(settings_, window_, "2024", "20240526東京RA.xlsx", 0));
  ExcelApp->SetWindowState(xlMinimized);
  CurrentRange = ExcelApp->ActiveWorkbook()->Worksheets(1).Range("A1");
  // A minimized window does not stop the reset from clearing ExcelApp and CurrentRange; with
  // nothing prepared, the first reset had nothing to clear.
  ResetExcel();
  EXPECT_FALSE(ExcelApp);
  EXPECT_TRUE(CurrentRange.IsNothing());
  EnsureTemplateOpen();
  EXPECT_TRUE(window_.messages.empty());
}

}  // namespace
}  // namespace corvane
