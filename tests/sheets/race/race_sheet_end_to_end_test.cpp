// The road users take every race day, end to end: the sample archive of a racing week, the
// downloads that fill the store with its races, results, odds, weights, forecasts and jockey
// changes, the race list of a meeting day, the "開催レース" button through the export table,
// and the saved workbooks read back by openpyxl, so a file only our own reader understands
// cannot pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "acquire/download_commands.h"
#include "jvlink/archive_jv_link.h"
#include "records/code_tables.h"
#include "records/text_routines.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/race/race_sheet_layout.h"
#include "shell/command_line.h"
#include "shell/export_commands.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "shell/settings_file.h"
#include "tests/sheets/support/openpyxl_probe.h"
#include "tests/sheets/support/sample_store.h"
#include "tests/sheets/support/sheet_store.h"
#include "tests/xlsx/workbook_test_support.h"
#include "tools/sample_archive.h"
#include "tools/sample_calendar.h"
#include "tools/sample_records.h"
#include "tools/sample_world.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;
using testing::CellProbe;
using testing::Probe;
using testing::RaceSheetStore;

std::string CellName(int row, int column) { return xlsx::CellName(row, column); }
std::string IsoDate(const std::string& date) {
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

class RaceSheetEndToEnd : public testing::SampleStoreSuite<RaceSheetEndToEnd> {
 protected:
  // The race list of a date as the window shows it, every row ticked, and the export button.
  std::vector<fs::path> Export(const std::string& date) {
    RaceLists lists(shared_->store.settings);
    EXPECT_TRUE(FillListsForDate(lists, ListKind::Meeting, date)) << date;
    RecordingWindow window;
    window.rows = lists.Races();
    const ExportWriterEntry* entry = FindExportWriter("race");
    EXPECT_NE(entry, nullptr);
    if (entry == nullptr) return {};
    const ExportResult result = RunExport(*entry, window, shared_->store.settings, date.substr(0, 4), 100, nullptr);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(window.messages.empty()) << window.messages.front().text;
    for (const RaceRow& row : window.rows) EXPECT_FALSE(row.ticked) << row.columns.at(8);
    EXPECT_EQ(window.progressValue, window.progressMax);
    return result.saved;
  }

  fs::path Book(const SampleRace& race) const {
    return shared_->store.Workbook(race.date + CourseName(race.course) + "RA.xlsx");
  }
  static std::string Sheet(const SampleRace& race) { return std::to_string(race.number) + "R"; }

  // A race of the week that ran to its final result, with the horse that has the most runs.
  const SampleRace& FinalRace(const std::string& date) const {
    for (const SampleRace& race : shared_->world.races) {
      if (!race.thisWeek || race.date != date || race.number != 11) continue;
      const int index = static_cast<int>(&race - shared_->world.races.data());
      if (index != shared_->world.scratch.race && index != shared_->world.jockeyChange.race) return race;
    }
    ADD_FAILURE() << "no final race on " << date;
    return shared_->world.races.front();
  }

};

TEST_F(RaceSheetEndToEnd, AMeetingDayReadsBackInOpenpyxl) {
  const std::vector<fs::path> saturday = Export(shared_->saturday);
  const std::vector<fs::path> sunday = Export(shared_->sunday);
  ASSERT_FALSE(saturday.empty());
  ASSERT_FALSE(sunday.empty());

  const SampleRace& final = FinalRace(shared_->saturday);
  const SampleRace& scratchRace = shared_->world.races[static_cast<std::size_t>(shared_->world.scratch.race)];
  const SampleRace& changeRace = shared_->world.races[static_cast<std::size_t>(shared_->world.jockeyChange.race)];
  const fs::path finalBook = Book(final), scratchBook = Book(scratchRace), changeBook = Book(changeRace);
  for (const fs::path& book : {finalBook, scratchBook}) EXPECT_NE(std::find(saturday.begin(), saturday.end(), book), saturday.end()) << book;
  EXPECT_NE(std::find(sunday.begin(), sunday.end(), changeBook), sunday.end());

  // The runner with the most earlier runs in the final race, and its five newest runs.
  const SampleRunner* veteran = nullptr;
  std::vector<const SampleRace*> runs;
  for (const SampleRunner& x : final.runners) {
    std::vector<const SampleRace*> mine;
    for (int i : shared_->world.PastRacesOf(x.horse)) mine.push_back(&shared_->world.races[static_cast<std::size_t>(i)]);
    if (mine.size() > runs.size()) {
      veteran = &x;
      runs = mine;
    }
  }
  ASSERT_NE(veteran, nullptr);
  ASSERT_GE(runs.size(), 5u) << "the sample gives every horse five earlier runs";
  std::sort(runs.begin(), runs.end(), [](const SampleRace* a, const SampleRace* b) { return a->date > b->date; });
  const int veteranRow = RunnerRow(veteran->uma);

  const SampleRunner* winner = nullptr;
  for (const SampleRunner& x : final.runners)
    if (x.finish == 1 && x.abnormality == 0 && (winner == nullptr || x.uma < winner->uma)) winner = &x;
  ASSERT_NE(winner, nullptr);

  Probe probe;
  probe.AskSheets(finalBook);
  const std::string fs = Sheet(final);
  for (const char* cell : {"A1", "B1", "C1", "K1", "A6", "C6", "L6", "AH6", "BB6", "ED5", "FP6", "KA5"})
    probe.Ask(finalBook, fs, cell);
  for (int horse = 1; horse <= static_cast<int>(final.runners.size()); ++horse)
    for (const char* column : {"A", "B", "K", "T"}) probe.Ask(finalBook, fs, column + std::to_string(RunnerRow(horse)));
  for (int k = 1; k <= 5; ++k) probe.Ask(finalBook, fs, CellName(veteranRow, PastRunColumn(k, 1)));
  for (int j = 0; j < 4; ++j) probe.Ask(finalBook, fs, CellName(veteranRow, kRunDateColumn + j));
  probe.Ask(finalBook, fs, CellName(veteranRow, Col("G")));
  probe.Ask(finalBook, fs, CellName(veteranRow, kPedigreeColumn));
  const std::string resultsRow = std::to_string(ResultsRow(final.number));
  for (const char* column : {"A", "B", "C", "AA", "AF", "AG"}) probe.Ask(finalBook, "成績", column + resultsRow);
  probe.Ask(finalBook, "成績", "A1");

  const std::string ss = Sheet(scratchRace);
  const int scratchRow = RunnerRow(shared_->world.scratch.uma);
  for (const char* column : {"J", "K", "L", "M", "AC", "T"}) probe.Ask(scratchBook, ss, column + std::to_string(scratchRow));
  probe.Ask(scratchBook, ss, "K" + std::to_string(scratchRow + 1));
  probe.Ask(scratchBook, "成績", std::string("A") + std::to_string(ResultsRow(scratchRace.number)));

  const std::string cs = Sheet(changeRace);
  const int changeRow = RunnerRow(shared_->world.jockeyChange.uma);
  for (const char* column : {"D", "E", "S", "T"}) probe.Ask(changeBook, cs, column + std::to_string(changeRow));
  ASSERT_TRUE(probe.Run(shared_->store.folder));

  EXPECT_EQ(probe.Sheets(finalBook), "1R,2R,3R,4R,5R,6R,7R,8R,9R,10R,11R,12R,成績");

  // Head rows.
  EXPECT_EQ(probe.Cell(finalBook, fs, "A1").value, CourseName(final.course));
  EXPECT_EQ(probe.Cell(finalBook, fs, "B1").value, "11");
  EXPECT_EQ(probe.Cell(finalBook, fs, "C1").value,
            final.date.substr(2, 2) + "年" + final.date.substr(4, 2) + "月" + final.date.substr(6, 2) + "日");
  EXPECT_EQ(probe.Cell(finalBook, fs, "K1").value, std::to_string(final.runners.size()));
  EXPECT_EQ(probe.Cell(finalBook, fs, "A6").value, "枠　　");
  EXPECT_EQ(probe.Cell(finalBook, fs, "L6").value, "複勝L");
  EXPECT_EQ(probe.Cell(finalBook, fs, "A6").fill, "46");  // palette 39
  EXPECT_EQ(probe.Cell(finalBook, fs, "A6").font, "9");   // white
  EXPECT_EQ(probe.Cell(finalBook, fs, "AH6").value, "前走");
  EXPECT_EQ(probe.Cell(finalBook, fs, "BB6").value, "２走");
  EXPECT_EQ(probe.Cell(finalBook, fs, "ED5").value, "１走");
  EXPECT_EQ(probe.Cell(finalBook, fs, "FP6").value, "Total１");
  EXPECT_EQ(probe.Cell(finalBook, fs, "KA5").value, "LuckeyNumber");

  // Runner rows after the result: bracket colours, frames, odds and positions.
  for (const SampleRunner& x : final.runners) {
    const std::string row = std::to_string(RunnerRow(x.uma));
    const CellProbe a = probe.Cell(finalBook, fs, "A" + row);
    EXPECT_EQ(a.value, std::to_string(x.wak)) << row;
    EXPECT_EQ(a.fill, std::to_string(BracketColour(x.wak) + 7)) << row;
    EXPECT_EQ(a.font, std::to_string(BracketFontColour(x.wak) + 7)) << row;
    EXPECT_EQ(probe.Cell(finalBook, fs, "B" + row).value, std::to_string(x.uma));
    // The top edge is thin where a bracket starts, a hairline inside a bracket.
    const BracketSpan span = BracketOf(static_cast<int>(final.runners.size()), x.wak);
    const bool first = span.first == x.uma, last = span.first + span.horses - 1 == x.uma;
    EXPECT_EQ(a.borders, std::string(first ? "thin" : "hair") + "/" + (last ? "thin" : "hair") + "/thin/hair") << row;
    if (x.abnormality != 0) {
      EXPECT_EQ(probe.Cell(finalBook, fs, "K" + row).value, "  ﾄﾘｹｼ");
    } else {
      EXPECT_EQ(probe.Cell(finalBook, fs, "T" + row).value, std::to_string(x.finish)) << row;
      std::ostringstream odds;
      odds << x.odds10 / 10;
      if (x.odds10 % 10 != 0) odds << "." << x.odds10 % 10;
      EXPECT_EQ(probe.Cell(finalBook, fs, "K" + row).value, odds.str()) << row;
    }
  }

  // The past runs of a runner with five earlier races, newest first.
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(probe.Cell(finalBook, fs, CellName(veteranRow, PastRunColumn(k, 1))).value,
              CourseName(runs[static_cast<std::size_t>(k - 1)]->course))
        << "run " << k;
  for (int j = 0; j < 4; ++j)
    EXPECT_EQ(probe.Cell(finalBook, fs, CellName(veteranRow, kRunDateColumn + j)).value,
              IsoDate(runs[static_cast<std::size_t>(j)]->date))
        << "date " << j;
  EXPECT_EQ(probe.Cell(finalBook, fs, CellName(veteranRow, Col("G"))).value,
            RotationLabel(runs[0]->date.substr(0, 4) + "/" + runs[0]->date.substr(4, 2) + "/" + runs[0]->date.substr(6, 2),
                          final.date.substr(0, 4) + "/" + final.date.substr(4, 2) + "/" + final.date.substr(6, 2)));
  EXPECT_FALSE(probe.Cell(finalBook, fs, CellName(veteranRow, kPedigreeColumn)).value.empty());

  // The results list: the race in row race + 1, its winner first.
  EXPECT_EQ(probe.Cell(finalBook, "成績", "A1").value, "開催日");
  EXPECT_EQ(probe.Cell(finalBook, "成績", "A" + resultsRow).value, IsoDate(final.date));
  EXPECT_EQ(probe.Cell(finalBook, "成績", "B" + resultsRow).value, CourseName(final.course));
  EXPECT_EQ(probe.Cell(finalBook, "成績", "C" + resultsRow).value, "11");
  EXPECT_EQ(probe.Cell(finalBook, "成績", "AA" + resultsRow).value, std::to_string(winner->uma));
  EXPECT_EQ(probe.Cell(finalBook, "成績", "AF" + resultsRow).value, std::to_string(winner->wak));
  EXPECT_EQ(probe.Cell(finalBook, "成績", "AG" + resultsRow).value, std::to_string(winner->uma));

  // Before the result, a scratched horse: cancelled win odds, no popularity or place odds.
  const std::string sr = std::to_string(scratchRow);
  EXPECT_EQ(probe.Cell(scratchBook, ss, "K" + sr).value, "  ﾄﾘｹｼ");
  EXPECT_EQ(probe.Cell(scratchBook, ss, "AC" + sr).value, "取消");
  for (const char* column : {"J", "L", "M", "T"}) EXPECT_EQ(probe.Cell(scratchBook, ss, column + sr).value, "") << column;
  EXPECT_FALSE(probe.Cell(scratchBook, ss, "K" + std::to_string(scratchRow + 1)).value.empty());
  EXPECT_EQ(probe.Cell(scratchBook, "成績", "A" + std::to_string(ResultsRow(scratchRace.number))).value, "");

  // Before the result, the jockey change: the new jockey, weight and code.
  const SampleRunner& changed = changeRace.runners[static_cast<std::size_t>(shared_->world.jockeyChange.uma - 1)];
  const SamplePerson& jockey = shared_->world.jockeys[static_cast<std::size_t>(changed.jockey)];
  const std::string cr = std::to_string(changeRow);
  EXPECT_THAT(probe.Cell(changeBook, cs, "D" + cr).value, StartsWith(jockey.Name()));
  EXPECT_EQ(probe.Cell(changeBook, cs, "S" + cr).value, "K" + jockey.code);
  EXPECT_EQ(probe.Cell(changeBook, cs, "T" + cr).value, "");
}

TEST_F(RaceSheetEndToEnd, TheCommandLineRunsTheSameExport) {
  // `corvane --settings FILE export race --date D --races KEY`: the lists filled, one race
  // ticked, the table's writer run, the workbook's path on stdout.
  const fs::path ini = shared_->store.folder.path() / "Corvane2.ini";
  // Its own output folder, so nothing another test exported is read back here.
  Settings settings = shared_->store.settings;
  settings.DirXls = xlsx::PathText(shared_->store.folder.path() / "XLS-command-line") + "/";
  ASSERT_TRUE(testing::WriteFolderSettings(ini, settings));
  const SampleRace& race = FinalRace(shared_->sunday);
  const std::string name = race.date + CourseName(race.course) + "RA.xlsx";
  const fs::path book = fs::path(settings.DirXls) / race.date.substr(0, 4) / testing::Utf8Path(name);
  CommandLine cl;
  cl.verb = "export";
  cl.args = {"race", "--date", shared_->sunday, "--races", race.Key()};
  cl.settingsFile = ini;
  std::ostringstream out, err;
  ASSERT_EQ(RunVerb(cl, out, err), 0) << err.str();
  EXPECT_THAT(out.str(), ::testing::HasSubstr(xlsx::PathText(book)));

  Probe probe;
  probe.Ask(book, Sheet(race), "B1");
  probe.Ask(book, Sheet(race), "B7");
  probe.Ask(book, "1R", "B1");
  ASSERT_TRUE(probe.Run(shared_->store.folder));
  EXPECT_EQ(probe.Cell(book, Sheet(race), "B1").value, std::to_string(race.number));
  EXPECT_EQ(probe.Cell(book, Sheet(race), "B7").value, "1");
  EXPECT_EQ(probe.Cell(book, "1R", "B1").value, "");  // only the chosen race
}

// Users keep their own sheets in these workbooks and open them in other programs between
// exports: a sheet put in front of "1R" stays as it is, the cards and the results list stay
// where they were, and saving with another program then exporting again adds no formats.
constexpr const char* kUserRound = R"PY(
import sys, zipfile, re, openpyxl
path, action = sys.argv[1].split("|")
wb = openpyxl.load_workbook(path)
if action == "insert":
    ws = wb.create_sheet("メモ", 0)
    ws["A1"] = "本命"
wb.save(path)
styles = zipfile.ZipFile(path).read("xl/styles.xml").decode()
print(re.search(r'<cellXfs count="(\d+)"', styles).group(1))
)PY";

constexpr const char* kUserSheets = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(",".join(wb.sheetnames))
print(wb["メモ"]["A1"].value, wb["11R"]["B1"].value, wb["成績"].max_row)
for name in ("11R", "成績"):
    ws = wb[name]
    print(name, ws.page_setup.orientation, ws.page_setup.scale, ws.sheet_properties.pageSetUpPr.fitToPage,
          ws.print_title_rows, ws.print_title_cols, ws.print_area)
print(wb["メモ"].print_title_rows)
)PY";

TEST_F(RaceSheetEndToEnd, AUserSheetAndAnotherProgramsSavesSurviveReExportsAndTheCardsPrint) {
  const SampleRace& race = FinalRace(shared_->saturday);
  const fs::path book = Book(race);
  Export(shared_->saturday);
  testing::TempFolder scratch;
  auto round = [&](const char* action) {
    const auto result = testing::RunPython(scratch, kUserRound, xlsx::PathText(book) + "|" + action);
    EXPECT_EQ(result.status, 0) << result.output;
    return std::atoi(result.output.c_str());
  };
  round("insert");
  std::vector<int> counts;
  for (int i = 0; i < 3; ++i) {
    Export(shared_->saturday);
    counts.push_back(round("save"));
  }
  EXPECT_LE(counts.back() - counts.front(), 3) << counts.front() << " -> " << counts.back();

  const auto sheets = testing::RunPython(scratch, kUserSheets, xlsx::PathText(book));
  ASSERT_EQ(sheets.status, 0) << sheets.output;
  // The cards and the results list print landscape at a readable scale, their header rows and
  // the columns naming the runner (or the race) on every page, their used cells only; the
  // user's sheet prints as the user set it.
  EXPECT_EQ(sheets.output,
            "メモ,1R,2R,3R,4R,5R,6R,7R,8R,9R,10R,11R,12R,成績\n本命 11 13\n"
            "11R landscape 60 False $1:$6 $A:$C ['$A$1:$KH$" + std::to_string(6 + static_cast<int>(race.runners.size())) +
                "']\n成績 landscape 60 False $1:$1 $A:$C ['$A$1:$EL$13']\nNone\n");
}

}  // namespace
}  // namespace corvane
