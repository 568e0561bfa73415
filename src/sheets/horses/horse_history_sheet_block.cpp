// One horse's block of a horse-history sheet, shared by the per-horse results sheet and the
// special horses sheet.
#include <filesystem>

#include "records/text_routines.h"
#include "records/v_shijyo.h"
#include "records/v_yurai.h"
#include "sheets/horses/horse_history_sheet_job.h"
#include "sheets/horses/horse_history_sheet_layout.h"
#include "sheets/race/race_sheet_past_runs.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Pedigree number for which WriteHorseBlock looks up no runs and writes no companion cells,
// leaving the block with its header and labels only.
constexpr std::string_view kNoPedigree = "0000000000";
// Shortest gap between two passes of the window's events; a Tick sooner than this after the last
// pass returns at once.
constexpr auto kEventInterval = std::chrono::milliseconds(50);

// Only runs at these courses get the race's inner or outer track in column E; elsewhere that cell
// stays empty.
bool HasInnerOuterCourse(std::string_view course) { return course == "04" || course == "08"; }

// Fills one run row: the date, the interval to `laterDate`, the cells read from the run itself and
// the bracket unless it is "0". The race's cells follow only when the cache can supply that race.
void WriteRun(HorseHistoryJob& job, Worksheet& sheet, int row, const JvSei& run, const std::string& laterDate) {
  const std::string date = run.JvDate();
  Put(sheet, row, Col("A"), date);
  Put(sheet, row, Col("B"), RotationLabel(date, laterDate));
  for (const RunCell& cell : HistoryRunCells()) Put(sheet, row, cell.column, cell.text(run));
  if (const std::string bracket = run.Wak(); bracket != "0") Put(sheet, row, kBracketColumn, bracket);
  if (const JvDen* race = job.races.Find(job.folders, run)) {
    if (HasInnerOuterCourse(race->BabaNo())) Put(sheet, row, kInnerOuterColumn, race->TrackUchiSoto());
    for (const PastRaceCell& cell : HistoryPastRaceCells()) Put(sheet, row, cell.column, cell.text(*race));
  }
}

// The market price and the name origin the companion program keeps, when the options ask for
// them and the file is that horse's.
void WriteCompanionCells(HorseHistoryJob& job, Worksheet& sheet, int r, const std::string& kettoNo) {
  if (job.market) {
    const fs::path path = HorseCompanionPath(job.folders, "HS", kettoNo);
    vSHIJYO market;
    // The pedigree check drops a file that opened but holds another horse; labels go to row r - 2
    // and values to r - 1, the horse line.
    if (!path.empty() && market.Jv_Open(path) && market.KettoNo() == kettoNo) {
      Put(sheet, r - 2, Col("T"), "市場価格");
      Put(sheet, r - 1, Col("T"), market.GetMoney());
      Put(sheet, r - 1, Col("V"), TrimBlanks(market.Syusai()));
      Put(sheet, r - 2, Col("V"), TrimBlanks(market.Sijyo()));
    }
  }
  if (job.origin) {
    const fs::path path = HorseCompanionPath(job.folders, "HY", kettoNo);
    vYURAI origin;
    if (!path.empty() && origin.Jv_Open(path) && origin.KettoNo() == kettoNo) {
      Put(sheet, r - 2, Col("AA"), "馬名の意味由来");
      Put(sheet, r - 1, Col("AA"), TrimBlanks(origin.Yurai()));
    }
  }
}

}  // namespace

void EventTimer::Tick() {
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < kEventInterval) return;
  last_ = now;
  window_.LetEventsThrough();
}

// The first lookup of a key reads the race file and stores either the record or null. Null covers
// an empty path, a failed read or a file holding a different race, so a missing race is not read
// again.
const JvDen* PastRaceCache::Find(const StoreFolders& folders, const JvSei& run) {
  const std::string key = run.DateBabaRace();
  auto it = races_.find(key);
  if (it == races_.end()) {
    auto race = std::make_unique<JvDen>();
    const fs::path path = PastRacePath(folders, run);
    if (path.empty() || !race->Jv_OLD(path) || race->DateBabaRace() != key) race.reset();
    it = races_.emplace(key, std::move(race)).first;
  }
  return it->second.get();
}

// The block is laid out first, run rows follow from r + 1, and places are counted on the way; the
// horse line's totals in N to R are written only when there is a run. Example: 10 runs with 2
// wins, 1 second and 3 thirds write 10, 2, 1, 3 and 4.
int WriteHorseBlock(HorseHistoryJob& job, Worksheet& sheet, int r, const std::string& kettoNo,
                    std::string_view raceDate, const std::string& raceJvDate, const std::string* status) {
  LayOutHistoryBlock(sheet, r);
  std::vector<JvSei> runs;
  if (kettoNo != kNoPedigree) {
    const fs::path folder = HorseFolderPath(job.folders, kettoNo);
    if (!folder.empty()) {
      const std::vector<std::string> files = HorseRunFiles(folder, kettoNo);
      if (status != nullptr) job.window.SetStatusText(1, *status + " RACE:" + std::to_string(files.size()));
      runs = SelectPastRuns(files, raceDate, kettoNo, 0);
    }
  }

  int wins = 0, seconds = 0, thirds = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    job.events.Tick();
    const JvSei& run = runs[i];
    const int row = r + 1 + static_cast<int>(i);
    // The interval runs to the next newer run; for the newest, to the race of the sheet.
    WriteRun(job, sheet, row, run, i == 0 ? raceJvDate : runs[i - 1].JvDate());
    // Only places 1 to 3 are counted; any other value ends up in the unplaced total.
    const int place = PlainNumber(run.ChakuKakutei());
    wins += place == 1;
    seconds += place == 2;
    thirds += place == 3;
    MarkRun(sheet, row, place, PlainNumber(run.Ninki()) == 1);
  }

  // Written whether or not runs were found, since the market price and name origin come from their
  // own files.
  if (kettoNo != kNoPedigree) WriteCompanionCells(job, sheet, r, kettoNo);
  const int n = static_cast<int>(runs.size());
  if (n > 0) {
    const int line = r - 1;
    sheet.Cells(line, Col("N")).SetValue(n);
    sheet.Cells(line, Col("O")).SetValue(wins);
    sheet.Cells(line, Col("P")).SetValue(seconds);
    sheet.Cells(line, Col("Q")).SetValue(thirds);
    sheet.Cells(line, Col("R")).SetValue(n - wins - seconds - thirds);
  }
  LayOutHistoryRuns(sheet, r, n);
  return n;
}

}  // namespace corvane
