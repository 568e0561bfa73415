// The special race sheet end to end: the sample archive, the downloads of horse data, races
// and special registrations, the registration list, the button "特別レース" through the
// command line and the export table, and the saved race workbooks read back by openpyxl,
// compared with what the store holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "records/jv_sei.h"
#include "records/jv_tok.h"
#include "records/jv_uma.h"
#include "records/text_routines.h"
#include "sheets/race/race_sheet_layout.h"
#include "sheets/race/race_sheet_past_runs.h"
#include "sheets/shared/sheet_text.h"
#include "shell/command_line.h"
#include "shell/export_commands.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "shell/settings_file.h"
#include "tests/sheets/support/openpyxl_probe.h"
#include "tests/sheets/support/sample_downloads.h"
#include "tests/sheets/support/sheet_store.h"
#include "tools/sample_archive.h"
#include "tools/sample_calendar.h"
#include "tools/sample_extras.h"
#include "tools/sample_world.h"
#include "xlsx/cell_address.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::Probe;
using testing::RaceSheetStore;

// Both tests pass this same day to BuildSampleWorld, so the entry dates, courses and horses they
// look up match the store that Fill downloaded for it.
constexpr const char* kToday = "20261212";

// What openpyxl shows for a date typed as yyyy/mm/dd.
std::string IsoDate(std::string jvDate) {
  // Each slash becomes a dash, so "2024/05/19" reads back as "2024-05-19".
  for (char& c : jvDate)
    if (c == '/') c = '-';
  return jvDate;
}
// What it shows for a count or placing typed as digits ("01" is 1).
std::string Number(std::string_view digits) { return std::to_string(PlainNumber(digits)); }

// Both tests reach the store's folders, settings and working folder through shared_, the
// RaceSheetStore that Fill fills from the sample download.
class SpecialRaceEndToEnd : public testing::SharedStoreSuite<SpecialRaceEndToEnd, RaceSheetStore> {
 public:
  static bool Fill(RaceSheetStore& store) {
    // The suite's store counts as ready only when DownloadSample returns a value.
    return testing::DownloadSample(store, {{}, kToday, std::nullopt}, {1, 3, 5}, "UNKNOWN").has_value();
  }

 protected:
  // The TK file is looked up under den/<first four characters of date>/<date>/TK<key>.txt; for
  // date "20261213" that folder is den/2026/20261213. A failed open is reported with the key, but
  // the test goes on with the record unread.
  static JvTok Registration(const std::string& date, const std::string& key) {
    JvTok tok;
    EXPECT_TRUE(tok.Jv_Open(shared_->folders.den / date.substr(0, 4) / date / ("TK" + key + ".txt"))) << key;
    return tok;
  }

};

TEST_F(SpecialRaceEndToEnd, TheCommandLineWritesTheFiveNewestRunsOfAHorseWithSeven) {
  const SampleWorld world = BuildSampleWorld(kToday);
  const SampleExtraPlaces places = SampleExtrasOf(world);
  // The special race is on the day after the sample's entry date.
  const std::string sunday = SampleDate(SampleDay(places.entryDate) + 1);
  // A race key is date, course and two-digit race number, here race 11.
  const std::string key = sunday + places.entryCourse + "11";

  // `corvane export special-race --date D --races KEY` (kind TK by default).
  const fs::path ini = shared_->folder.path() / "Corvane2.ini";
  // The command line reads its folders from this ini file, so it works on the same store the test
  // checks against.
  ASSERT_TRUE(testing::WriteFolderSettings(ini, shared_->settings));
  CommandLine cl;
  cl.verb = "export";
  cl.args = {"special-race", "--date", sunday, "--races", key};
  cl.settingsFile = ini;
  std::ostringstream out, err;
  // A nonzero exit fails the test and prints what the command wrote to err.
  ASSERT_EQ(RunVerb(cl, out, err), 0) << err.str();
  const JvTok tok = Registration(sunday, key);
  // The workbook is named date + course + "RA.xlsx" and is expected in the "2026" folder under
  // DirXls.
  const std::string name = sunday + tok.Baba() + "RA.xlsx";
  const fs::path book = fs::path(shared_->settings.DirXls) / "2026" / testing::Utf8Path(name);
  // The command reports the saved workbook's path on out.
  EXPECT_THAT(out.str(), ::testing::HasSubstr(xlsx::PathText(book)));

  // The horse with seven earlier runs: its slot, and its runs as the store holds them.
  const SampleHorse& horse = world.horses[static_cast<std::size_t>(places.sevenRuns)];
  int slot = 0;
  // The loop ends at the first slot whose pedigree number matches; slot 0 afterwards means the
  // horse is not registered.
  for (int n = 1; n <= tok.TosuCount() && slot == 0; ++n)
    if (tok.UmaKetto(n) == horse.ketto) slot = n;
  ASSERT_NE(slot, 0);
  // The expected runs come from SelectPastRuns over the horse's own UM folder, limited by the
  // registration's date; all[0] is treated as the newest run.
  const std::vector<JvSei> all = SelectPastRuns(HorseRunFiles(shared_->folders.uma / "UM" / horse.ketto.substr(0, 4) / horse.ketto,
                                                              horse.ketto),
                                                tok.xDate(), horse.ketto, 0);
  // Seven runs give data to all five past-run groups and to both the four interval cells and the
  // four date cells.
  ASSERT_GE(all.size(), 7u);
  JvUma uma;
  ASSERT_TRUE(uma.Jv_Open(shared_->folders.uma / "UM" / horse.ketto.substr(0, 4) / horse.ketto / ("UM" + horse.ketto + ".txt")));

  const int row = RunnerRow(slot);
  // One leading zero is dropped from the race number, so "08" names sheet "8R" and "11" names
  // "11R".
  const std::string sheet = tok.Race().substr(tok.Race()[0] == '0' ? 1 : 0) + "R";
  auto cell = [&](int column) { return xlsx::CellName(row, column); };
  Probe probe;
  probe.AskSheets(book);
  for (const char* c : {"A1", "C1", "C3", "K1", "A6", "D6", "O6", "T6", "AH6", "KA6"}) probe.Ask(book, sheet, c);
  for (int column : {Col("B"), Col("C"), Col("G"), Col("R"), Col("FP"), Col("JX"), Col("KB")}) probe.Ask(book, sheet, cell(column));
  // For each past-run group the test reads column 1 (course), column 8 (placing) and extra column
  // 3 (jockey).
  for (int k = 1; k <= kPastRuns; ++k) {
    probe.Ask(book, sheet, cell(PastRunColumn(k, 1)));
    probe.Ask(book, sheet, cell(PastRunColumn(k, 8)));
    probe.Ask(book, sheet, cell(PastRunExtraColumn(k, 3)));
  }
  for (int i = 0; i < 4; ++i) {
    probe.Ask(book, sheet, cell(Col("FH") + i));
    probe.Ask(book, sheet, cell(Col("FL") + i));
  }
  // Every asked cell is read in one openpyxl run; Cell and Sheets give results only after Run
  // succeeds.
  ASSERT_TRUE(probe.Run(shared_->folder));

  // Twelve race sheets in order, then the results list.
  EXPECT_EQ(probe.Sheets(book), "1R,2R,3R,4R,5R,6R,7R,8R,9R,10R,11R,12R,成績");
  EXPECT_EQ(probe.Cell(book, sheet, "A1").value, tok.Baba());
  EXPECT_EQ(probe.Cell(book, sheet, "C1").value, ShortJapaneseDate(tok.JvDate()));
  EXPECT_EQ(probe.Cell(book, sheet, "C3").value, std::string(TrimBlanks(tok.Hondai())));
  EXPECT_EQ(probe.Cell(book, sheet, "K1").value, std::to_string(tok.TosuCount()));
  EXPECT_EQ(probe.Cell(book, sheet, "A6").value, "枠　　");
  EXPECT_EQ(probe.Cell(book, sheet, "A6").fill, "46");  // palette 39
  EXPECT_EQ(probe.Cell(book, sheet, "A6").font, "9");   // white
  EXPECT_EQ(probe.Cell(book, sheet, "D6").value, "馬記号");
  EXPECT_EQ(probe.Cell(book, sheet, "O6").value, "交流　");
  EXPECT_EQ(probe.Cell(book, sheet, "T6").fill, "43");   // palette 36
  EXPECT_EQ(probe.Cell(book, sheet, "AH6").fill, "41");  // palette 34
  EXPECT_EQ(probe.Cell(book, sheet, "KA6").value, tok.LuckeyNumber());

  EXPECT_EQ(probe.Cell(book, sheet, cell(Col("B"))).value, Number(tok.UmaNo(slot)));
  EXPECT_EQ(probe.Cell(book, sheet, cell(Col("C"))).value, std::string(TrimBlanks(tok.UmaBamei(slot))));
  EXPECT_EQ(probe.Cell(book, sheet, cell(Col("R"))).value, "CH" + tok.UmaChokCode(slot));
  // G holds the interval from the newest earlier run to the race day.
  EXPECT_EQ(probe.Cell(book, sheet, cell(Col("G"))).value, RotationLabel(all[0].JvDate(), tok.JvDate()));
  for (int k = 1; k <= kPastRuns; ++k) {
    const JvSei& run = all[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(probe.Cell(book, sheet, cell(PastRunColumn(k, 1))).value, run.Baba()) << k;
    EXPECT_EQ(probe.Cell(book, sheet, cell(PastRunColumn(k, 8))).value, Number(run.ChakuKakutei())) << k;
    EXPECT_EQ(probe.Cell(book, sheet, cell(PastRunExtraColumn(k, 3))).value, run.Kisi()) << k;
  }
  for (int i = 0; i < 4; ++i) {
    // FL+i holds the date of run i; FH+i holds the interval from run i+1 to run i, so at i=0 it
    // compares all[1] with all[0].
    EXPECT_EQ(probe.Cell(book, sheet, cell(Col("FL") + i)).value, IsoDate(all[static_cast<std::size_t>(i)].JvDate())) << i;
    EXPECT_EQ(probe.Cell(book, sheet, cell(Col("FH") + i)).value,
              RotationLabel(all[static_cast<std::size_t>(i + 1)].JvDate(), all[static_cast<std::size_t>(i)].JvDate()))
        << i;
  }
  // FP holds the first ChakuSogo count of the horse's master record.
  EXPECT_EQ(probe.Cell(book, sheet, cell(Col("FP"))).value, Number(uma.ChakuSogo(1)));
  EXPECT_EQ(probe.Cell(book, sheet, cell(Col("JX"))).value, Number(uma.RuikeiHonsyoHeiti()));
  EXPECT_EQ(probe.Cell(book, sheet, cell(Col("JX"))).format, "#,##0");
  EXPECT_EQ(probe.Cell(book, sheet, cell(Col("KB"))).value, std::string(TrimBlanks(uma.KettoBamei(1))));
}

TEST_F(SpecialRaceEndToEnd, TheJumpRegistrationsReadBackInOpenpyxl) {
  const SampleWorld world = BuildSampleWorld(kToday);
  const SampleExtraPlaces places = SampleExtrasOf(world);
  RecordingWindow window;
  RaceLists lists(shared_->settings);
  // The list holds the special registrations of the entry date.
  ASSERT_TRUE(FillListsForDate(lists, ListKind::Special, places.entryDate));
  window.rows = lists.Races();
  // Only the jump race's row is ticked, matched on column 8, so the export writes exactly one
  // workbook.
  for (RaceRow& row : window.rows) row.ticked = row.columns.at(8) == places.jumpKey;
  const ExportResult result = RunExport(*FindExportWriter("special-race"), window, shared_->settings, "2026", 100, nullptr);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.saved.size(), 1u);
  // An empty message list means the export raised no error dialog.
  EXPECT_TRUE(window.messages.empty());
  const fs::path book = result.saved[0];

  const JvTok tok = Registration(places.entryDate, places.jumpKey);
  ASSERT_EQ(tok.TrackRyaku(), "障");
  const int horses = tok.TosuCount();
  ASSERT_EQ(tok.UmaKetto(horses), "0000000000");  // the last slot has no pedigree number
  // Slot 1's master record supplies the jump prize money checked in JX7 and JY7.
  const std::string ketto = tok.UmaKetto(1);
  JvUma uma;
  ASSERT_TRUE(uma.Jv_Open(shared_->folders.uma / "UM" / ketto.substr(0, 4) / ketto / ("UM" + ketto + ".txt")));
  const std::string sheet = "8R";
  // The row of the last registered horse, which the frame must end on.
  const std::string last = std::to_string(RunnerRow(horses));
  Probe probe;
  // Each past-run group's column 3 caption on the caption row.
  for (int k = 1; k <= kPastRuns; ++k) probe.Ask(book, sheet, xlsx::CellName(kCaptionRow, PastRunColumn(k, 3)));
  for (const std::string& c : std::vector<std::string>{"H3", "J2", "JX7", "JY7", "B" + last, "C" + last, "G" + last, "AH" + last, "FP" + last,
                              "KH" + last, "A" + std::to_string(RunnerRow(horses + 1))})
    probe.Ask(book, sheet, c);
  ASSERT_TRUE(probe.Run(shared_->folder));
  for (int k = 1; k <= kPastRuns; ++k)
    EXPECT_EQ(probe.Cell(book, sheet, xlsx::CellName(kCaptionRow, PastRunColumn(k, 3))).value, "芝ダ") << k;
  EXPECT_EQ(probe.Cell(book, sheet, "H3").value, "障");
  EXPECT_EQ(probe.Cell(book, sheet, "J2").value, "");  // no course division
  EXPECT_EQ(probe.Cell(book, sheet, "JX7").value, Number(uma.RuikeiHonsyoSyogai()));
  EXPECT_EQ(probe.Cell(book, sheet, "JY7").value, Number(uma.RuikeiSyutokuSyogai()));
  // The horse without a pedigree number: its slot only, inside the frame's last row.
  EXPECT_EQ(probe.Cell(book, sheet, "B" + last).value, std::to_string(horses));
  EXPECT_EQ(probe.Cell(book, sheet, "C" + last).value, std::string(TrimBlanks(tok.UmaBamei(horses))));
  // Joining the three cells checks that interval, first past run and total are all empty.
  EXPECT_EQ(probe.Cell(book, sheet, "G" + last).value + probe.Cell(book, sheet, "AH" + last).value +
                probe.Cell(book, sheet, "FP" + last).value,
            "");
  // The last horse row carries the frame's edges.
  EXPECT_EQ(probe.Cell(book, sheet, "KH" + last).borders, "hair/thin/hair/thin");
  // The row below the last horse has no borders, so the frame stops at the registration count.
  EXPECT_EQ(probe.Cell(book, sheet, "A" + std::to_string(RunnerRow(horses + 1))).borders, "-/-/-/-");
}

}  // namespace
}  // namespace corvane
