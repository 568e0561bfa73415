/*
 * Runs the command-line verbs against a store fixture through ParseCommandLine and RunVerb, the
 * same route the program's arguments take. The fixture writes RA records on three days, a TK day
 * and an odds day, then a settings file whose folder keys point into the store. Verb appends
 * --settings with that file to every call. Tests check the exit code together with stdout and
 * stderr: 0 for success, 1 for a refusal or nothing found, and 2 for bad arguments or an unknown
 * verb.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "shell/command_line.h"
#include "shell/export_commands.h"
#include "shell/list_verb_options.h"
#include "store_fixture.h"

namespace corvane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Store;

struct VerbRun {
  int code;
  std::string out, err;
};

// A store with meeting, special and real-time days, and a settings file naming its folders.
class ListVerbsTest : public ::testing::Test {
 protected:
  ListVerbsTest() {
    store_.Ra({"20240525", "05", "01"});
    store_.Ra({"20240526", "09", "12", "", " ", "005", "1200", "23", "1630", "14"});
    store_.Ra({"20240526", "05", "11", "ダービー", "A", "999", "2400", "11", "1540", "18"});
    store_.Ra({"20240602", "05", "11"});
    store_.Tk({"20240609", "05", "11", "安田記念", "A", "999", "1600", "11", "", "021"});
    // Odds for course 05 race 11 make 20240526 the only day listed for the ODDS kind.
    store_.Odds("20240526", "05", "11", {"0930", "1035"});
    ini_ = store_.root / "test.ini";
    IniFile ini;
    // Writes each of the five folder fields from the store's settings under the Dir Directory
    // section.
    for (int i = 0; i < 5; ++i)
      ini.Set("Dir Directory", kFolderKeys[i], FolderField(store_.settings, i));
    ini.Save(ini_);
  }

  // argv points into the strings of all, which is not resized after the pointers are taken and
  // outlives the ParseCommandLine call.
  VerbRun Verb(std::vector<std::string> args) {
    std::vector<std::string> all = {"corvane"};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--settings", ini_.string()});
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    std::ostringstream out, err;
    const int code = RunVerb(ParseCommandLine(static_cast<int>(argv.size()), argv.data()), out, err);
    return {code, out.str(), err.str()};
  }

  Store store_;
  std::filesystem::path ini_;
};

TEST_F(ListVerbsTest, DatesPrintsTheDateListNewestFirst) {
  // Without --month every month is listed; a one-digit month and a kind in either case are
  // accepted.
  EXPECT_EQ(Verb({"dates", "--year", "2024"}).out, "20240602\n20240526\n20240525\n");
  EXPECT_EQ(Verb({"dates", "--year", "2024", "--month", "05"}).out, "20240526\n20240525\n");
  EXPECT_EQ(Verb({"dates", "--year", "2024", "--month", "6", "--kind", "tk"}).out, "20240609\n");
  EXPECT_EQ(Verb({"dates", "--year", "2024", "--kind", "ODDS"}).out, "20240526\n");
  // A year without data is no error: code 0 and empty output.
  const VerbRun none = Verb({"dates", "--year", "2023"});
  EXPECT_EQ(none.code, 0);
  EXPECT_EQ(none.out, "");
}

TEST_F(ListVerbsTest, HelpListsEveryVerbOnStdoutAndAnUnknownVerbOnStderr) {
  for (const char* asked : {"--help", "-h"}) {
    const VerbRun help = Verb({asked});
    EXPECT_EQ(help.code, 0) << asked;
    EXPECT_EQ(help.err, "") << asked;
    for (const char* verb : {"corvane inspect FILE", "corvane dates --year Y", "corvane races --date D",
                             "corvane export WRITER --date D", "corvane download N",
                             "corvane sample ARCHIVE", "--series ODDSDIR", "corvane --version",
                             "--settings FILE"})
      EXPECT_THAT(help.out, HasSubstr(verb)) << asked;
  }
  const VerbRun wrong = Verb({"expor"});
  EXPECT_EQ(wrong.code, 2);
  EXPECT_EQ(wrong.out, "");
  // The unknown verb is quoted, and the usage follows it on stderr.
  EXPECT_THAT(wrong.err, HasSubstr("corvane: unknown command 'expor'"));
  EXPECT_THAT(wrong.err, HasSubstr("corvane export WRITER --date D"));
}

TEST_F(ListVerbsTest, ASettingsFileThatDoesNotExistIsRefusedNotMade) {
  // With the file removed, the verb refuses it instead of creating one.
  std::filesystem::remove(ini_);
  const VerbRun r = Verb({"dates", "--year", "2024"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_THAT(r.err, HasSubstr("does not exist"));
  EXPECT_FALSE(std::filesystem::exists(ini_));
}

TEST_F(ListVerbsTest, AnExportThatWritesNothingSaysSoAndFails) {
  // No race chosen: no workbook, and the script is told.
  const VerbRun r = Verb({"export", "race", "--date", "20240526", "--races", ""});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_THAT(r.err, HasSubstr("nothing was exported")) << r.err;
}

TEST_F(ListVerbsTest, RacesPrintsTenTabSeparatedColumnsPerRow) {
  const VerbRun r = Verb({"races", "--date", "20240526"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Rows come in course and race order, ten tab-separated columns each, with the twelve-digit race
  // key in the ninth.
  EXPECT_EQ(r.out,
            "東京\t11\tG1\tダービー\t18\t芝2400\t15:40\t20240526\t202405260511\t2024/05/26\n"
            "阪神\t12\t１勝\t500万\t14\tダ1200\t16:30\t20240526\t202405260912\t2024/05/26\n");
  // The odds list's start time is the race's, from its RA record.
  EXPECT_EQ(Verb({"races", "--date", "20240526", "--kind", "ODDS"}).out,
            "東京\t11\t\t 3回 8日\t16\t\t15:40\t20240526\t202405260511\t2024/05/26\n");
  const VerbRun missing = Verb({"races", "--date", "20240527"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_THAT(missing.err, HasSubstr("20240527"));
}

TEST_F(ListVerbsTest, BadArgumentsAreRefusedBeforeAnyPathIsBuilt) {
  // Each case must fail with code 2 and no stdout. The cases are a missing or malformed year,
  // month, date or kind, an unknown or repeated option, a missing or unknown writer, a writer not
  // enabled for the kind, and a race key not on the day.
  const std::vector<std::vector<std::string>> cases = {
      {"dates"},
      {"dates", "--year", "20x4"},
      {"dates", "--year", "../2024"},
      {"dates", "--year", "2024", "--month", "13"},
      {"dates", "--year", "2024", "--kind", "SE"},
      {"dates", "--year", "2024", "--day", "1"},
      {"dates", "--year", "2024", "--year", "2023"},
      {"races", "--date", "2024052"},
      {"races", "--date", "2024/05/26"},
      {"races", "--date"},
      {"export", "--date", "20240526"},
      {"export", "nothing", "--date", "20240526"},
      {"export", "race", "--date", "20240526", "--kind", "ODDS"},  // not enabled for the kind
      {"export", "race", "--date", "20240526", "--races", "202405260511,202405260101"},
  };
  for (const auto& args : cases) {
    const VerbRun r = Verb(args);
    EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "") << ::testing::PrintToString(args);
    EXPECT_FALSE(r.err.empty());
  }
}

TEST_F(ListVerbsTest, ExportRunsTheWriterOrSaysItIsNotAvailable) {
  const ExportWriterEntry* votes = FindExportWriter("votes");
  ASSERT_NE(votes, nullptr);
  const VerbRun unlisted = Verb({"export", "votes", "--date", "20240527"});
  EXPECT_EQ(unlisted.code, 1);
  EXPECT_THAT(unlisted.err, HasSubstr("20240527"));
  // The not-available message is checked only when this build has no votes writer.
  if (!votes->writer) {
    const VerbRun r = Verb({"export", "votes", "--date", "20240526", "--races", "202405260511"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("「票数」の出力はこの版ではまだ使えません"));
  }
}

TEST(TickChosenRaces, TicksListedKeysOnlyAndRefusesUnknownOnes) {
  auto rows = [] {
    std::vector<RaceRow> r;
    for (const char* key : {"202405260501", "202405260502", "202405260511"}) {
      RaceRow row{std::vector<std::string>(10), true};
      row.columns[8] = key;
      r.push_back(row);
    }
    return r;
  };
  std::vector<RaceRow> a = rows();
  // Listed keys are ticked and every other row unticked, and empty pieces between commas are
  // dropped; when every key is known the result is nullopt.
  EXPECT_EQ(TickChosenRaces(a, SplitRaceKeys("202405260511,,202405260501")), std::nullopt);
  EXPECT_TRUE(a[0].ticked);
  EXPECT_FALSE(a[1].ticked);
  EXPECT_TRUE(a[2].ticked);
  std::vector<RaceRow> b = rows();
  // The first unknown key is returned and no row changes.
  EXPECT_EQ(TickChosenRaces(b, SplitRaceKeys("202405260502,202405269999")), "202405269999");
  EXPECT_TRUE(b[0].ticked && b[1].ticked && b[2].ticked);
  EXPECT_THAT(SplitRaceKeys(",a,,b,"), ElementsAre("a", "b"));
}

}  // namespace
}  // namespace corvane
