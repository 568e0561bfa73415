// The odds sheets end to end: the sample archive of a racing week, the downloads of its races
// and their odds through the morning, `corvane export odds` and `corvane export live-odds`
// from the command line, and the saved workbook read back by openpyxl.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "records/code_tables.h"
#include "records/text_routines.h"
#include "records/v_uma.h"
#include "records/v_wak.h"
#include "sheets/model/sheet_excel.h"
#include "shell/command_line.h"
#include "shell/settings_file.h"
#include "tests/sheets/support/openpyxl_probe.h"
#include "tests/sheets/support/sample_downloads.h"
#include "tests/sheets/support/sheet_store.h"
#include "tools/sample_archive.h"
#include "tools/sample_world.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::Probe;

constexpr const char* kToday = "20240525";  // a Saturday: the sample week is this weekend

std::string Row(int row, const char* column) { return column + std::to_string(row); }

class OddsSheetEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::OpenpyxlAvailable()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl is not installed";
    // The week's races and results, then the odds of each race through the morning.
    ASSERT_TRUE(testing::DownloadSample(store_, SampleOptions{{}, kToday, std::nullopt}, {3, 6}));
    ASSERT_TRUE(testing::WriteFolderSettings(ini_, store_.settings));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(WriteIniValue(ini_, "Excel", "ExcelSiki" + std::to_string(i), "1"));
    // 速報オッズ five minutes before the start.
    ASSERT_TRUE(WriteIniValue(ini_, "Option", "OdzTime", "2"));
    ASSERT_TRUE(WriteIniValue(ini_, "Option", "OdzStart", "1"));
  }

  // `corvane --settings INI export WRITER --date D --races KEY [--kind K]`: the saved workbook.
  fs::path Export(const std::string& writer, const SampleRace& race, const std::string& kind) {
    CommandLine cl;
    cl.verb = "export";
    cl.args = {writer, "--date", race.date, "--races", race.Key()};
    if (!kind.empty()) cl.args.insert(cl.args.end(), {"--kind", kind});
    cl.settingsFile = ini_;
    std::ostringstream out, err;
    EXPECT_EQ(RunVerb(cl, out, err), 0) << err.str();
    const fs::path book = fs::path(store_.settings.DirXls) / race.date.substr(0, 4) /
                          testing::Utf8Path(race.date + CourseName(race.course) + ".xlsx");
    EXPECT_THAT(out.str(), ::testing::HasSubstr(xlsx::PathText(book)));
    return book;
  }

  testing::RaceSheetStore store_;
  fs::path ini_ = store_.folder.path() / "Corvane2.ini";
  SampleWorld world_ = BuildSampleWorld(kToday);
};

TEST_F(OddsSheetEndToEnd, ConfirmedAndLiveOddsOfTheRaceWithAScratchedHorse) {
  const SampleRace& race = world_.races[static_cast<std::size_t>(world_.scratch.race)];
  const int scratched = world_.scratch.uma;
  const int runners = static_cast<int>(race.runners.size());
  const std::string sheet = std::to_string(race.number) + "R";
  const OddsFolders folders{store_.folders.den, store_.folders.odz};

  // The confirmed odds are Monday's; the collected series ends with the race day's final
  // record, whose vote totals differ.
  vWak confirmed(folders);
  ASSERT_TRUE(confirmed.Jv_Open_AUTO(OddsKey("ZO", race.Key())));
  EXPECT_EQ(confirmed.DataKubun(), "5");
  vWak series(folders);
  ASSERT_TRUE(series.Jv_REAL_TIME(OddsFilePath(store_.folders.odz, OddsKey("ZO", race.Key()), ".odz")));
  series.Jv_Read(series.Count());
  EXPECT_EQ(series.DataKubun(), "4");
  EXPECT_NE(series.HyoTan(), confirmed.HyoTan());
  vUma quinella(folders);
  ASSERT_TRUE(quinella.Jv_Open_AUTO(OddsKey("UO", race.Key())));

  const fs::path book = Export("odds", race, "");
  const int bracketRow = runners + 8;
  const int quinellaRow = bracketRow + 11;
  const int scratchedRow = 5 + scratched;
  Probe probe;
  for (const char* cell : {"A1", "B1", "A2", "I1", "R6", "A5", "P6", "A6"}) probe.Ask(book, sheet, cell);
  for (const char* column : {"B", "C", "H", "I", "O"}) probe.Ask(book, sheet, Row(scratchedRow, column));
  probe.Ask(book, sheet, Row(5 + runners, "H"));
  probe.Ask(book, sheet, Row(5 + runners, "I"));
  probe.Ask(book, sheet, Row(bracketRow, "A"));
  probe.Ask(book, sheet, Row(quinellaRow, "A"));
  probe.Ask(book, sheet, Row(quinellaRow + 2, "B"));
  probe.Ask(book, sheet, Row(quinellaRow + scratched, "B"));
  probe.Ask(book, sheet, Row(quinellaRow, "C"));
  ASSERT_TRUE(probe.Run(store_.folder));

  // Printed upright, one page wide, the race's rows on every page.
  const auto print = testing::RunPython(store_.folder, R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1].split("|")[0])[sys.argv[1].split("|")[1]]
print(ws.page_setup.orientation, ws.page_setup.fitToWidth, ws.page_setup.fitToHeight,
      ws.sheet_properties.pageSetUpPr.fitToPage, ws.print_title_rows)
)PY", xlsx::PathText(book) + "|" + sheet);
  EXPECT_EQ(print.output, "portrait 1 0 True $1:$2\n");

  EXPECT_EQ(probe.Cell(book, sheet, "A1").value, CourseName(race.course));
  EXPECT_EQ(probe.Cell(book, sheet, "B1").value, std::to_string(race.number));
  EXPECT_EQ(probe.Cell(book, sheet, "A2").value, "確定");
  EXPECT_EQ(probe.Cell(book, sheet, "I1").value, std::to_string(runners));
  EXPECT_EQ(probe.Cell(book, sheet, "R6").value, LeadingNumber(confirmed.HyoTan()) + "票");
  EXPECT_EQ(probe.Cell(book, sheet, "P6").value, "");
  // Captions white (palette 2, indexed 9) on lavender (39, indexed 46), framed thin.
  const testing::CellProbe caption = probe.Cell(book, sheet, "A5");
  EXPECT_EQ(caption.value, "馬番");
  EXPECT_EQ(caption.fill, "46");
  EXPECT_EQ(caption.font, "9");
  EXPECT_EQ(caption.borders, "thin/hair/thin/hair");
  // Horse 1 on bracket 1's white (palette 2).
  EXPECT_EQ(probe.Cell(book, sheet, "A6").value, "1");
  EXPECT_EQ(probe.Cell(book, sheet, "A6").fill, "9");

  // The scratched horse: cancelled odds as text with their blank, last in every ranking.
  EXPECT_EQ(probe.Cell(book, sheet, Row(scratchedRow, "B")).value, " ﾄﾘｹｼ");
  EXPECT_EQ(probe.Cell(book, sheet, Row(scratchedRow, "C")).value, " ﾄﾘｹｼ");
  EXPECT_EQ(probe.Cell(book, sheet, Row(5 + runners, "H")).value, std::to_string(scratched));
  EXPECT_EQ(probe.Cell(book, sheet, Row(5 + runners, "I")).value, "9999");

  EXPECT_EQ(probe.Cell(book, sheet, Row(bracketRow, "A")).value, "枠連");
  EXPECT_EQ(probe.Cell(book, sheet, Row(quinellaRow, "A")).value, "馬連");
  EXPECT_EQ(probe.Cell(book, sheet, Row(quinellaRow + 2, "B")).value, LeadingNumber(quinella.Odds(1, 2)));
  EXPECT_EQ(probe.Cell(book, sheet, Row(quinellaRow + scratched, "B")).value, "  ﾄﾘｹｼ");
  // Horse 2's header on its bracket's colour (indexed = palette + 7).
  EXPECT_EQ(probe.Cell(book, sheet, Row(quinellaRow, "C")).fill, std::to_string(BracketColour(Wakjun(2, runners)) + 7));

  // 速報オッズ from the real-time list, five minutes before the start: the announcement ten
  // minutes before, never the final odds.
  const int start = std::stoi(race.start.substr(0, 2)) * 60 + std::stoi(race.start.substr(2));
  const int shown = start - 10;
  const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  const std::string hhmm = std::to_string(shown / 60 * 100 + shown % 60);
  const std::string clock = two(shown / 60) + ":" + two(shown % 60);
  const fs::path live = Export("live-odds", race, "ODDS");
  EXPECT_EQ(live, book);
  Probe later;
  for (const char* cell : {"A2", "P6", "P13", "R6"}) later.Ask(live, sheet, cell);
  ASSERT_TRUE(later.Run(store_.folder));
  EXPECT_EQ(later.Cell(live, sheet, "A2").value, clock + "現在");
  EXPECT_EQ(later.Cell(live, sheet, "P6").value, hhmm);
  EXPECT_EQ(later.Cell(live, sheet, "P13").value, hhmm);
  EXPECT_NE(later.Cell(live, sheet, "R6").value, LeadingNumber(confirmed.HyoTan()) + "票");
}

}  // namespace
}  // namespace corvane
