#include "sheets/horses/horse_history_sheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "records/jv_den.h"
#include "records/jv_sei.h"
#include "records/jv_tok.h"
#include "records/text_routines.h"
#include "records/v_jokey.h"
#include "sheets/horses/horse_history_sheet_job.h"
#include "sheets/horses/horse_history_sheet_layout.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/shared/meeting_workbooks.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Both horse-history exports write date + course + "UM.xlsx", a runner's progress per horse.
MeetingExport HorseBookExport(std::function<void(const RaceRow&)> write) {
  MeetingExport meeting;
  meeting.workbookSuffix = "UM.xlsx";
  meeting.progressOfRow = [](int horses) { return horses; };
  meeting.writeRow = std::move(write);
  return meeting;
}

constexpr std::string_view kFormatStatus = "シートフォーマット中。。。";

std::string Digits(int n, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, n);
  return text;
}

// Race n's sheet of the meeting workbook, found by its name wherever the user moved it.
Worksheet& RaceSheet(int race) { return SetSheet(*ExcelApp->ActiveWorkbook(), 0, race); }

// A runner's line: name, bracket, number, sex, age, weight carried, jockey, trainer,
// affiliation, coat and blinkers; a jockey change announced before the result replaces the
// weight and the jockey.
void WriteRunnerLine(HorseHistoryJob& job, Worksheet& sheet, int line, const JvSei& runner) {
  Put(sheet, line, Col("A"), runner.Bamei());
  Put(sheet, line, Col("B"), Joined(runner.Wak(), "枠"));
  Put(sheet, line, Col("C"), Joined(runner.Uma(), "番"));
  Put(sheet, line, Col("D"), runner.Sex());
  Put(sheet, line, Col("E"), runner.Age());
  Put(sheet, line, Col("F"), runner.Futan());
  Put(sheet, line, Col("G"), runner.Minarai() + runner.Kisi());
  Put(sheet, line, Col("I"), TrimBlanks(runner.Chok()));
  Put(sheet, line, Col("K"), runner.Tozai());
  Put(sheet, line, Col("L"), runner.Keiro());
  Put(sheet, line, Col("M"), runner.Blinker());
  if (runner.DataFile() != 0) return;
  const std::string date = runner.xDate(), course = runner.BabaNo(), race = runner.Race();
  const fs::path path = JockeyChangePath(job.folders, RaceKeyPieces{date, course, race}, runner.UmaNo());
  vJokey change;
  if (path.empty() || !change.Jv_Open(path)) return;
  Put(sheet, line, Col("F"), change.Futan());
  Put(sheet, line, Col("G"), change.Minarai() + change.Kisi());
}

// The sheet of race number `race` from the RA record `den`: a block per runner with a file.
void WriteRunnerBlocks(HorseHistoryJob& job, const JvDen& den, int race, const std::string& date) {
  job.window.SetStatusText(1, std::string(kFormatStatus));
  Worksheet& sheet = RaceSheet(race);
  const int runners = PlainNumber(den.Tosu());
  LayOutHistorySheet(sheet);
  WriteHistoryHead(sheet, den, true, den.Tosu());

  const std::string course = den.BabaNo(), number = den.Race(), raceDate = den.xDate(), raceJvDate = den.JvDate();
  const RaceKeyPieces key{date, course, number};
  int r = kFirstHistoryHeaderRow;
  std::vector<RowBlock> blocks;  // one per horse, kept whole on paper
  for (int horse = 1; horse <= runners; ++horse) {
    job.events.Tick();
    const fs::path path = RunnerFilePath(job.folders, key, Digits(horse, 2));
    JvSei runner;
    // A runner without a file gets no block: the next one takes its place.
    if (path.empty() || !runner.Jv_Open(path)) continue;
    job.window.SetStatusText(1, HorseStatus(TwoDigitText(runner.Uma()), runner.Bamei(), Digits(runners, 2)));
    WriteRunnerLine(job, sheet, r - 1, runner);
    const int runs = WriteHorseBlock(job, sheet, r, runner.KettoNo(), raceDate, raceJvDate, nullptr);
    blocks.push_back(HorseBlockRows(r, runs));
    r = NextHistoryHeaderRow(r, runs);
    job.window.SetProgressValue(++job.progress);
  }
  FinishHistoryPrinting(sheet, blocks);
}

void WriteHorseRace(HorseHistoryJob& job, const RaceRow& row) {
  const fs::path path = RaceFilePath(job.folders, "RA", SplitRaceKey(Column(row, kKeyColumn)));
  JvDen den;
  if (path.empty() || !den.Jv_Open(path)) return;
  // Only races 1 to 12 have a sheet: another number would address none, or the results list.
  const int race = PlainNumber(den.Race());
  if (HasRaceSheet(race)) WriteRunnerBlocks(job, den, race, Column(row, kDateColumn));
}

// A special race's registered horses: slot n's line and block.
void WriteSpecialBlocks(HorseHistoryJob& job, const JvTok& tok, int race) {
  job.window.SetStatusText(1, std::string(kFormatStatus));
  Worksheet& sheet = RaceSheet(race);
  // The record holds 300 slots; a count beyond them, or no number at all, reads no further.
  const int horses = std::min(PlainNumber(tok.Tosu()), static_cast<int>(JvTok::kHorses));
  LayOutHistorySheet(sheet);
  WriteHistoryHead(sheet, tok, false, std::to_string(horses));

  const std::string raceDate = tok.xDate(), raceJvDate = tok.JvDate();
  int r = kFirstHistoryHeaderRow;
  std::vector<RowBlock> blocks;  // one per horse, kept whole on paper
  for (int n = 1; n <= horses; ++n) {
    job.events.Tick();
    const int line = r - 1;
    const std::string name(TrimBlanks(tok.UmaBamei(n)));
    Put(sheet, line, Col("A"), name);
    Put(sheet, line, Col("C"), Joined(tok.UmaNo(n), "番"));
    Put(sheet, line, Col("D"), tok.UmaSex(n));
    Put(sheet, line, Col("F"), tok.UmaFutan(n));
    Put(sheet, line, Col("I"), TrimBlanks(tok.UmaChok(n)));
    Put(sheet, line, Col("K"), tok.UmaTozai(n));
    const std::string status = HorseStatus(Digits(PlainNumber(tok.UmaNo(n)), 2), name, Digits(horses, 3));
    job.window.SetStatusText(1, status);
    const int runs = WriteHorseBlock(job, sheet, r, tok.UmaKetto(n), raceDate, raceJvDate, &status);
    blocks.push_back(HorseBlockRows(r, runs));
    r = NextHistoryHeaderRow(r, runs);
    job.window.SetProgressValue(++job.progress);
  }
  FinishHistoryPrinting(sheet, blocks);
}

void WriteSpecialRace(HorseHistoryJob& job, const RaceRow& row) {
  const fs::path path = RaceFilePath(job.folders, "TK", SplitRaceKey(Column(row, kKeyColumn)));
  JvTok tok;
  if (path.empty() || !tok.Jv_Open(path)) return;
  const int race = PlainNumber(tok.Race());
  if (HasRaceSheet(race)) WriteSpecialBlocks(job, tok, race);
}

}  // namespace

ExportResult WriteHorseHistorySheets(const ExportRequest& request) {
  HorseHistoryJob job(request.window, request.settings);
  return WriteMeetingWorkbooks(request, HorseBookExport([&job](const RaceRow& row) { WriteHorseRace(job, row); }));
}

ExportResult WriteSpecialHorseSheets(const ExportRequest& request) {
  HorseHistoryJob job(request.window, request.settings);
  return WriteMeetingWorkbooks(request, HorseBookExport([&job](const RaceRow& row) { WriteSpecialRace(job, row); }));
}

}  // namespace corvane
