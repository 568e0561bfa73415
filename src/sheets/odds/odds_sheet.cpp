#include "sheets/odds/odds_sheet.h"

#include <algorithm>
#include <string>

#include "acquire/store_paths.h"
#include "records/jv_den.h"
#include "sheets/odds/odds_sheet_job.h"
#include "sheets/shared/meeting_workbooks.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

// The file prefix of each odds type.
struct OddsFile {
  OddsSource source;
  std::string_view prefix;
};
constexpr OddsFile kOddsFiles[] = {
    {OddsSource::Wak, "ZO"}, {OddsSource::Uma, "UO"}, {OddsSource::Wide, "WO"},
    {OddsSource::Tan, "SO"}, {OddsSource::Fuk, "YO"}, {OddsSource::Tan3, "QO"},
};

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool IsClockTime(std::string_view hhmm) {
  return hhmm.size() == 4 && std::all_of(hhmm.begin(), hhmm.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The start time (hhmm) of a race from its RA record: the race-data folder's, else the
// race-day one of the real-time folder; empty when neither is there. Both race lists have a
// start time this way (the real-time odds list has the announcement time in its column 6).
std::string RaceStartTime(const StoreFolders& folders, const RaceKeyPieces& key) {
  for (const std::filesystem::path& path :
       {RaceFilePath(folders, "RA", key), RealtimeRaceFilePath(folders, "RA", key)}) {
    JvDen race;
    if (path.empty() || !race.Jv_Open(path)) continue;
    const std::string start = race.HassoTime();
    if (IsClockTime(start)) return start;
  }
  return {};
}

void WriteRaceOdds(OddsSheetJob& job, const StoreFolders& folders, const RaceRow& row, bool timed) {
  const std::string& key = Column(row, kKeyColumn);
  const RaceKeyPieces pieces = SplitRaceKey(key);
  const int race = PlainNumber(Column(row, kRaceColumn));
  // Only races 1 to 12 have a sheet: anything else would overwrite the results list or name
  // a worksheet that is not there.
  if (!pieces.Valid() || !HasRaceSheet(race)) return;

  std::string time;
  if (timed) {
    const Settings& s = job.settings;
    time = ChosenOddsTime(s, pieces.date, s.OdzTime == 2 ? RaceStartTime(folders, pieces) : std::string());
  }
  OddsReaders readers(OddsFolders{folders.den, folders.odz});
  // Nothing is written for a race without its win and place odds.
  for (const OddsFile& file : kOddsFiles) {
    if (!readers.Of(file.source).Jv_Open_Time(OddsKey(file.prefix, key), time) && file.source == OddsSource::Wak)
      return;
  }
  WriteOddsSheet(job, readers, race);
}

}  // namespace

std::string ChosenOddsTime(const Settings& settings, std::string_view date, std::string_view startTime) {
  switch (settings.OdzTime) {
    case 1:
      return std::string(date) + Two(std::clamp(settings.OdzHour, 0, 9) + 7) +
             Two(std::clamp(settings.OdzMinute, 0, 11) * 5);
    case 2: {
      if (!IsClockTime(startTime)) return {};
      const int start = std::stoi(std::string(startTime.substr(0, 2))) * 60 + std::stoi(std::string(startTime.substr(2)));
      const int minutes = std::max(0, start - std::clamp(settings.OdzStart, 0, 18) * 5);
      return std::string(date) + Two(minutes / 60) + Two(minutes % 60);
    }
    default:
      return {};
  }
}

ExportResult WriteOddsSheets(const ExportRequest& request, int /*form: the table form only*/, int timed) {
  OddsSheetJob job(request.window, request.settings);
  const StoreFolders folders = StoreFolders::From(request.settings);
  MeetingExport meeting;
  meeting.workbookSuffix = ".xlsx";
  // A row's steps: its horses, 8 brackets, 4 fixed steps and the two three-horse blocks.
  meeting.progressOfRow = [](int runners) { return 3 * runners + 12; };
  meeting.secondsPanel = 2;
  meeting.writeRow = [&](const RaceRow& row) { WriteRaceOdds(job, folders, row, timed != 0); };
  return WriteMeetingWorkbooks(request, meeting);
}

}  // namespace corvane
