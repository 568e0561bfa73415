/*
 * Finds and writes a runner's earlier races on the race sheet. HorseRunFiles lists the per-horse
 * SE copies, newest first. SelectPastRuns reads them in that order and keeps final results of the
 * same horse dated before the race. WritePastRuns writes the kept runs into the row. PastRunReader
 * adds each run's race details from its RA file and caches them by race key, so one reader should
 * be shared across all rows of an export.
 */
#include "sheets/race/race_sheet_past_runs.h"

#include <system_error>

#include "records/jv_den.h"
#include "records/popularity_sort.h"
#include "records/text_routines.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Goes through u8string so the returned bytes are UTF-8 whatever the platform's narrow path
// encoding; FromUtf8 is the reverse step before a file is opened.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path FromUtf8(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

using RunText = std::string (*)(const JvSei&);

// Columns of a past-run block taken from the run's own SE record.
struct RunColumn {
  int f;
  RunText text;
};
// Fields 2 to 6 are missing here because they come from the run's RA record through WritePastRace,
// not from the SE record.
constexpr RunColumn kRunColumns[] = {
    {1, [](const JvSei& s) { return s.Baba(); }},
    {7, [](const JvSei& s) { return s.Ninki(); }},
    {8, [](const JvSei& s) { return s.ChakuKakutei(); }},
    {9, [](const JvSei& s) { return s.ChakuNyusen(); }},
    {10, [](const JvSei& s) { return s.Time(); }},
    {11, [](const JvSei& s) { return s.TimeDiff(); }},
    {12, [](const JvSei& s) { return s.HaronTimeL3(); }},
    {13, [](const JvSei& s) { return s.Corner(1); }},
    {14, [](const JvSei& s) { return s.Corner(2); }},
    {15, [](const JvSei& s) { return s.Corner(3); }},
    {16, [](const JvSei& s) { return s.Corner(4); }},
    {17, [](const JvSei& s) { return s.Kyakusitu(); }},
    {18, [](const JvSei& s) { return s.Ijo(); }},
    {19, [](const JvSei& s) { return s.DataMiningRank(); }},
    {20, [](const JvSei& s) { return s.DataMiningTime() + " "; }},
};

// The six further columns of a run.
constexpr RunText kExtraColumns[] = {
    [](const JvSei& s) { return s.Batai(); }, [](const JvSei& s) { return s.Zogen(); },
    [](const JvSei& s) { return s.Kisi(); },  [](const JvSei& s) { return s.Futan(); },
    [](const JvSei& s) { return s.Wak(); },   [](const JvSei& s) { return s.UmaNo(); },
};

// What a past-run column shows: the run's own field, or the weight and its change in the
// first two corner columns when the export's options say so.
RunText RunColumnText(const RunColumn& column, const PastRunOptions& options) {
  // Fields 13 and 14 would show Corner(1) and Corner(2); with the options set they show Batai and
  // Zogen, the first two extra-column routines.
  if (column.f == 13 && options.weightForFirstCorner) return kExtraColumns[0];
  if (column.f == 14 && options.changeForSecondCorner) return kExtraColumns[1];
  return column.text;
}

// The race date in a per-horse SE copy's name ("SE", ten digits of pedigree, yyyymmdd, ...);
// empty when the name has no eight digits there.
std::string_view NameDate(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The date starts after "SE" and the ten pedigree digits, at offset 12, so a name needs at least
  // 20 characters to carry one.
  constexpr std::size_t kDateAt = 2 + 10, kDateLength = 8;
  if (name.size() < kDateAt + kDateLength) return {};
  const std::string_view date = name.substr(kDateAt, kDateLength);
  for (const char c : date)
    if (c < '0' || c > '9') return {};
  return date;
}

bool HasInnerOuterCourse(std::string_view course) { return course == "04" || course == "08"; }

// Columns 2 to 6 of a block from the run's race, when its RA file holds that very race.
void WritePastRace(Worksheet& sheet, int row, int k, const PastRaceCells& race) {
  if (!race.found) return;
  if (race.innerOuter) Put(sheet, row, PastRunColumn(k, 2), race.trackUchiSoto);
  Put(sheet, row, PastRunColumn(k, 3), race.going);
  Put(sheet, row, PastRunColumn(k, 4), race.raceClass);
  Put(sheet, row, PastRunColumn(k, 5), race.distance);
  Put(sheet, row, PastRunColumn(k, 6), race.runners);
}

}  // namespace

// The error_code overloads make a missing or unreadable folder end the listing quietly instead of
// throwing.
std::vector<std::string> HorseRunFiles(const fs::path& folder, std::string_view kettoNo) {
  std::vector<std::string> files;
  if (folder.empty()) return files;
  const std::string prefix = Joined("SE", kettoNo);
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const std::string name = Utf8(it->path().filename());
    // A name must start with "SE" plus the pedigree number and end in ".txt"; other files of the
    // folder are skipped.
    if (name.size() < prefix.size() + 4 || !name.starts_with(prefix) || !name.ends_with(".txt")) continue;
    std::error_code typeError;
    // Directories and entries whose type cannot be read are left out.
    if (it->is_regular_file(typeError)) files.push_back(Utf8(it->path()));
  }
  Sort().Sort_Max_Single(files, static_cast<std::int32_t>(files.size()));
  return files;
}

std::vector<JvSei> SelectPastRuns(const std::vector<std::string>& files, std::string_view raceDate,
                                  std::string_view kettoNo, int limit) {
  std::vector<JvSei> runs;
  for (const std::string& file : files) {
    // The limit is checked before each file, so reading stops as soon as five runs are kept and
    // older files are never opened.
    if (limit > 0 && runs.size() == static_cast<std::size_t>(limit)) break;
    // The name carries the run's date: one on or after the race is passed over unread.
    if (const std::string_view date = NameDate(file); date.size() == raceDate.size() && date >= raceDate) continue;
    JvSei run;
    if (!run.Jv_OLD(FromUtf8(file))) continue;
    // The contents are checked again: the file must hold a final result, be dated before the race
    // and belong to this horse, whatever its name said.
    if (run.DataKubunKakutei() && run.xDate() < raceDate && run.KettoNo() == kettoNo)
      runs.push_back(std::move(run));
  }
  return runs;
}

const PastRaceCells& PastRunReader::RaceOf(const JvSei& run) {
  // The entry is inserted before the file is read, so a race whose RA file is missing or wrong is
  // cached as not found and is not read again.
  const auto [it, added] = races_.try_emplace(run.DateBabaRace());
  PastRaceCells& cells = it->second;
  if (!added) return cells;
  const fs::path path = PastRacePath(folders_, run);
  if (path.empty()) return cells;
  // The shared reader_ is reused for every race; a file naming another date, course or race number
  // leaves the cells unfound.
  if (!reader_.Jv_OLD(path) || reader_.DateBabaRace() != it->first) return cells;
  cells.found = true;
  cells.innerOuter = HasInnerOuterCourse(reader_.BabaNo());
  if (cells.innerOuter) cells.trackUchiSoto = reader_.TrackUchiSoto();
  // The going text joins the turf and dirt fields of the RA record.
  cells.going = reader_.JotaiSiba() + reader_.JotaiDirt();
  cells.raceClass = reader_.Class();
  cells.distance = reader_.TrackRyaku() + reader_.Kyori();
  cells.runners = reader_.Tosu();
  return cells;
}

std::vector<JvSei> PastRunsOf(const StoreFolders& folders, std::string_view kettoNo, std::string_view raceDate) {
  if (kettoNo == "0000000000") return {};
  const fs::path folder = HorseFolderPath(folders, kettoNo);
  if (folder.empty()) return {};
  return SelectPastRuns(HorseRunFiles(folder, kettoNo), raceDate, kettoNo);
}

void WritePastRuns(Worksheet& sheet, PastRunReader& reader, int row, std::string_view kettoNo,
                   const RaceDates& race, const PastRunOptions& options) {
  const std::vector<JvSei> runs = PastRunsOf(reader.Folders(), kettoNo, race.date);

  // Run j goes into block k = j + 1. For k = 1 its twenty columns are 34 to 53 and its six extra
  // columns are 134 to 139; for k = 5 they are 114 to 133 and 158 to 163.
  for (std::size_t j = 0; j < runs.size(); ++j) {
    const JvSei& run = runs[j];
    const int k = static_cast<int>(j) + 1;
    const std::string date = run.JvDate();
    // The newest run's interval is counted to the current race and goes in G. Each later run's
    // interval is counted to the run before it, so run 2 goes in FH and run 5 in FK.
    if (j == 0) {
      Put(sheet, row, Col("G"), RotationLabel(date, race.jvDate));
    } else {
      Put(sheet, row, kIntervalColumn + static_cast<int>(j) - 1, RotationLabel(date, runs[j - 1].JvDate()));
    }
    // Only runs 1 to 4 have date columns (FL:FO); the fifth run's date is not written.
    if (j <= 3) Put(sheet, row, kRunDateColumn + static_cast<int>(j), date);

    for (const RunColumn& column : kRunColumns)
      Put(sheet, row, PastRunColumn(k, column.f), RunColumnText(column, options)(run));
    for (int d = 1; d <= kPastRunExtraColumns; ++d)
      Put(sheet, row, PastRunExtraColumn(k, d), kExtraColumns[d - 1](run));

    WritePastRace(sheet, row, k, reader.RaceOf(run));
  }
}

}  // namespace corvane
