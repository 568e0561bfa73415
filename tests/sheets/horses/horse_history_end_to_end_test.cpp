// The horse-history exports end to end: the sample archive (with the companion's market and
// name-origin files), the downloads of horse data, races and news, the race lists, the
// buttons "馬毎成績" and "特別馬毎成績" through the export table and the command line, and the
// saved workbooks read back by openpyxl.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>

#include "records/code_tables.h"
#include "records/jv_tok.h"
#include "records/text_routines.h"
#include "records/v_jokey.h"
#include "shell/command_line.h"
#include "shell/export_commands.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "shell/settings_file.h"
#include "tests/sheets/support/sample_downloads.h"
#include "tests/sheets/support/sheet_store.h"
#include "tests/xlsx/workbook_test_support.h"
#include "tools/sample_archive.h"
#include "tools/sample_calendar.h"
#include "tools/sample_extras.h"
#include "tools/sample_world.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::RaceSheetStore;
using testing::ReadBack;

// The day the sample world is built for. Fill downloads for it, and each test rebuilds the world
// from it, so the dates, courses and keys the tests look up match the shared store.
constexpr const char* kToday = "20261212";

// One line per asked cell: value, fill index, the four border styles, number format; for the
// cell "page" the sheet's print orientation, pages wide and high, and title rows.
constexpr const char* kProbe = R"PY(
import sys, datetime, openpyxl
books = {}
for line in open(sys.argv[1], encoding="utf-8"):
    path, sheet, cell = line.rstrip("\n").split("\t")
    if path not in books: books[path] = openpyxl.load_workbook(path)
    ws = books[path][sheet]
    if cell == "page":
        p = ws.page_setup
        print("\t".join([str(p.orientation), str(p.fitToWidth), str(p.fitToHeight), str(ws.print_title_rows)]))
        continue
    c = ws[cell]
    v = c.value
    if v is None: v = ""
    elif isinstance(v, datetime.datetime): v = v.date().isoformat()
    elif isinstance(v, float) and v == int(v): v = int(v)
    fill = str(c.fill.fgColor.indexed) if c.fill.fill_type == "solid" and c.fill.fgColor.type == "indexed" else ""
    b = c.border
    borders = "/".join(s.style or "-" for s in (b.top, b.bottom, b.left, b.right))
    print("\t".join([str(v), fill, borders, c.number_format]))
)PY";

// One parsed line of the probe's output. For the cell "page" the four fields hold orientation,
// fitToWidth, fitToHeight and title rows instead.
struct Answer {
  std::string value, fill, borders, format;
};

// Batches cell queries so a single Python run answers them all. Call Ask for every cell, then Run
// once, then Get; a Get whose cell was never answered records a failure and yields a blank Answer.
class Cells {
 public:
  void Ask(const fs::path& book, const std::string& sheet, const std::string& cell) {
    // The key is book path, sheet and cell joined by tabs, the same line the probe splits and the
    // key Get looks up. A cell asked twice is queried twice, and the map keeps the last answer.
    asked_.push_back(xlsx::PathText(book) + "\t" + sheet + "\t" + cell);
  }
  bool Run(const testing::TempFolder& folder) {
    std::string lines;
    for (const std::string& a : asked_) lines += a + "\n";
    // The questions go through a file in the shared folder, one per line, so any number of cells
    // costs one interpreter start.
    testing::WriteBytes(folder.path() / "cells.txt", lines);
    const auto result = testing::RunPython(folder, kProbe, xlsx::PathText(folder.path() / "cells.txt"));
    EXPECT_EQ(result.status, 0) << result.output;
    std::istringstream out(result.output);
    std::string line;
    // The probe prints exactly one line per input line, so answers are matched to questions by
    // order. If the output runs short, the remaining questions stay unanswered and Run returns
    // false.
    for (const std::string& a : asked_) {
      if (!std::getline(out, line)) return false;
      std::istringstream fields(line);
      Answer answer;
      // A line with fewer than four tab fields leaves the missing fields empty rather than
      // failing.
      std::getline(fields, answer.value, '\t');
      std::getline(fields, answer.fill, '\t');
      std::getline(fields, answer.borders, '\t');
      std::getline(fields, answer.format, '\t');
      answers_[a] = answer;
    }
    // Even when every line parsed, a nonzero exit from the probe makes Run fail.
    return result.status == 0;
  }
  Answer Get(const fs::path& book, const std::string& sheet, const std::string& cell) const {
    const auto it = answers_.find(xlsx::PathText(book) + "\t" + sheet + "\t" + cell);
    EXPECT_NE(it, answers_.end()) << cell;
    return it == answers_.end() ? Answer{} : it->second;
  }

 private:
  std::vector<std::string> asked_;
  std::map<std::string, Answer> answers_;
};

// The suite's tests share one RaceSheetStore through shared_, which Fill prepares by downloading
// the sample.
class HorseHistoryEndToEnd : public testing::SharedStoreSuite<HorseHistoryEndToEnd, RaceSheetStore> {
 public:
  static bool Fill(RaceSheetStore& store) {
    // Turns on the market-price and name-origin options, so the companion's files reach the
    // sheets; the first test counts the name-origin headers that result.
    store.settings.HoseSijyo = store.settings.HoseYurai = 1;
    const std::optional<SampleSummary> summary =
        testing::DownloadSample(store, {{}, kToday, store.folders.uma}, {1, 3, 5}, "UNKNOWN");
    // A failed download leaves no summary, and Fill then reports failure.
    if (!summary) return false;
    saturday_ = summary->saturday;
    return true;
  }

 protected:
  // Builds the race lists of the given kind for the date and copies their rows into the window. It
  // then runs the named writer with the year taken from the date, e.g. "20261219" gives "2026".
  static ExportResult Export(const char* writer, ListKind kind, const std::string& date, RecordingWindow& window) {
    RaceLists lists(shared_->settings);
    EXPECT_TRUE(FillListsForDate(lists, kind, date)) << date;
    window.rows = lists.Races();
    const ExportWriterEntry* entry = FindExportWriter(writer);
    EXPECT_NE(entry, nullptr);
    return RunExport(*entry, window, shared_->settings, date.substr(0, 4), 100, nullptr);
  }

  static std::string saturday_;
};
std::string HorseHistoryEndToEnd::saturday_;

TEST_F(HorseHistoryEndToEnd, TheEntryDaysRunnersReadBackInOpenpyxl) {
  const SampleWorld world = BuildSampleWorld(kToday);
  const SampleExtraPlaces places = SampleExtrasOf(world);
  RecordingWindow window;
  // This test goes through the export table on the entry day's meeting list.
  const ExportResult result = Export("horses", ListKind::Meeting, places.entryDate, window);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  EXPECT_TRUE(window.messages.empty());
  // Every row is unticked after the run; the sheet tests show that a row whose workbook failed
  // stays ticked.
  for (const RaceRow& row : window.rows) EXPECT_FALSE(row.ticked);
  const fs::path book = result.saved[0];
  EXPECT_EQ(xlsx::PathText(book.filename()), places.entryDate + "東京UM.xlsx");

  Cells cells;
  // All eight cells of sheet 11R are read in one probe run.
  for (const char* cell : {"C1", "D1", "E1", "H1", "A8", "A9", "B9", "page"}) cells.Ask(book, "11R", cell);
  ASSERT_TRUE(cells.Run(shared_->folder));
  // Printed landscape, one page wide, the race's rows on every page.
  const Answer page = cells.Get(book, "11R", "page");
  EXPECT_EQ(page.value + " " + page.fill + " " + page.borders + " " + page.format, "landscape 1 0 $1:$4");
  EXPECT_EQ(cells.Get(book, "11R", "C1").value, "東京");
  EXPECT_EQ(cells.Get(book, "11R", "D1").value, "11");
  EXPECT_EQ(cells.Get(book, "11R", "E1").value, "26年12月19日");
  EXPECT_EQ(cells.Get(book, "11R", "H1").value, "条件");
  EXPECT_EQ(cells.Get(book, "11R", "A8").value, "出走日");
  EXPECT_EQ(cells.Get(book, "11R", "A8").fill, "46");  // palette 39
  EXPECT_EQ(cells.Get(book, "11R", "A8").borders, "thin/thin/thin/hair");
  // The probe turns a datetime into its ISO date, so the date serial in A9 reads back as
  // 2026-MM-DD.
  EXPECT_THAT(cells.Get(book, "11R", "A9").value, ::testing::MatchesRegex("2026-[0-9][0-9]-[0-9][0-9]"));
  EXPECT_EQ(cells.Get(book, "11R", "A9").format, "yyyy/mm/dd");
  EXPECT_FALSE(cells.Get(book, "11R", "B9").value.empty());

  // The runners with a jockey change: weight and jockey in their line from the change; and
  // the name origins the companion keeps.
  ReadBack back(book);
  ASSERT_TRUE(back.Ok());
  int changes = 0, origins = 0;
  for (int race = 1; race <= 12; ++race) {
    Worksheet& sheet = back.Sheet(std::to_string(race) + "R");
    // A horse's line is any row whose next row holds the header "出走日" in A. Rows are scanned up to
    // 799 on each of the twelve race sheets.
    for (int row = 7; row < 800; ++row) {
      const std::string r = std::to_string(row);
      if (ReadBack::Text(sheet, "A" + std::to_string(row + 1)) != "出走日") continue;
      // The name-origin header sits in AA of the row above the horse's line.
      origins += ReadBack::Text(sheet, "AA" + std::to_string(row - 1)) == "馬名の意味由来";
      const std::string uma = ReadBack::Text(sheet, "C" + r);
      // C holds the horse number followed by "番". The JC file name pads race and number to two
      // digits: race 3, number "5" gives "...0305.txt".
      const std::string number = uma.substr(0, uma.find("番"));
      vJokey change;
      const std::string file = "JC" + places.entryDate + places.entryCourse + (race < 10 ? "0" : "") +
                               std::to_string(race) + (number.size() < 2 ? "0" : "") + number + ".txt";
      // Only runners that have a JC file are checked; runners without one are passed over.
      if (!change.Jv_Open(shared_->folders.odz / "2026" / places.entryDate / file)) continue;
      ++changes;
      EXPECT_EQ(ReadBack::Text(sheet, "F" + r), ShortNumberText(std::stod(change.Futan()))) << race << " " << uma;
      EXPECT_EQ(ReadBack::Text(sheet, "G" + r), change.Minarai() + change.Kisi()) << race << " " << uma;
    }
  }
  // The sample day holds exactly three jockey-change files.
  EXPECT_EQ(changes, 3);
  EXPECT_GT(origins, 0);
}

TEST_F(HorseHistoryEndToEnd, TheJumpRegistrationsReadBackInOpenpyxl) {
  const SampleWorld world = BuildSampleWorld(kToday);
  const SampleExtraPlaces places = SampleExtrasOf(world);
  // The command line: `corvane export special-horses --date D --races KEY` (kind TK by default).
  const fs::path ini = shared_->folder.path() / "Corvane2.ini";
  ASSERT_TRUE(testing::WriteFolderSettings(ini, shared_->settings));
  CommandLine cl;
  cl.verb = "export";
  cl.args = {"special-horses", "--date", places.entryDate, "--races", places.jumpKey};
  cl.settingsFile = ini;
  std::ostringstream out, err;
  ASSERT_EQ(RunVerb(cl, out, err), 0) << err.str();
  const std::string name = places.entryDate + "福島UM.xlsx";
  const fs::path book = fs::path(shared_->settings.DirXls) / "2026" / testing::Utf8Path(name);
  // The verb prints the saved workbook's path; the path is built from DirXls, the year and the
  // course's file name.
  EXPECT_THAT(out.str(), ::testing::HasSubstr(xlsx::PathText(book)));

  JvTok tok;
  // The same TK record the export read supplies the expected horse count and the first horse's
  // name.
  ASSERT_TRUE(tok.Jv_Open(shared_->folders.den / "2026" / places.entryDate / ("TK" + places.jumpKey + ".txt")));
  const int horses = tok.TosuCount();
  Cells cells;
  for (const char* cell : {"I3", "J2", "K2", "K4", "A7", "C7", "A8", "A9"}) cells.Ask(book, "8R", cell);
  ASSERT_TRUE(cells.Run(shared_->folder));
  EXPECT_EQ(cells.Get(book, "8R", "I3").value, "障");
  EXPECT_EQ(cells.Get(book, "8R", "J2").value, "");
  EXPECT_EQ(cells.Get(book, "8R", "K2").value, "");  // no course division
  EXPECT_EQ(cells.Get(book, "8R", "K4").value, std::to_string(horses));
  // The name is trimmed of blanks before comparing, since A7 only has to start with it.
  EXPECT_THAT(cells.Get(book, "8R", "A7").value, ::testing::StartsWith(std::string(TrimBlanks(tok.UmaBamei(1)))));
  EXPECT_EQ(cells.Get(book, "8R", "C7").value, "001番");
  EXPECT_EQ(cells.Get(book, "8R", "A8").value, "出走日");
  EXPECT_FALSE(cells.Get(book, "8R", "A9").value.empty());  // the first horse has run
}

TEST_F(HorseHistoryEndToEnd, ALongCareerIsListedWhole) {
  const SampleWorld world = BuildSampleWorld(kToday);
  const SampleExtraPlaces places = SampleExtrasOf(world);
  const SampleHorse& veteran = world.horses[static_cast<std::size_t>(places.veteran)];
  // The veteran is registered for next Sunday's main race at the first course.
  const std::string sunday = SampleDate(SampleDay(places.entryDate) + 1);
  RecordingWindow window;
  RaceLists lists(shared_->settings);
  ASSERT_TRUE(FillListsForDate(lists, ListKind::Special, sunday));
  window.rows = lists.Races();
  // Column 8 holds the race key, so only Sunday's race whose key ends in "0511" is ticked and
  // written.
  for (RaceRow& row : window.rows) row.ticked = row.columns.at(8) == sunday + "0511";
  const ExportResult result = RunExport(*FindExportWriter("special-horses"), window, shared_->settings, "2026", 100, nullptr);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  ReadBack book(result.saved[0]);
  ASSERT_TRUE(book.Ok());
  Worksheet& sheet = book.Sheet("11R");
  // Find the veteran's line and count its runs.
  int line = 0;
  // The loop ends at the first line that starts with the veteran's name and has the header row
  // below it; rows are searched up to 1999.
  for (int row = 7; row < 2000 && line == 0; ++row)
    if (ReadBack::Text(sheet, "A" + std::to_string(row)).starts_with(veteran.name) &&
        ReadBack::Text(sheet, "A" + std::to_string(row + 1)) == "出走日")
      line = row;
  ASSERT_NE(line, 0);
  const int runs = std::stoi(ReadBack::Text(sheet, "N" + std::to_string(line)));
  // The check of at least 30 runs ensures the listing is really tested on a long career.
  EXPECT_GE(runs, 30);
  EXPECT_NE(ReadBack::Text(sheet, "A" + std::to_string(line + 1 + runs)), "");
  EXPECT_EQ(ReadBack::Text(sheet, "A" + std::to_string(line + 2 + runs)), "");
}

}  // namespace
}  // namespace corvane
