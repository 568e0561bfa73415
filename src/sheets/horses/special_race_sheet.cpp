#include "sheets/horses/special_race_sheet.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "acquire/store_paths.h"
#include "records/jv_tok.h"
#include "records/text_routines.h"
#include "sheets/horses/special_race_sheet_layout.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/race/race_sheet_job.h"
#include "sheets/race/race_sheet_past_runs.h"
#include "sheets/shared/meeting_workbooks.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoPedigree = "0000000000";

struct SpecialRaceJob {
  SpecialRaceJob(AppWindow& w, const Settings& s)
      : window(w), folders(StoreFolders::From(s)), pastRuns(folders) {}
  SpecialRaceJob(const SpecialRaceJob&) = delete;
  SpecialRaceJob& operator=(const SpecialRaceJob&) = delete;

  AppWindow& window;
  StoreFolders folders;
  PastRunReader pastRuns;  // after folders: it holds them
  int progress = 0;  // horses written in this export
};

// The registration list of one special race, `horses` slots of `tok`, on sheet `race`.
class SpecialRaceWriter {
 public:
  SpecialRaceWriter(SpecialRaceJob& job, const JvTok& tok, int race, int horses)
      : job_(job),
        tok_(tok),
        sheet_(SetSheet(*ExcelApp->ActiveWorkbook(), 0, race)),
        shape_{horses, tok.TrackRyaku() == "障", {}, true} {}

  void WriteSpecialRaceHeader() {
    LayOutRaceHeader(sheet_, job_.window, shape_);
    WriteRaceHead(sheet_, tok_, false);
    LayOutPastRunHeaders(sheet_, job_.window, shape_);
    Put(sheet_, kHeaderRow, kLuckyNumberColumn, tok_.LuckeyNumber());
  }

  void WriteSpecialRaceHorses() {
    const std::string date = tok_.xDate(), jvDate = tok_.JvDate();
    const RaceDates dates{date, jvDate};
    const std::string field = TwoDigits(shape_.runners);
    for (int n = 1; n <= shape_.runners; ++n) {
      job_.window.LetEventsThrough();
      const int row = RunnerRow(n);
      WriteRegistrationSlot(sheet_, row, tok_, n);
      job_.window.SetStatusText(
          1, HorseStatus(TwoDigits(PlainNumber(tok_.UmaNo(n))), TrimBlanks(tok_.UmaBamei(n)), field));
      // Slot bytes name no stored file: the path routines check the number before any folder
      // is listed or any file read.
      const std::string kettoNo = tok_.UmaKetto(n);
      if (kettoNo != kNoPedigree) {
        WritePastRuns(sheet_, job_.pastRuns, row, kettoNo, dates, shape_.options);
        WriteHorseRecord(sheet_, job_.folders, row, kettoNo, shape_.jump);
      }
      job_.window.SetProgressValue(++job_.progress);
    }
    LayOutRegisteredHorses(sheet_, shape_.runners);
    PrintRaceSheet(sheet_, shape_.runners, false);
  }

 private:
  SpecialRaceJob& job_;
  const JvTok& tok_;
  Worksheet& sheet_;
  const RaceSheetShape shape_;
};

void WriteSpecialRace(SpecialRaceJob& job, const RaceRow& row) {
  const fs::path path = RaceFilePath(job.folders, "TK", SplitRaceKey(Column(row, kKeyColumn)));
  JvTok tok;
  if (path.empty() || !tok.Jv_Open(path)) return;
  // Only races 1 to 12 have a sheet: 13 is the day's results list, which this export must not
  // clear, and other numbers address none.
  const int race = PlainNumber(tok.Race());
  if (!HasRaceSheet(race)) return;
  // The record holds 300 slots; a count beyond them, or no number at all, reads no further.
  const int horses = std::min(PlainNumber(tok.Tosu()), static_cast<int>(JvTok::kHorses));
  SpecialRaceWriter writer(job, tok, race, horses);
  writer.WriteSpecialRaceHeader();
  writer.WriteSpecialRaceHorses();
}

}  // namespace

ExportResult WriteSpecialRaceSheets(const ExportRequest& request) {
  SpecialRaceJob job(request.window, request.settings);
  MeetingExport meeting;
  meeting.workbookSuffix = "RA.xlsx";
  meeting.progressOfRow = [](int horses) { return horses; };
  meeting.writeRow = [&job](const RaceRow& row) { WriteSpecialRace(job, row); };
  return WriteMeetingWorkbooks(request, meeting);
}

}  // namespace corvane
