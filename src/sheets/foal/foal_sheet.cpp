// The foal sheet's entry, its heading and caption row, and its runner rows.
#include "sheets/foal/foal_sheet.h"

#include <filesystem>
#include <string>

#include "records/jv_sei.h"
#include "records/jv_uma.h"
#include "records/text_routines.h"
#include "records/v_jokey.h"
#include "sheets/foal/foal_sheet_layout.h"
#include "sheets/foal/foal_sheet_lines.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/race/race_sheet_job.h"
#include "sheets/race/race_sheet_past_runs.h"
#include "sheets/shared/meeting_workbooks.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

using RaceText = std::string (*)(const JvDen&);
// One heading cell: where it goes, and a plain function that derives its text from the race's RA
// record.
struct HeadCell {
  int row;
  int column;
  RaceText text;
};
// Each entry is written once per race, in array order. The three row-3 entries (E, F and K) fill
// caption cells that the fixed captions below leave alone.
constexpr HeadCell kHeadCells[] = {
    {1, Col("A"), [](const JvDen& d) { return Joined(d.Race(), "R"); }},
    {2, Col("A"), [](const JvDen& d) { return d.Baba(); }},
    {1, Col("C"), [](const JvDen& d) { return d.Sara() + " " + d.Class() + " " + d.Juryo(); }},
    {2, Col("C"), [](const JvDen& d) { return d.Hondai(); }},
    {1, Col("E"), [](const JvDen& d) { return d.Track() + " " + d.Kyori(); }},
    {1, Col("F"), [](const JvDen& d) { return d.HassoTime(); }},
    {1, Col("G"), [](const JvDen& d) {
       // Only the last two characters of the year are kept, so a four-character year such as
       // "2024" becomes "24". A year shorter than two characters is kept whole rather than
       // underflowing the offset.
       const std::string year = d.Year();
       return year.substr(year.size() < 2 ? 0 : year.size() - 2) + "年 " + d.Month() + "月 " + d.Day() + "日 " +
              d.Kaiji() + "回 " + d.Nichi() + "日";
     }},
    {3, Col("E"), StableCaption},
    {3, Col("F"), RecordsCaption},
    {3, Col("K"), PrizeCaption},
};

// Reads exactly four entries, so every caption span it is given must hold at least four. All three
// caption arrays in the layout hold four, matching the four-line runner cells below them.
std::string Caption(std::span<const std::string_view> lines) {
  return Lines({lines[0], lines[1], lines[2], lines[3]});
}

// Writes rows 1 to 3. LayOutFoalSheet clears every cell, so it has to come before any Put.
// FrameFoalCaptions comes last so that it colours and frames the finished caption row.
void WriteFoalHeader(RaceSheetJob& job, int race) {
  Worksheet& sheet = SetSheet(*ExcelApp->ActiveWorkbook(), 0, race);
  const RaceReaders& readers = *job.race;
  job.window.SetStatusText(1, std::string(kFoalSheetStatus));
  LayOutFoalSheet(sheet, job.runners);

  // Reads only the RA reader already held in the job, so the heading needs no file access.
  for (const HeadCell& cell : kHeadCells) Put(sheet, cell.row, cell.column, cell.text(readers.den));
  Put(sheet, kFoalCaptionRow, Col("A"), "枠番");
  Put(sheet, kFoalCaptionRow, Col("B"), "馬番");
  Put(sheet, kFoalCaptionRow, Col("C"), Caption(FoalPedigreeCaption()));
  Put(sheet, kFoalCaptionRow, Col("D"), Caption(FoalOddsCaption()));
  const std::string pastRun = Caption(FoalPastRunCaption());
  // Past-run columns G to J get the generic caption. K is left out because its row-3 cell holds
  // the prize money.
  for (int column = Col("G"); column <= Col("J"); ++column) Put(sheet, kFoalCaptionRow, column, pastRun);
  // Without a loaded course record, I3 and J3 keep the past-run caption.
  if (readers.rec.Loaded()) {
    job.window.SetStatusText(1, "レコード読込中。。。");
    const CourseRecordFit fit = FitOfCourseRecord(readers.den, readers.rec);
    // These overwrite I3 and J3 written just above, so they must run after the loop. When both
    // fits hold, both cells show the same record.
    if (fit.specialRace) Put(sheet, kFoalCaptionRow, Col("I"), CourseRecordLines(readers.rec));
    if (fit.course) Put(sheet, kFoalCaptionRow, Col("J"), CourseRecordLines(readers.rec));
  }
  FrameFoalCaptions(sheet);
}

// The jockey line of a runner: from its jockey change when it has no result yet and one was
// announced.
std::string RunnerJockeyLine(const StoreFolders& folders, const JvSei& runner) {
  // A runner whose DataFile is 0 looks for a jockey-change file. Otherwise, or when no change file
  // can be opened, the runner's own apprentice mark, jockey and weight are used.
  if (runner.DataFile() == 0) {
    const std::string date = runner.xDate(), course = runner.BabaNo(), race = runner.Race();
    // An empty path means no change file can be addressed for this horse, and the next test falls
    // back to the runner's own values.
    const fs::path path = JockeyChangePath(folders, RaceKeyPieces{date, course, race}, runner.UmaNo());
    vJokey change;
    if (!path.empty() && change.Jv_Open(path)) return JockeyLine(change.Minarai(), change.Kisi(), change.Futan());
  }
  return JockeyLine(runner.Minarai(), runner.Kisi(), runner.Futan());
}

// C to F from the horse master, when it is there and is this runner's horse.
void WriteHorseColumns(Worksheet& sheet, const RaceSheetJob& job, int row, int horse, const JvSei& runner) {
  const std::string kettoNo = runner.KettoNo();
  const fs::path path = HorseMasterPath(job.folders, kettoNo);
  if (path.empty()) return;
  JvUma uma;
  // The master is also rejected when it opens but holds another pedigree number. In that case C to
  // F stay empty rather than showing another horse.
  if (!uma.Jv_Open(path) || uma.KettoNo() != kettoNo) return;
  const RaceReaders& readers = *job.race;
  Put(sheet, row, Col("C"), PedigreeLines(uma, runner));
  // OddsLines takes the loop's horse number, not the number in the runner's SE record.
  Put(sheet, row, Col("D"), OddsLines(readers, horse));
  Put(sheet, row, Col("E"), StableLines(uma, runner, RunnerJockeyLine(job.folders, runner), readers.den));
  Put(sheet, row, Col("F"), RecordLines(uma, readers.den));
}

// G to K: the accepted runs newest first; a run whose race file does not hold its race keeps
// its column empty.
void WritePastRunColumns(Worksheet& sheet, const StoreFolders& folders, int row, const JvSei& runner,
                         std::string_view raceDate) {
  const std::vector<JvSei> runs = PastRunsOf(folders, runner.KettoNo(), raceDate);
  for (std::size_t j = 0; j < runs.size(); ++j) {
    const fs::path path = PastRacePath(folders, runs[j]);
    JvDen pastRace;
    if (path.empty() || !pastRace.Jv_OLD(path) || pastRace.DateBabaRace() != runs[j].DateBabaRace()) continue;
    Put(sheet, row, kFoalPastRunColumn + static_cast<int>(j), PastRunLines(runs[j], pastRace));
  }
}

// Writes rows 4 onward for horse numbers 1 to job.runners, then frames the brackets and sets up
// printing.
void WriteFoalRows(RaceSheetJob& job, int race, const std::string& date) {
  Worksheet& sheet = SetSheet(*ExcelApp->ActiveWorkbook(), 0, race);
  RaceReaders& readers = *job.race;
  const int runners = job.runners;
  // Runs once per race, before any row reads the data-mining reader, and only when that reader
  // holds a record.
  if (readers.dmt.Loaded()) readers.dmt.Time_Ninki(runners);
  const std::string course = readers.den.BabaNo(), number = readers.den.Race();
  const std::string raceDate = readers.den.xDate();
  // The runner files are keyed by the row's `date`, while past runs are cut off by the RA record's
  // own date.
  const RaceKeyPieces key{date, course, number};

  for (int horse = 1; horse <= runners; ++horse) {
    job.window.LetEventsThrough();
    const fs::path path = RunnerFilePath(job.folders, key, TwoDigits(horse));
    JvSei runner;
    // A runner without its SE record gets an empty row: nothing else may be looked up by a
    // pedigree number that was never read.
    if (!path.empty() && runner.Jv_Open(path)) {
      // FoalRow adds the three heading and caption rows, so horse 7 goes to row 10.
      const int row = FoalRow(horse);
      job.window.SetStatusText(1, RunnerStatus(runner, runners));
      Put(sheet, row, Col("A"), runner.Wak());
      Put(sheet, row, Col("B"), runner.Uma());
      WriteHorseColumns(sheet, job, row, horse, runner);
      WritePastRunColumns(sheet, job.folders, row, runner, raceDate);
      // The bracket number read back from the Wak text picks both the fill colour and the font
      // colour of column A.
      const int bracket = PlainNumber(runner.Wak());
      const Range cell = sheet.Cells(row, Col("A"));
      cell.Interior().SetColorIndex(BracketColour(bracket));
      cell.Font().SetColorIndex(BracketFontColour(bracket));
    }
    // The progress value advances for every horse number, whether or not its file was read, so one
    // race adds exactly `runners` steps.
    job.window.SetProgressValue(++job.progress);
  }
  // Frames and page blocks follow the bracket pattern of the field size, so a missing runner still
  // leaves its row framed.
  FrameFoalBrackets(sheet, runners);
  FinishFoalPrinting(sheet, runners);
}

}  // namespace

// One job serves every race of the export, because the row writer captures it by reference.
ExportResult WriteFoalSheets(const ExportRequest& request) {
  RaceSheetJob job(request.window, request.settings);
  MeetingExport meeting;
  meeting.workbookSuffix = "仔馬.xlsx";
  // One progress unit per runner, matching the single SetProgressValue step per horse in
  // WriteFoalRows.
  meeting.progressOfRow = [](int runners) { return runners; };
  meeting.writeRow = [&job](const RaceRow& row) { WriteRaceOfRow(job, row, WriteFoalHeader, WriteFoalRows); };
  return WriteMeetingWorkbooks(request, meeting);
}

}  // namespace corvane
