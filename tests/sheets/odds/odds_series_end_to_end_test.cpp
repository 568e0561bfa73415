// The time-series buttons end to end: the sample archive with its delivered series laid in
// the store, the real-time downloads, the command line's export of 時系列JV and 時系列ME, and
// the workbooks read back by openpyxl (read-only mode: the sheets run 250 columns wide).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "records/code_tables.h"
#include "shell/command_line.h"
#include "shell/settings_file.h"
#include "tests/sheets/support/sample_downloads.h"
#include "tests/sheets/support/sheet_store.h"
#include "tests/xlsx/workbook_test_support.h"
#include "tools/sample_archive.h"
#include "tools/sample_calendar.h"
#include "tools/sample_series.h"
#include "tools/sample_world.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::RaceSheetStore;

constexpr const char* kToday = "20261212";  // a Saturday

// " hh:mm" of `minutes` before a race's start.
std::string HeaderBefore(const SampleRace& race, int minutes) {
  const int m = std::stoi(race.start.substr(0, 2)) * 60 + std::stoi(race.start.substr(2)) - minutes;
  const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return " " + two(m / 60) + ":" + two(m % 60);
}

// Prints, per request line "file<TAB>sheet<TAB>row<TAB>column", the cell's value; and per
// "file<TAB>charts" the chart parts of the package.
constexpr const char* kProbe = R"PY(
import sys, zipfile, openpyxl
books = {}
for line in open(sys.argv[1], encoding="utf-8"):
    parts = line.rstrip("\n").split("\t")
    if parts[1] == "charts":
        print(",".join(sorted(n for n in zipfile.ZipFile(parts[0]).namelist() if n.startswith("xl/charts/"))))
        continue
    if parts[0] not in books:
        books[parts[0]] = openpyxl.load_workbook(parts[0], read_only=True)
    ws = books[parts[0]][parts[1]]
    r, c = int(parts[2]), int(parts[3])
    v = next(ws.iter_rows(min_row=r, max_row=r, min_col=c, max_col=c, values_only=True), (None,))[0]
    if isinstance(v, float) and v == int(v): v = int(v)
    print("" if v is None else v)
)PY";

class OddsSeriesEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::OpenpyxlAvailable()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl is not installed";
    SampleOptions options{{}, kToday, std::nullopt};
    options.series = fs::path(store_.settings.DirOdz);
    ASSERT_TRUE(testing::DownloadSample(store_, options, {3, 5}));
    ini_ = store_.folder.path() / "Corvane2.ini";
    ASSERT_TRUE(testing::WriteFolderSettings(ini_, store_.settings));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(WriteIniValue(ini_, "Excel", "ExcelSiki" + std::to_string(i), "1"));
  }

  // `corvane export WRITER --date D --races KEY`; the workbook's path on stdout.
  fs::path Export(const std::string& writer, const SampleRace& race) {
    CommandLine cl;
    cl.verb = "export";
    cl.args = {writer, "--date", race.date, "--races", race.Key()};
    cl.settingsFile = ini_;
    std::ostringstream out, err;
    EXPECT_EQ(RunVerb(cl, out, err), 0) << err.str();
    char number[4];
    std::snprintf(number, sizeof number, "%02d", race.number);
    const fs::path book = store_.Workbook(race.date + CourseName(race.course) + number + ".xlsx");
    EXPECT_THAT(out.str(), ::testing::HasSubstr(xlsx::PathText(book)));
    return book;
  }

  const SampleRace& Race(const std::string& date, const std::string& course, int number) const {
    for (const SampleRace& r : world_.races)
      if (r.thisWeek && r.date == date && r.course == course && r.number == number) return r;
    throw std::runtime_error("no such race");
  }

  RaceSheetStore store_;
  SampleWorld world_ = BuildSampleWorld(kToday);
  fs::path ini_;
};

TEST_F(OddsSeriesEndToEnd, DeliveredAndCollectedSeriesOfTheSampleWeek) {
  const std::string saturday = SampleDate(world_.saturday);
  const SampleRace& longRace = Race(saturday, world_.courses.front(), kLongSeriesRace);
  const SampleRace& ordinary = Race(saturday, world_.courses.front(), 1);
  const fs::path delivered = Export("series-jv", longRace);
  const fs::path collected = Export("series-me", ordinary);

  struct Ask {
    fs::path book;
    std::string sheet;
    int row, column;
    std::string expected;
  };
  // 300 announcements a minute apart up to the start: the 51st (250 minutes before) in C,
  // the last in IR; horse 3 (row 6) scratched from the 200th (column 152) on.
  const int scratchColumn = 2 + kSeriesScratchFrom - (kLongSeriesAnnouncements - 250);
  const std::vector<Ask> asks = {
      {delivered, "単複", 1, 1, "11R"},
      {delivered, "単複", 3, 3, HeaderBefore(longRace, 250)},
      {delivered, "単複", 3, 252, HeaderBefore(longRace, 1)},
      {delivered, "単複", 3, 253, ""},
      {delivered, "単複", 6, scratchColumn, " ﾄﾘｹｼ"},
      {delivered, "単複", 6, 252, " ﾄﾘｹｼ"},
      {delivered, "馬連", 3, 1, "馬番"},
      {delivered, "馬連", 4, 1, "1"},
      {delivered, "馬連", 4, 2, "2"},
      {delivered, "馬単", 3, 1, ""},
      // The collected series: four announcements and the final odds, read from the ".odz".
      {collected, "単複", 3, 3, HeaderBefore(ordinary, 120)},
      {collected, "単複", 3, 6, HeaderBefore(ordinary, 10)},
      {collected, "単複", 3, 7, " 確定"},
      {collected, "単複", 3, 8, ""},
      {collected, "３連単", 3, 3, "馬番"},
      {collected, "３連単", 4, 3, "3"},
      {collected, "３連単", 3, 8, " 確定"},
  };
  std::string requests;
  for (const Ask& ask : asks)
    requests += xlsx::PathText(ask.book) + "\t" + ask.sheet + "\t" + std::to_string(ask.row) + "\t" + std::to_string(ask.column) + "\n";
  requests += xlsx::PathText(delivered) + "\tcharts\n";
  testing::WriteBytes(store_.folder.path() / "requests.txt", requests);
  const auto result = testing::RunPython(store_.folder, kProbe, xlsx::PathText(store_.folder.path() / "requests.txt"));
  ASSERT_EQ(result.status, 0) << result.output;
  std::istringstream answers(result.output);
  std::string line;
  for (const Ask& ask : asks) {
    ASSERT_TRUE(std::getline(answers, line));
    EXPECT_EQ(line, ask.expected) << xlsx::PathText(ask.book.filename()) << " " << ask.sheet << " " << ask.row << "," << ask.column;
  }
  ASSERT_TRUE(std::getline(answers, line));
  EXPECT_EQ(line, "xl/charts/chart1.xml");
  // Before the scratch the horse had odds.
  testing::ReadBack book(delivered);
  ASSERT_TRUE(book.Ok());
  EXPECT_EQ(book.Sheet("単複").Cells(6, scratchColumn - 1).Value().kind, CellContent::Kind::Number);
}

}  // namespace
}  // namespace corvane
