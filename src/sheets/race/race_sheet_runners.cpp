// The runner rows of a race sheet: entry columns, the odds, weights and forecasts before the
// result or the result itself, jockey changes, then the past runs and horse record of each
// runner; afterwards the formats and frames of the area and the results-list row.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "records/jv_sei.h"
#include "records/text_routines.h"
#include "records/v_jokey.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/race/race_sheet_job.h"
#include "sheets/race/race_sheet_past_runs.h"
#include "sheets/race/race_sheet_results.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The odds reader's text for cancelled win odds, and what the sheet shows for them.
constexpr std::string_view kCancelledOdds = " ﾄﾘｹｼ";
// Written to K both for cancelled win odds before the result and for a scratched runner in a final
// result, so both cases read the same on the sheet.
constexpr std::string_view kCancelledCell = "  ﾄﾘｹｼ";
// A final-result weight field of "000": the runner was scratched.
constexpr std::string_view kScratchedWeight = "ﾄﾘｹｼ";
// Compared with the race record's DataKubun: only on a match do runner rows take result columns
// from SE and the results-list row get written.
constexpr std::string_view kFinalResult = "7";

using RunnerText = std::string (*)(const JvSei&);
// A captureless lambda converts to a function pointer, so the column tables can be constexpr and
// written in one loop.
struct RunnerColumn {
  int column;
  RunnerText text;
};

// Columns every runner gets from its SE record.
constexpr RunnerColumn kEntryColumns[] = {
    {Col("A"), [](const JvSei& s) { return s.Wak(); }},
    {Col("B"), [](const JvSei& s) { return s.Uma(); }},
    {Col("C"), [](const JvSei& s) { return s.Bamei(); }},
    {Col("D"), [](const JvSei& s) { return s.Kisi(); }},
    {Col("E"), [](const JvSei& s) { return s.Futan(); }},
    {Col("F"), [](const JvSei& s) { return s.Sex() + s.Age(); }},
    {Col("N"), [](const JvSei& s) { return s.Blinker(); }},
    {Col("O"), [](const JvSei& s) { return s.Minarai(); }},
    {Col("P"), [](const JvSei& s) { return s.Keiro(); }},
    {Col("Q"), [](const JvSei& s) { return std::string(TrimBlanks(s.Chok())); }},
    {Col("R"), [](const JvSei& s) { return Joined("C", s.ChokCode()); }},
    {Col("S"), [](const JvSei& s) { return Joined("K", s.KisiCode()); }},
};

// Columns of a final result from the SE record (L and M still come from the odds file).
constexpr RunnerColumn kFinalColumns[] = {
    {Col("H"), [](const JvSei& s) { return s.Batai(); }},
    {Col("I"), [](const JvSei& s) { return s.Zogen(); }},
    {Col("J"), [](const JvSei& s) { return s.Ninki(); }},
    {Col("K"), [](const JvSei& s) { return s.Odds(); }},
    {Col("T"), [](const JvSei& s) { return s.ChakuKakutei(); }},
    {Col("U"), [](const JvSei& s) { return s.ChakuNyusen(); }},
    {Col("V"), [](const JvSei& s) { return s.Time(); }},
    {Col("W"), [](const JvSei& s) { return s.TimeDiff(); }},
    {Col("X"), [](const JvSei& s) { return s.HaronTimeL3(); }},
    {Col("Y"), [](const JvSei& s) { return s.Kyakusitu(); }},
    {Col("Z"), [](const JvSei& s) { return s.Corner(1); }},
    {Col("AA"), [](const JvSei& s) { return s.Corner(2); }},
    {Col("AB"), [](const JvSei& s) { return s.Corner(3); }},
    {Col("AC"), [](const JvSei& s) { return s.Corner(4); }},
    {Col("AD"), [](const JvSei& s) { return s.Chakusa(); }},
    {Col("AE"), [](const JvSei& s) { return s.Ijo(); }},
    {Col("AF"), [](const JvSei& s) { return s.DataMiningRank(); }},
    {Col("AG"), [](const JvSei& s) { return s.DataMiningTime() + " "; }},
};

// After the entry columns, cell A is coloured by the bracket number PlainNumber reads from Wak,
// for both the fill and the font.
void WriteEntryColumns(Worksheet& sheet, int row, const JvSei& runner) {
  for (const RunnerColumn& column : kEntryColumns) Put(sheet, row, column.column, column.text(runner));
  const int bracket = PlainNumber(runner.Wak());
  const Range cell = sheet.Cells(row, Col("A"));
  cell.Interior().SetColorIndex(BracketColour(bracket));
  cell.Font().SetColorIndex(BracketFontColour(bracket));
}

// A jockey change announced on race day replaces the jockey, the weight and the jockey code.
void ApplyJockeyChange(Worksheet& sheet, int row, const StoreFolders& folders, const JvSei& runner) {
  // The pieces are copied into strings first because RaceKeyPieces only holds views, which would
  // dangle over temporaries.
  const std::string date = runner.xDate(), course = runner.BabaNo(), race = runner.Race();
  const fs::path path = JockeyChangePath(folders, RaceKeyPieces{date, course, race}, runner.UmaNo());
  // An empty path means a piece failed the store's checks; that, or a file that will not open,
  // leaves the SE jockey, weight and code in place.
  if (path.empty()) return;
  vJokey change;
  if (!change.Jv_Open(path)) return;
  Put(sheet, row, Col("D"), change.Kisi());
  Put(sheet, row, Col("E"), change.Futan());
  Put(sheet, row, Col("S"), Joined("K", change.KisiCode()));
}

// Before the final result: weights, odds and forecasts from the race-day files.
void WriteBeforeResult(Worksheet& sheet, int row, int horse, const RaceReaders& readers) {
  // Each race-day reader is used only when loaded, so a missing weight, odds or forecast file
  // leaves its columns untouched.
  if (readers.tkg.Loaded()) {
    Put(sheet, row, Col("H"), readers.tkg.Batai(horse));
    Put(sheet, row, Col("I"), readers.tkg.Zogen(horse));
  }
  if (readers.wak.Loaded()) {
    const std::string win = readers.wak.Tan(horse);
    // For cancelled odds J, L and M stay unwritten; K gets the padded marker and AC shows "取消".
    if (win == kCancelledOdds) {
      Put(sheet, row, Col("K"), kCancelledCell);
      Put(sheet, row, Col("AC"), "取消");
    } else {
      Put(sheet, row, Col("J"), readers.wak.TanNinki(horse));
      Put(sheet, row, Col("K"), win);
      Put(sheet, row, Col("L"), readers.wak.FukL(horse));
      Put(sheet, row, Col("M"), readers.wak.FukH(horse));
    }
  }
  if (readers.dmt.Loaded()) {
    Put(sheet, row, Col("AF"), TrimBlanks(readers.dmt.DataMiningRank(horse)));
    Put(sheet, row, Col("AG"), readers.dmt.DataMiningTime(horse) + " ");
  }
}

// Every result column comes from SE; only the place odds L and M come from the odds reader, and
// only when it is loaded.
void WriteFinalResult(Worksheet& sheet, int row, int horse, const JvSei& runner,
                      const RaceReaders& readers) {
  for (const RunnerColumn& column : kFinalColumns) Put(sheet, row, column.column, column.text(runner));
  if (readers.wak.Loaded()) {
    Put(sheet, row, Col("L"), readers.wak.FukL(horse));
    Put(sheet, row, Col("M"), readers.wak.FukH(horse));
  }
}

}  // namespace

// Zero-pads to at least two digits: 7 becomes "07", 12 stays "12"; the runner path builder refuses
// a horse piece not two characters long.
std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// A blank, the horse number via TwoDigitText, the name and the field size via TwoDigits, separated
// by blanks, for status panel 1.
std::string RunnerStatus(const JvSei& runner, int runners) {
  std::string text(" ");
  text.append(TwoDigitText(runner.Uma())).append(" ").append(runner.Bamei()).append(" ").append(TwoDigits(runners));
  return text;
}

// Needs job.race set to loaded readers. Horses 1 to runners are written one row each, then the
// area is laid out and printed, then the results row for a final result.
void WriteRunnerRows(RaceSheetJob& job, int race, const std::string& date) {
  Workbook& book = *ExcelApp->ActiveWorkbook();
  Worksheet& sheet = SetSheet(book, 0, race);
  RaceReaders& readers = *job.race;
  const int runners = job.runners;
  if (readers.dmt.Loaded()) readers.dmt.Time_Ninki(runners);

  const bool final = readers.den.DataKubun() == kFinalResult;
  const bool jump = job.Shape().jump;
  const std::string course = readers.den.BabaNo(), number = readers.den.Race();
  const std::string raceDate = readers.den.xDate();
  const RaceKeyPieces key{date, course, number};
  // Index is the horse number, so the size is runners + 1; max keeps a negative runner count from
  // wrapping to a huge size.
  KeptResults kept(static_cast<std::size_t>(std::max(runners, 0)) + 1);

  for (int horse = 1; horse <= runners; ++horse) {
    job.window.LetEventsThrough();
    const fs::path path = RunnerFilePath(job.folders, key, TwoDigits(horse));
    JvSei runner;
    // A horse whose file is missing or fails the path checks gets no row content, but still
    // advances the progress below.
    if (!path.empty() && runner.Jv_Open(path)) {
      const int row = RunnerRow(horse);
      job.window.SetStatusText(1, RunnerStatus(runner, runners));
      WriteEntryColumns(sheet, row, runner);
      if (runner.DataFile() == 0) ApplyJockeyChange(sheet, row, job.folders, runner);
      if (!final) {
        WriteBeforeResult(sheet, row, horse, readers);
      } else if (runner.Batai() == kScratchedWeight) {
        Put(sheet, row, Col("K"), kCancelledCell);
      } else {
        WriteFinalResult(sheet, row, horse, runner, readers);
        // Only runners with a written final result are kept for the results-list row.
        kept[static_cast<std::size_t>(horse)] = runner;
      }
      const std::string kettoNo = runner.KettoNo(), jvDate = runner.JvDate();
      WritePastRuns(sheet, job.pastRuns, row, kettoNo, RaceDates{raceDate, jvDate}, job.options);
      WriteHorseRecord(sheet, job.folders, row, kettoNo, jump);
    }
    // Progress advances once per horse number, matching a maximum counted from the field size.
    job.window.SetProgressValue(++job.progress);
  }

  LayOutRunnerArea(sheet, runners);
  PrintRaceSheet(sheet, runners, true);
  // The results list is a separate worksheet of the same workbook; its row is written only for a
  // final result.
  if (final) WriteResultsRow(SetSheet(book, 0, kResultsSheet), readers.den, kept, runners);
}

}  // namespace corvane
