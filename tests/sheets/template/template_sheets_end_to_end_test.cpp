// The four template writers end to end: the sample archive of a racing week (with the
// companion program's schedule files), the download that fills the store with its races,
// payouts and staff masters, then `corvane export payout|jockeys|trainers|schedule` run as a
// program from a scratch program folder that holds a copy of the template, and the template
// read back by openpyxl.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <tuple>
#include <sstream>

#include "records/jv_pay.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "shell/settings_file.h"
#include "tests/sheets/support/sample_downloads.h"
#include "tests/sheets/support/template_store.h"
#include "tests/xlsx/workbook_test_support.h"
#include "tools/sample_archive.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The date handed to the sample download as its today; the export date below is the same string,
// so the exports read the week that was downloaded.
constexpr const char* kToday = "20261212";

// Facts of the template as openpyxl reads them, one `name<TAB>value` a line.
constexpr const char* kFacts = R"PY(
import sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], keep_vba=True)
def kind(v):
    return {datetime.datetime: "date", int: "number", float: "number", str: "text"}.get(type(v), "none")
def fact(name, value): print(name + "\t" + str(value))
# Width in characters of a column (the file keeps runs of columns; its widths carry the cell padding).
def width(sheet, letter):
    index = openpyxl.utils.column_index_from_string(letter)
    for d in sheet.column_dimensions.values():
        if d.min is not None and d.min <= index <= d.max and d.customWidth:
            return str(round(d.width - 0.625, 3))
    return "default"
fact("sheets", ",".join(wb.sheetnames))
p = wb["払戻"]
fact("payout.rows", p.max_row)
fact("payout.A2", kind(p["A2"].value) + " " + p["A2"].number_format)
fact("payout.B2", p["B2"].value)
fact("payout.K2", kind(p["K2"].value) + " " + str(p["K2"].value) + " " + p["K2"].number_format)
fact("payout.FO2", kind(p["FO2"].value))
fact("payout.widths", " ".join(width(p, c) for c in ("A", "K", "DQ", "DR", "FJ", "GF", "HE")))
fact("payout.headers", " ".join(str(p.cell(1, c).value) for c in (1, 11, 148, 166, 188, 189, 213)))
fact("payout.K1", p["K1"].alignment.horizontal)
fact("payout.ER", " ".join(str(p.cell(r, 148).value) for r in range(2, p.max_row + 1) if p.cell(r, 148).value is not None))
for name in ("騎手", "調教師"):
    s = wb[name]
    fact(name + ".rows", s.max_row)
    fact(name + ".E3", s["E3"].value)
    fact(name + ".A3", kind(s["A3"].value) + " " + str(s["A3"].value))
    fact(name + ".F3", kind(s["F3"].value) + " " + s["F3"].number_format)
    fact(name + ".M1", s["M1"].value + " " + ",".join(str(r) for r in s.merged_cells.ranges if r.min_row == 1 and r.min_col == 13))
    fact(name + ".merges", len(s.merged_cells.ranges))
    fact(name + ".P3", kind(s["P3"].value))
    fact(name + ".IO", s["IO3"].font.sz)
    fact(name + ".widths", " ".join(width(s, c) for c in ("B", "M", "IJ", "IO")))
    fact(name + ".G3", s["G3"].value)
y = wb["ｽｹｼﾞｭｰﾙ"]
fact("schedule.rows", y.max_row)
fact("schedule.A2", kind(y["A2"].value) + " " + y["A2"].number_format)
fact("schedule.plain", sum(1 for r in range(2, y.max_row + 1) if y.cell(r, 6).value == "平場" and y.cell(r, 9).value is None))
fact("schedule.graded", sum(1 for r in range(2, y.max_row + 1) if y.cell(r, 9).value))
fact("schedule.widths", " ".join(width(y, c) for c in ("A", "F", "M")))
)PY";

// Splits the script's output into lines and each line at its first tab, so a value may still hold
// tabs. Lines without a tab are dropped, and a repeated name keeps its last value.
std::map<std::string, std::string> ParseFacts(const std::string& output) {
  std::map<std::string, std::string> facts;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) facts[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return facts;
}

// status stays -1 when the pipe cannot be opened or the program does not exit normally. out holds
// standard output only.
struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs the program with arguments (no shell words of ours in them but quoted paths).
ProgramRun RunProgram(const std::string& command) {
  ProgramRun run;
  // Standard error is discarded so that out can be compared whole with the printed workbook path.
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  // pclose gives a wait status, not the exit code itself.
  const int status = pclose(pipe);
#ifdef _WIN32
  run.status = status;
#else
  // A program ended by a signal counts as -1, which no check here accepts as success.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return run;
}

// Counts every entry of the folder, subfolders included. A folder that is missing or cannot be
// read counts 0, and an error partway stops the count where it stands.
std::size_t FilesIn(const fs::path& folder) {
  std::error_code error;
  std::size_t count = 0;
  // The error_code overloads keep a failing iteration from throwing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++count;
  return count;
}

TEST(TemplateSheetsEndToEnd, TheFourWritersThroughTheCommandLineReadBackInOpenpyxl) {
  if (!testing::OpenpyxlAvailable()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl is not installed";
  // CORVANE_BINARY_DIR comes from the build, so the test runs the program that was just built.
  const fs::path built = fs::path(CORVANE_BINARY_DIR) / "bin" / "corvane";
  ASSERT_TRUE(fs::exists(built)) << built;

  testing::TemplateStore store;
  // The sample download fills the store with races, payouts and staff masters, and the test stops
  // at once if it fails.
  ASSERT_TRUE(testing::DownloadSample(store, SampleOptions{{}, kToday, store.folders.uma}, {3}));
  // The program folder: the program, its template, its settings file.
  const fs::path program = store.folder.path() / "program";
  fs::create_directories(program);
  fs::copy_file(built, program / "corvane");
  // Adds the owner's permissions so that the copy can be run from the scratch folder.
  fs::permissions(program / "corvane", fs::perms::owner_all, fs::perm_options::add);
  fs::copy_file(store.TemplatePath(), program / "Corvane.xlsm");
  const fs::path ini = program / "Corvane2.ini";
  // The settings file goes next to the program and names the store's folders.
  ASSERT_TRUE(testing::WriteFolderSettings(ini, store.settings));

  const std::string saturday = "20261212";
  // All four writers write into the same template copy, so each one runs on the workbook the
  // earlier ones left behind.
  for (const char* writer : {"payout", "jockeys", "trainers", "schedule"}) {
    const ProgramRun run = RunProgram("'" + xlsx::PathText(program / "corvane") + "' --settings '" + xlsx::PathText(ini) +
                               "' export " + writer + " --date " + saturday);
    EXPECT_EQ(run.status, 0) << writer;
    // On success the program prints the path of the workbook it wrote, followed by one newline.
    EXPECT_EQ(run.out, xlsx::PathText(program / "Corvane.xlsm") + "\n") << writer;
  }

  // What the store holds, to compare with.
  RaceLists lists(store.settings);
  // The store's meeting list for the date is read back on its own, as the expected side of the
  // payout sheet.
  ASSERT_TRUE(FillListsForDate(lists, ListKind::Meeting, saturday));
  const std::vector<RaceRow> rows = lists.Races();
  ASSERT_FALSE(rows.empty());
  JvPay first;
  // Opens the payout file named by column 8 of the first race row; its win payout is checked
  // against K2 below.
  ASSERT_TRUE(first.Jv_Open(store.folders.den / "2026" / saturday / ("HR" + rows[0].columns[8] + ".txt")));
  std::string returned;
  // Builds the expected ER column. For each race whose file opens, it takes the lowest horse from
  // 1 to 18 whose refund mark is "1". Races with no refund add nothing, just as the script skips
  // empty cells. For example, refunds on horse 3 in one race and horse 7 in another give "3 7".
  for (std::size_t i = 0; i < rows.size(); ++i) {
    JvPay pay;
    if (!pay.Jv_Open(store.folders.den / "2026" / saturday / ("HR" + rows[i].columns[8] + ".txt"))) continue;
    // The first returned horse of each race stands in ER.
    for (int h = 1; h <= 18; ++h)
      if (pay.HenkanUma(h) == "1") {
        returned += (returned.empty() ? "" : " ") + std::to_string(h);
        break;
      }
  }
  // The staff sheets hold one row for each master entry, below two head rows (checked as count +
  // 2).
  const std::size_t jockeys = FilesIn(store.folders.uma / "KS"), trainers = FilesIn(store.folders.uma / "CH");
  ASSERT_GT(jockeys, 0u);
  ASSERT_GT(trainers, 0u);

  const auto read = testing::RunPython(store.folder, kFacts, xlsx::PathText(program / "Corvane.xlsm"));
  ASSERT_EQ(read.status, 0) << read.output;
  const auto facts = ParseFacts(read.output);
  // A missing fact fails with its name but yields an empty string, so the remaining checks still
  // run.
  auto fact = [&](const std::string& name) {
    const auto it = facts.find(name);
    EXPECT_NE(it, facts.end()) << name;
    return it == facts.end() ? std::string() : it->second;
  };
  EXPECT_EQ(fact("sheets"), "払戻,騎手,調教師,ｽｹｼﾞｭｰﾙ");

  // One head row plus one row for each race of the day.
  EXPECT_EQ(fact("payout.rows"), std::to_string(rows.size() + 1));
  EXPECT_EQ(fact("payout.A2"), "date mm-dd-yy");  // the typed date's built-in short date
  EXPECT_EQ(fact("payout.B2"), rows[0].columns[0]);
  // stoi drops the payout text's leading zeros, so "00000150" is expected as 150.
  EXPECT_EQ(fact("payout.K2"), "number " + std::to_string(std::stoi(first.TanPay(1))) + " #,##0");
  EXPECT_EQ(fact("payout.FO2"), "number");
  // The script removes 0.625 of cell padding from each stored width before printing it.
  EXPECT_EQ(fact("payout.widths"), "12.0 6.0 10.0 5.0 10.0 8.0 4.0");
  // These are the heads of columns 1, 11, 148, 166, 188, 189 and 213, in the order the script
  // lists them.
  EXPECT_EQ(fact("payout.headers"), "開催日 単勝 返還 開催日 障害1600m F1 F25");
  EXPECT_EQ(fact("payout.K1"), "center");
  EXPECT_EQ(fact("payout.ER"), returned);

  // Each tuple holds the sheet name, its expected entry count and the first letter expected in E3.
  for (const auto& [name, count, mark] : {std::tuple{std::string("騎手"), jockeys, std::string("K")},
                                          std::tuple{std::string("調教師"), trainers, std::string("C")}}) {
    EXPECT_EQ(fact(name + ".rows"), std::to_string(count + 2)) << name;
    EXPECT_EQ(fact(name + ".E3").substr(0, 1), mark) << name;
    EXPECT_EQ(fact(name + ".A3"), "number 1") << name;
    EXPECT_EQ(fact(name + ".F3"), "date yyyy/mm/dd") << name;
    EXPECT_EQ(fact(name + ".M1"), "平地本年 M1:P1") << name;
    EXPECT_EQ(fact(name + ".merges"), "58") << name;
    EXPECT_EQ(fact(name + ".P3"), "number") << name;
    EXPECT_EQ(fact(name + ".IO"), "10.0") << name;
    EXPECT_EQ(fact(name + ".widths"), "13.0 5.0 5.0 15.0") << name;
  }
  // The script prints an empty cell as "None".
  EXPECT_EQ(fact("調教師.G3"), "None");

  // The schedule has one row per file under YS/2026, below a single head row.
  const std::size_t days = FilesIn(store.folders.uma / "YS" / "2026");
  ASSERT_GT(days, 0u);
  EXPECT_EQ(fact("schedule.rows"), std::to_string(days + 1));
  EXPECT_EQ(fact("schedule.A2"), "date yyyy/mm/dd");
  // Days without a graded race (their names padded with full-width blanks) show "平場".
  EXPECT_NE(fact("schedule.plain"), "0");
  // Plain and graded days are counted apart by the script, so their sum matching the days shows
  // that every row falls into exactly one of the two kinds.
  EXPECT_EQ(std::stoul(fact("schedule.plain")) + std::stoul(fact("schedule.graded")), days);
  EXPECT_EQ(fact("schedule.widths"), "12.0 12.0 12.0");
}

}  // namespace
}  // namespace corvane
