/*
 * Tests the export dispatcher RunExport, the writer table lookups and the status text built from
 * an ExportResult. The ExportTest fixture points Seen::window at its RecordingWindow, clears
 * Seen::locks, and presets two ticked rows, a progress value of 100 and a status panel text. Each
 * test can then check that the dispatcher reset the bar and status before the writer ran, called
 * the lock callback before and after it, and left the bar at its maximum. The fake writers record
 * into the static Seen fields, throw, or save through PrepareExcel and ReleaseExcel so that the
 * replacement notes stamped into workbook custom properties can be checked. The last tests cover
 * the companion program and template workbook checks without the fixture.
 */
#include "shell/export_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/recording_window.h"
#include "sheets/model/sheet_excel.h"
#include "shell/settings_file.h"
#include "tests/support/temp_folder.h"
#include "xlsx/book.h"

namespace corvane {
namespace {

using ::testing::ElementsAre;
using testing::TempFolder;
using testing::WriteBytes;

// What the fake writers saw of the dispatcher.
struct Seen {
  // Static so the plain-function writers, which get only an ExportRequest, can reach the fixture's
  // window; the ExportTest constructor sets it.
  static inline RecordingWindow* window = nullptr;
  // Stays -1 until a writer runs, so reading 0 shows the dispatcher reset the bar before the
  // writer was called.
  static inline int progressAtStart = -1;
  static inline std::string statusAtStart;
  // Each call of the lock callback appends its argument; the fixture constructor clears it for
  // each test.
  static inline std::vector<bool> locks;
  static inline std::string year;
};

// Notes the state the dispatcher left, then sets a maximum of 40 and a value of 12 and unticks row
// 1. The test expects the bar at 40, so the dispatcher moves the value to the maximum once the
// writer returns.
ExportResult SavingWriter(const ExportRequest& r) {
  Seen::progressAtStart = Seen::window->progressValue;
  // All three status panels joined, so an empty string means every panel was cleared.
  Seen::statusAtStart = Seen::window->status[0] + Seen::window->status[1] + Seen::window->status[2];
  Seen::year = r.yearText;
  r.window.SetProgressMax(40);
  r.window.SetProgressValue(12);
  r.window.UntickRace(1);
  return ExportResult{true, {"a.xlsx", "b.xlsx"}};
}

// Moves the bar and then throws, so the test can see the dispatcher catch the exception, report
// it, and still unlock and fill the bar.
ExportResult ThrowingWriter(const ExportRequest& r) {
  r.window.SetProgressValue(5);
  throw std::runtime_error("書き込めません");
}

// Writes through the workbook engine the way the sheet writers do.
ExportResult EngineWriter(const ExportRequest& r) {
  // When PrepareExcel fails, the writer returns a failed result with no saved paths.
  if (!PrepareExcel(r.settings, r.window, r.yearText, "テスト.xlsx", 2)) return {false, {}};
  // Saves through the global ExcelApp. The writer itself returns an empty result, yet the test
  // expects this workbook in the result's saved list.
  ExcelApp->ActiveWorkbook()->Save();
  ReleaseExcel();
  return {};
}

// Like EngineWriter but on the shared template name, whose saves the test expects never to produce
// replacement notes.
ExportResult TemplateWriter(const ExportRequest& r) {
  if (!PrepareExcel(r.settings, r.window, r.yearText, "Corvane.xlsm", 2)) return {false, {}};
  ExcelApp->ActiveWorkbook()->Save();
  ReleaseExcel();
  return {};
}

class ExportTest : public ::testing::Test {
 protected:
  // Two ticked rows, a full bar and a status text give the dispatcher something to reset before
  // the writer runs.
  ExportTest() {
    Seen::window = &window_;
    Seen::locks.clear();
    window_.rows = {RaceRow{{"東京"}, true}, RaceRow{{"東京"}, true}};
    window_.progressValue = 100;
    window_.status[1] = "8 秒";
    settings_.ProgramDir = program_.path();
  }
  // Wraps the writer in a table entry for button 2 with the given caption and runs it for year
  // 2024. It passes 100, the value the failure test expects the bar to end at, and a lock callback
  // that records into Seen::locks.
  ExportResult Run(ExportWriter writer, std::string_view caption = "開催レース") {
    const ExportWriterEntry entry{"race", 2, caption, ListKind::Meeting, writer};
    return RunExport(entry, window_, settings_, "2024", 100,
                     [](bool on) { Seen::locks.push_back(on); });
  }

  TempFolder program_;
  RecordingWindow window_;
  Settings settings_;
};

TEST_F(ExportTest, TheWriterRunsOnACleanLockedTabAndTheBarEndsAtItsMaximum) {
  const ExportResult r = Run(SavingWriter);
  EXPECT_TRUE(r.ok);
  EXPECT_THAT(r.saved, ElementsAre("a.xlsx", "b.xlsx"));
  EXPECT_EQ(Seen::progressAtStart, 0);
  EXPECT_EQ(Seen::statusAtStart, "");
  EXPECT_EQ(Seen::year, "2024");
  // The callback gets false before the writer and true after it.
  EXPECT_THAT(Seen::locks, ElementsAre(false, true));
  EXPECT_EQ(window_.progressMax, 40);
  // The writer left 12; the dispatcher raised the value to the writer's maximum of 40.
  EXPECT_EQ(window_.progressValue, 40);
  EXPECT_FALSE(window_.rows[1].ticked);
  EXPECT_TRUE(window_.messages.empty());
}

TEST_F(ExportTest, WorkbooksTheEngineSavedAreHandedBack) {
  // The folder text ends with the separator; the workbook goes into a subfolder named for the
  // year.
  settings_.DirXls = program_.Text() + "XLS" + kSeparator;
  const ExportResult r = Run(EngineWriter);
  EXPECT_TRUE(r.ok);
  const std::filesystem::path expected = program_ / "XLS" / "2024" / u8"テスト.xlsx";
  // EngineWriter returned no paths of its own; the saved list holds what the engine saved during
  // the run.
  EXPECT_THAT(r.saved, ElementsAre(expected));
  EXPECT_TRUE(std::filesystem::exists(expected));
  // The next export starts with an empty list.
  EXPECT_TRUE(Run(SavingWriter).saved.size() == 2u);
}

// 確定オッズ and 速報オッズ write the same file name: the second says it replaced the first's
// workbook of today; the same kind again, another day's workbook or the shared template do not.
TEST_F(ExportTest, ReplacingAnotherExportsWorkbookOfTodayIsNoted) {
  settings_.DirXls = program_.Text() + "XLS" + kSeparator;
  const std::filesystem::path file = program_ / "XLS" / "2024" / u8"テスト.xlsx";

  // The first write of the file has no earlier export of another kind to replace.
  ExportResult r = Run(EngineWriter, "確定オッズ");
  EXPECT_TRUE(r.notes.empty());
  EXPECT_EQ(ExportStatusText(r), "保存: テスト.xlsx");
  // The other kind writing the same file today gets one note naming the earlier caption. The
  // status text adds that note after a full-width space.
  r = Run(EngineWriter, "速報オッズ");
  EXPECT_THAT(r.notes, ElementsAre("本日「確定オッズ」で書いた テスト.xlsx を置き換えました"));
  EXPECT_EQ(ExportStatusText(r), "保存: テスト.xlsx　本日「確定オッズ」で書いた テスト.xlsx を置き換えました");
  // The workbook carries, as a custom property, the caption of the export that last wrote it.
  EXPECT_EQ(xlsx::Book::Open(file)->CustomProperty("CorvaneExport"), "速報オッズ");
  // A repeat by the same kind notes nothing.
  EXPECT_TRUE(Run(EngineWriter, "速報オッズ").notes.empty());

  {  // written by the other kind on another day
    auto book = xlsx::Book::Open(file);
    // Backdating the stamped export date makes this another day's workbook, so the other kind
    // replaces it without a note.
    book->SetCustomProperty("CorvaneExportDate", "20000101");
    book->Save(file);
  }
  EXPECT_TRUE(Run(EngineWriter, "確定オッズ").notes.empty());

  // Creates the template in the program folder for TemplateWriter; two different kinds writing it
  // in turn still note nothing.
  xlsx::Book::Create()->Save(program_ / "Corvane.xlsm");
  EXPECT_TRUE(Run(TemplateWriter, "払戻").notes.empty());
  r = Run(TemplateWriter, "騎手");
  EXPECT_TRUE(r.notes.empty());
  EXPECT_EQ(ExportStatusText(r), "保存: Corvane.xlsm");
  // A writer run outside the dispatcher (a test, a tool) stamps no kind.
  EngineWriter(ExportRequest{window_, settings_, "2025"});
  const std::filesystem::path outside = program_ / "XLS" / "2025" / u8"テスト.xlsx";
  ASSERT_TRUE(std::filesystem::exists(outside));
  EXPECT_EQ(xlsx::Book::Open(outside)->CustomProperty("CorvaneExport"), "");
}

TEST(ExportStatus, SaysWhatWasSavedOrThatNothingWas) {
  struct Case {
    ExportResult result;
    std::string text;
  };
  // Only the first two file names are shown and the rest are counted. Four saved paths become two
  // names and ほか 2 件, and the note's three replaced paths become two names and ほか 1 件. An ok
  // result with no paths says nothing was saved, unless its third field is set, which says there
  // is no data yet.
  const Case cases[] = {
      // u8 paths: a plain narrow path is read in the system code page on Windows.
      {ExportResult{true, {std::filesystem::path(u8"/x/2024/20240526東京RA.xlsx"),
                           std::filesystem::path(u8"/x/2024/20240526京都RA.xlsx")}},
       "保存: 20240526東京RA.xlsx、20240526京都RA.xlsx"},
      {ExportResult{true, {"/x/a.xlsx", "/x/b.xlsx", "/x/c.xlsx", "/x/d.xlsx"}, false,
                    {ReplacedWorkbookNote(std::vector<std::filesystem::path>{"/x/a.xlsx", "/x/b.xlsx", "/x/c.xlsx"}, "確定オッズ")}},
       "保存: a.xlsx、b.xlsx ほか 2 件　本日「確定オッズ」で書いた a.xlsx、b.xlsx ほか 1 件 を置き換えました"},
      {ExportResult{true, {}}, "保存したブックはありません"},
      {ExportResult{true, {}, true}, "書き出すデータはまだありません"},
      {ExportResult{false, {}}, ""},  // the failure has been shown already
  };
  for (const Case& c : cases) EXPECT_EQ(ExportStatusText(c.result), c.text);
}

TEST_F(ExportTest, AnUnhandledWriterFailureIsReportedAndTheTabUnlocked) {
  const ExportResult r = Run(ThrowingWriter);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(window_.messages.size(), 1u);
  // The caption line and the exception's what() text are joined with a newline.
  EXPECT_EQ(window_.messages[0].text, "「開催レース」の出力に失敗しました\n書き込めません");
  EXPECT_EQ(window_.messages[0].icon, MessageIcon::Critical);
  EXPECT_THAT(Seen::locks, ElementsAre(false, true));
  EXPECT_EQ(window_.progressValue, 100);  // the maximum the bar had
}

TEST_F(ExportTest, AWriterThisBuildLacksSaysSoAndFails) {
  // A null writer in the entry gives the not-available message, and the tab is still locked and
  // unlocked.
  const ExportResult r = Run(nullptr, "票数");
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(window_.messages.size(), 1u);
  EXPECT_EQ(window_.messages[0].text, "「票数」の出力はこの版ではまだ使えません");
  EXPECT_THAT(Seen::locks, ElementsAre(false, true));
}

TEST(ExportTable, HasEveryButtonWithItsNameCaptionAndKind) {
  const auto writers = ExportWriters();
  // Each entry's button equals its position, and it is found both by name and by button.
  ASSERT_EQ(writers.size(), 14u);
  const char* names[] = {"special-race", "special-horses", "race",      "votes",    "payout",
                         "horses",       "foal",           "odds",      "live-odds", "series-me",
                         "series-jv",    "trainers",       "jockeys",   "schedule"};
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(writers[i].button, i);
    EXPECT_EQ(writers[i].name, names[i]);
    EXPECT_EQ(FindExportWriter(names[i]), &writers[i]);
    EXPECT_EQ(ExportWriterForButton(i), &writers[i]);
    // The kind a writer defaults to enables its button.
    if (i <= 10) {
      EXPECT_TRUE(ExportButtonsForKind(writers[i].kind)[i]) << names[i];
    }
  }
  EXPECT_EQ(writers[6].caption, "Nevrilo仔馬");
  EXPECT_EQ(writers[13].caption, "スケジュール");
  EXPECT_EQ(FindExportWriter("nothing"), nullptr);
}

TEST(CompanionAndTemplate, MissingFilesAreReportedAndPresentOnesUsed) {
  TempFolder program;
  Settings settings;
  settings.ProgramDir = program.path();
  RecordingWindow window;
  std::vector<std::filesystem::path> started;
  // Stands in for launching: records the path and reports success.
  auto start = [&](const std::filesystem::path& p) {
    started.push_back(p);
    return true;
  };

  // With no file at CompanionProgramPath the launcher is never called and one critical message is
  // shown; the expected name has .exe only on Windows.
  EXPECT_FALSE(StartCompanionProgram(settings, window, start));
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(window.messages.size(), 1u);
#ifdef _WIN32
  EXPECT_EQ(window.messages[0].text, "Zelkora.exeが見つかりません");
#else
  EXPECT_EQ(window.messages[0].text, "Zelkoraが見つかりません");
#endif
  EXPECT_EQ(window.messages[0].icon, MessageIcon::Critical);
  // An empty file is enough for the program to count as present.
  WriteBytes(CompanionProgramPath(settings), "");
  EXPECT_TRUE(StartCompanionProgram(settings, window, start));
  EXPECT_THAT(started, ElementsAre(CompanionProgramPath(settings)));

  // The template message gives the full path, the program folder joined with kSeparator.
  EXPECT_FALSE(CheckTemplateWorkbook(settings, window));
  EXPECT_EQ(window.messages.back().text,
            program.path().string() + kSeparator + "Corvane.xlsm が見つかりません");
  WriteBytes(TemplateWorkbookPath(settings), "");
  EXPECT_TRUE(CheckTemplateWorkbook(settings, window));
  // Finding the template adds nothing to the two messages from the failed checks.
  EXPECT_EQ(window.messages.size(), 2u);
}

}  // namespace
}  // namespace corvane
