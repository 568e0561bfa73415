// The foal and vote-count exports end to end: the sample week in a store, the race list of a
// meeting day, the "Nevrilo仔馬" and "票数" buttons through the export table and the command
// line, and the saved workbooks read back by openpyxl.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "records/code_tables.h"
#include "records/jv_hyo.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/shared/sheet_text.h"
#include "shell/command_line.h"
#include "shell/export_commands.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "shell/settings_file.h"
#include "tests/sheets/support/sample_store.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;
using testing::Probe;

// Shares one sample store across the suite through shared_. Export fills the meeting-day race list
// for a date and runs the named writer over it with a recording window. It then checks for
// success, no messages, every row unticked and progress within its maximum, and returns the saved
// workbooks.
class FoalVoteEndToEnd : public testing::SampleStoreSuite<FoalVoteEndToEnd> {
 protected:
  std::vector<fs::path> Export(const char* writer, const std::string& date, const Settings& settings) {
    RaceLists lists(settings);
    EXPECT_TRUE(FillListsForDate(lists, ListKind::Meeting, date)) << date;
    RecordingWindow window;
    window.rows = lists.Races();
    const ExportWriterEntry* entry = FindExportWriter(writer);
    EXPECT_NE(entry, nullptr);
    // An unknown writer name fails the check above and returns an empty list, so the callers'
    // asserts on the saved list fail instead of the code following a null entry.
    if (entry == nullptr) return {};
    // The first four characters of the date, its year, are passed to the export; the same year
    // names the workbook folder in Book.
    const ExportResult result = RunExport(*entry, window, settings, date.substr(0, 4), 100, nullptr);
    EXPECT_TRUE(result.ok);
    // The streamed text is built only when the check fails, so front() is reached only when a
    // message exists.
    EXPECT_TRUE(window.messages.empty()) << window.messages.front().text;
    for (const RaceRow& row : window.rows) EXPECT_FALSE(row.ticked) << row.columns.at(8);
    EXPECT_LE(window.progressValue, window.progressMax);
    return result.saved;
  }

  // Workbooks sit under DirXls in a year folder and are named date, course name and suffix, e.g.
  // 20240526東京仔馬.xlsx.
  static fs::path Book(const Settings& settings, const SampleRace& race, const char* suffix) {
    const std::string name = race.date + CourseName(race.course) + suffix;
    return fs::path(settings.DirXls) / race.date.substr(0, 4) / testing::Utf8Path(name);
  }
  // Sheet names are the race number followed by R, as in 11R; Cell joins column and row, so ("G",
  // 4) gives "G4".
  static std::string Sheet(const SampleRace& race) { return std::to_string(race.number) + "R"; }
  static std::string Cell(std::string_view column, int row) { return std::string(column) + std::to_string(row); }

};

TEST_F(FoalVoteEndToEnd, FoalSheetsOfAMeetingDayReadBackInOpenpyxl) {
  const Settings& settings = shared_->store.settings;
  const std::vector<fs::path> saved = Export("foal", shared_->sunday, settings);
  ASSERT_FALSE(saved.empty());
  const SampleWorld& world = shared_->world;
  // The race rewound to before its result, with a jockey change for one runner.
  const SampleRace& race = world.races[static_cast<std::size_t>(world.jockeyChange.race)];
  ASSERT_EQ(race.date, shared_->sunday);
  const fs::path book = Book(settings, race, "仔馬.xlsx");
  EXPECT_NE(std::find(saved.begin(), saved.end(), book), saved.end());

  // The runner with the most earlier runs, and its newest.
  const SampleRunner* veteran = nullptr;
  // The strict comparison keeps the first runner among ties. If no runner has a past race, veteran
  // stays null and the assertion below stops the test.
  std::vector<const SampleRace*> runs;
  for (const SampleRunner& x : race.runners) {
    std::vector<const SampleRace*> mine;
    for (int i : world.PastRacesOf(x.horse)) mine.push_back(&world.races[static_cast<std::size_t>(i)]);
    if (mine.size() > runs.size()) {
      veteran = &x;
      runs = mine;
    }
  }
  ASSERT_NE(veteran, nullptr);
  // Dates are eight-digit strings, so comparing them as text orders them by date, which puts the
  // newest run first.
  std::sort(runs.begin(), runs.end(), [](const SampleRace* a, const SampleRace* b) { return a->date > b->date; });

  // Questions are gathered with Ask and AskSheets and answered by one Run; only after that can
  // Cell and Sheets read the answers.
  Probe probe;
  const std::string s = Sheet(race);
  probe.AskSheets(book);
  for (const char* cell : {"A1", "A2", "G2", "K2", "C3", "E3", "F3", "K3"}) probe.Ask(book, s, cell);
  const int runners = static_cast<int>(race.runners.size());
  // Runner rows follow the three heading rows, so horse h sits in row h + 3.
  for (int horse = 1; horse <= runners; ++horse)
    for (const char* column : {"A", "B", "C", "D", "E", "F"}) probe.Ask(book, s, Cell(column, horse + 3));
  const int vr = veteran->uma + 3;
  for (const char* column : {"G", "H", "K"}) probe.Ask(book, s, Cell(column, vr));
  probe.Ask(book, "成績", "A1");
  ASSERT_TRUE(probe.Run(shared_->store.folder));

  // A workbook holds twelve race sheets and then the results sheet.
  EXPECT_EQ(probe.Sheets(book), "1R,2R,3R,4R,5R,6R,7R,8R,9R,10R,11R,12R,成績");
  // The race member as the record holds it: two digits.
  EXPECT_EQ(probe.Cell(book, s, "A1").value, TwoDigitText(std::to_string(race.number)) + "R");
  EXPECT_EQ(probe.Cell(book, s, "A1").merged, "merged");
  EXPECT_EQ(probe.Cell(book, s, "A2").value, CourseName(race.course));
  EXPECT_EQ(probe.Cell(book, s, "G2").value, "前走");
  EXPECT_EQ(probe.Cell(book, s, "K2").value, "５走");
  // The probe returns line breaks inside a cell as bars, so the four caption lines appear
  // bar-separated.
  EXPECT_EQ(probe.Cell(book, s, "C3").value, "　父|　馬　名|　母|　母の父  馬主");
  EXPECT_EQ(probe.Cell(book, s, "C3").fill, "46");  // palette 39
  EXPECT_EQ(probe.Cell(book, s, "C3").wrap, "wrap");
  EXPECT_THAT(probe.Cell(book, s, "K3").value, StartsWith("賞    金|①            "));
  EXPECT_EQ(probe.Cell(book, "成績", "A1").value, "");

  for (const SampleRunner& x : race.runners) {
    const int row = x.uma + 3;
    const testing::CellProbe a = probe.Cell(book, s, Cell("A", row));
    EXPECT_EQ(a.value, std::to_string(x.wak)) << row;
    // Fills read back as the palette index plus 7, as with 39 and 46 above.
    EXPECT_EQ(a.fill, std::to_string(BracketColour(x.wak) + 7)) << row;
    EXPECT_EQ(probe.Cell(book, s, Cell("B", row)).value, std::to_string(x.uma));
    // Four lines in every runner column, wrapped.
    for (const char* column : {"C", "D", "E", "F"}) {
      const testing::CellProbe c = probe.Cell(book, s, Cell(column, row));
      // Three bars mean four lines, even when some of the lines are empty.
      EXPECT_EQ(std::count(c.value.begin(), c.value.end(), '|'), 3) << column << row << " " << c.value;
      EXPECT_EQ(c.wrap, "wrap") << column << row;
    }
    // The jockey line: the short name of the entry, the full name of an announced change.
    const SamplePerson& jockey = world.jockeys[static_cast<std::size_t>(x.jockey)];
    // Only the runner named in the sample's jockey change shows the full jockey name; every other
    // runner shows the short one.
    const bool changed = x.uma == world.jockeyChange.uma;
    EXPECT_THAT(probe.Cell(book, s, Cell("E", row)).value,
                ::testing::HasSubstr((changed ? jockey.Name() : jockey.ShortName()) + " "))
        << row;
  }
  // The veteran's newest run first, at its course on its date.
  if (!runs.empty()) {
    // Column G holds the newest run, starting with its course name and the date as MM/DD, e.g.
    // 京都05/19 for 20240519.
    const SampleRace& last = *runs[0];
    EXPECT_THAT(probe.Cell(book, s, Cell("G", vr)).value,
                StartsWith(CourseName(last.course) + last.date.substr(4, 2) + "/" + last.date.substr(6, 2)));
  }
  // The fifth run lands in column K, so that column is checked only when the veteran has at least
  // five runs.
  if (runs.size() >= 5) {
    EXPECT_FALSE(probe.Cell(book, s, Cell("K", vr)).value.empty());
  }
}

TEST_F(FoalVoteEndToEnd, VoteSheetsOfAMeetingDayReadBackInOpenpyxl) {
  Settings settings = shared_->store.settings;
  // Two ExcelSiki entries are switched to 1, and the output goes to a folder of its own so this
  // export's workbooks stay apart from the other tests'.
  settings.ExcelSiki[3] = 1;
  settings.ExcelSiki[4] = 1;
  settings.DirXls = xlsx::PathText(shared_->store.folder.path() / "XLS-votes") + "/";
  const std::vector<fs::path> saved = Export("votes", shared_->saturday, settings);
  // Each course racing that Saturday gets exactly one vote workbook.
  ASSERT_EQ(saved.size(), shared_->world.courses.size());

  Probe probe;
  std::vector<const SampleRace*> races;
  for (const SampleRace& race : shared_->world.races)
    if (race.thisWeek && race.date == shared_->saturday && (race.number == 1 || race.number == 11)) races.push_back(&race);
  ASSERT_FALSE(races.empty());
  for (const SampleRace* race : races) {
    const fs::path book = Book(settings, *race, "HY.xlsx");
    const int n = static_cast<int>(race->runners.size());
    // For n runners there are n(n-1)/2 pairs, n(n-1) ordered pairs and n(n-1)(n-2)/6 triples; 16
    // runners give 120, 240 and 560, and 3360 ordered triples.
    const int pairs = n * (n - 1) / 2, ordered = n * (n - 1), triples = n * (n - 1) * (n - 2) / 6;
    const std::string s = Sheet(*race);
    for (const std::string cell : {"A1", "B1", "C1", "C3", "V3", "AA3", "A6", "C6", "J6", "K6", "L6", "E41"})
      probe.Ask(book, s, cell);
    // Data rows start at row 6, so combination k sits in row k + 5. The last combination and the
    // row after it, which must be empty, are asked.
    for (int k : {pairs, pairs + 1}) probe.Ask(book, s, Cell("I", k + 5));
    probe.Ask(book, s, Cell("J", pairs + 5));
    probe.Ask(book, s, Cell("K", pairs + 5));
    for (int k : {ordered, ordered + 1}) probe.Ask(book, s, Cell("N", k + 5));
    for (int k : {triples, triples + 1}) probe.Ask(book, s, Cell("R", k + 5));
    for (int k : {n * (n - 1) * (n - 2), n * (n - 1) * (n - 2) + 1}) probe.Ask(book, s, Cell("W", k + 5));
    probe.Ask(book, s, Cell("A", n + 5));
    probe.Ask(book, s, Cell("A", n + 6));
  }
  ASSERT_TRUE(probe.Run(shared_->store.folder));

  for (const SampleRace* race : races) {
    SCOPED_TRACE(race->Key());
    const fs::path book = Book(settings, *race, "HY.xlsx");
    EXPECT_NE(std::find(saved.begin(), saved.end(), book), saved.end());
    JvHyo h1;
    ASSERT_TRUE(h1.Jv_Open(shared_->store.folders.den / race->date.substr(0, 4) / race->date / ("HY" + race->Key() + ".txt")));
    const int n = static_cast<int>(race->runners.size());
    // The runner count in the record must match the sample field, or every combination count below
    // would be off.
    ASSERT_EQ(PlainNumber(h1.Tosu()), n);
    const int pairs = n * (n - 1) / 2, ordered = n * (n - 1), triples = n * (n - 1) * (n - 2) / 6;
    const std::string s = Sheet(*race);
    const auto value = [&](const std::string& cell) { return probe.Cell(book, s, cell).value; };
    EXPECT_EQ(value("A1"), CourseName(race->course));
    EXPECT_EQ(value("B1"), std::to_string(race->number));
    EXPECT_EQ(value("C1"), race->date.substr(2, 2) + "年" + race->date.substr(4, 2) + "月" + race->date.substr(6, 2) + "日");
    // Values are compared as numbers: stoll drops the leading zeros that the record fields carry.
    EXPECT_EQ(value("C3"), std::to_string(std::stoll(h1.HyoTotal(1))));
    EXPECT_EQ(value("V3"), std::to_string(std::stoll(h1.HyoTotal(7))));
    EXPECT_FALSE(value("AA3").empty());
    EXPECT_EQ(value("A6"), "1");
    EXPECT_EQ(value("C6"), std::to_string(std::stoll(h1.HyoTan(1))));
    EXPECT_EQ(value("L6"), std::to_string(std::stoll(h1.HyoUma(1))));
    EXPECT_EQ(value(Cell("A", n + 5)), std::to_string(n));
    EXPECT_EQ(value(Cell("A", n + 6)), "");
    EXPECT_EQ(value("E41"), "36");
    // Only the field's combinations: every pair, ordered pair, triple and ordered triple once.
    EXPECT_EQ(value(Cell("I", pairs + 5)), std::to_string(pairs));
    EXPECT_EQ(value(Cell("I", pairs + 6)), "");
    // The last pair is always n-1 with n, and the cell of its second horse takes the colour of
    // bracket 8.
    EXPECT_EQ(value(Cell("J", pairs + 5)) + "-" + value(Cell("K", pairs + 5)), std::to_string(n - 1) + "-" + std::to_string(n));
    EXPECT_EQ(probe.Cell(book, s, Cell("K", pairs + 5)).fill, std::to_string(BracketColour(8) + 7));
    EXPECT_EQ(probe.Cell(book, s, "J6").fill, std::to_string(BracketColour(h1.Wakjun(1)) + 7));
    EXPECT_EQ(value(Cell("N", ordered + 5)), std::to_string(ordered));
    EXPECT_EQ(value(Cell("N", ordered + 6)), "");
    EXPECT_EQ(value(Cell("R", triples + 5)), std::to_string(triples));
    EXPECT_EQ(value(Cell("R", triples + 6)), "");
    EXPECT_EQ(value(Cell("W", n * (n - 1) * (n - 2) + 5)), std::to_string(n * (n - 1) * (n - 2)));
    EXPECT_EQ(value(Cell("W", n * (n - 1) * (n - 2) + 6)), "");
  }
}

// For each workbook in a bar-separated argument, prints the 11R sheet's orientation, fit-to-width,
// fit-to-height, fit-to-page flag and print title rows on one line.
constexpr const char* kPrintSetup = R"PY(
import sys, openpyxl
for path in sys.argv[1].split("|"):
    ws = openpyxl.load_workbook(path)["11R"]
    print(ws.page_setup.orientation, ws.page_setup.fitToWidth, ws.page_setup.fitToHeight,
          ws.sheet_properties.pageSetUpPr.fitToPage, ws.print_title_rows)
)PY";

TEST_F(FoalVoteEndToEnd, BothPrintLandscapeOnePageWideWithTheirHeaderRows) {
  Settings settings = shared_->store.settings;
  settings.DirXls = xlsx::PathText(shared_->store.folder.path() / "XLS-print") + "/";
  const SampleRace* race = nullptr;
  for (const SampleRace& r : shared_->world.races)
    if (r.thisWeek && r.date == shared_->saturday && r.number == 11) race = &r;
  ASSERT_NE(race, nullptr);
  Export("foal", shared_->saturday, settings);
  Export("votes", shared_->saturday, settings);
  const auto result = testing::RunPython(
      shared_->store.folder, kPrintSetup,
      xlsx::PathText(Book(settings, *race, "仔馬.xlsx")) + "|" + xlsx::PathText(Book(settings, *race, "HY.xlsx")));
  ASSERT_EQ(result.status, 0) << result.output;
  // The foal sheet repeats rows 1 to 3 on each printed page and the vote sheet rows 1 to 5; a
  // fit-to-height of 0 leaves the page count down the sheet free.
  EXPECT_EQ(result.output, "landscape 1 0 True $1:$3\nlandscape 1 0 True $1:$5\n");
}

TEST_F(FoalVoteEndToEnd, TheCommandLineRunsBothExports) {
  // The settings go into an ini file so that RunVerb reads them as a real command line would.
  const fs::path ini = shared_->store.folder.path() / "Corvane2-foal-votes.ini";
  Settings settings = shared_->store.settings;
  settings.DirXls = xlsx::PathText(shared_->store.folder.path() / "XLS-foal-votes-command-line") + "/";
  ASSERT_TRUE(testing::WriteFolderSettings(ini, settings));
  const SampleRace* race = nullptr;
  for (const SampleRace& r : shared_->world.races)
    if (r.thisWeek && r.date == shared_->saturday && r.number == 11) race = &r;
  ASSERT_NE(race, nullptr);

  for (const char* writer : {"foal", "votes"}) {
    SCOPED_TRACE(writer);
    const fs::path book = Book(settings, *race, std::string(writer) == "foal" ? "仔馬.xlsx" : "HY.xlsx");
    CommandLine cl;
    cl.verb = "export";
    // The race key limits the export to that one race.
    cl.args = {writer, "--date", shared_->saturday, "--races", race->Key()};
    cl.settingsFile = ini;
    std::ostringstream out, err;
    ASSERT_EQ(RunVerb(cl, out, err), 0) << err.str();
    EXPECT_THAT(out.str(), ::testing::HasSubstr(xlsx::PathText(book)));
    Probe probe;
    probe.Ask(book, Sheet(*race), "A1");
    probe.Ask(book, "1R", "A1");
    ASSERT_TRUE(probe.Run(shared_->store.folder));
    // The foal sheet's A1 holds the race sheet name, while the vote sheet's A1 holds the course
    // name.
    EXPECT_EQ(probe.Cell(book, Sheet(*race), "A1").value,
              std::string(writer) == "foal" ? "11R" : CourseName(race->course));
    EXPECT_EQ(probe.Cell(book, "1R", "A1").value, "");  // only the chosen race
  }
}

}  // namespace
}  // namespace corvane
