/*
 * Maps the ten download buttons to their captions and runs each button's sequence of link requests
 * against the local record store. RunDownloadCommand takes the store lock, initialises the link
 * and fetches this week's race list when a real-time button needs one. It then dispatches on the
 * button: buttons 0-3 make stored requests through ExTOKU (and ExSTAFF), buttons 4-8 make
 * real-time requests through one ExODDS per date or race, and button 9 refreshes the race list and
 * shows a meeting summary. The other functions supply the date text, the summary, the failure
 * label and the staff-folder cleanup used between requests.
 */
#include "acquire/download_commands.h"

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "acquire/local_record_store.h"
#include "acquire/realtime_download.h"
#include "acquire/record_file_io.h"
#include "acquire/store_lock.h"
#include "acquire/store_paths.h"
#include "acquire/stored_download.h"
#include "records/code_tables.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The third argument of every stored JvOpen call made by buttons 0-3.
constexpr int kThisWeekOption = 2;

// Indexed by button number, in the same order as the cases of RunDownloadCommand.
constexpr std::array<std::string_view, kDownloadButtonCount> kCaptions = {
    "特別レース",
    "特別レース＋補てん　（騎手データなし）",
    "今週レース＋開催情報",
    "今週レース＋補てん（成績および騎手データなど）＋開催情報",
    "速報データマイニング",
    "速報データ（成績オッズ馬体重）",
    "速報オッズ",
    "速報成績",
    "速報開催情報（天候馬場状態・出走取消・競走除外・騎手変更・発走時刻・コース）",
    "開催情報",
};
// Replaces caption 2 when StaffDir is non-zero.
constexpr std::string_view kStaffCaption2 = "今週レース＋非蓄積スタッフデータ＋開催情報";

// Runs `request` for each race of the list whose date differs from that of the previous
// date request.
template <typename Request>
void ForEachNewDate(const WeekRaceList& races, AppWindow& window, Request request) {
  // `previous` starts empty, so the first race always makes a request. Only neighbouring races are
  // compared, so dates A, B, A request A twice. Events are let through for every race, even a
  // skipped one.
  std::string previous;
  for (const WeekRace& race : races) {
    window.LetEventsThrough();
    if (race.date == previous) continue;
    previous = race.date;
    request(race.date);
  }
}

}  // namespace

std::string DownloadButtonCaption(int button, int staffDir) {
  // A button out of range gives an empty caption.
  if (button < 0 || button >= kDownloadButtonCount) return {};
  if (button == 2 && staffDir != 0) return std::string(kStaffCaption2);
  return std::string(kCaptions[static_cast<std::size_t>(button)]);
}

std::string TodayText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  // These reentrant forms fill `local` instead of a shared static.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[16];
  // Eight digits plus the NUL fit the buffer.
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

std::string MeetingSummary(const WeekRaceList& weekRaces) {
  std::string text;
  const WeekRace* previous = nullptr;
  for (const WeekRace& race : weekRaces) {
    // Like ForEachNewDate, this compares only with the previous race, so a meeting interrupted by
    // another course in the list gets two lines.
    if (previous == nullptr || race.course != previous->course || race.date != previous->date)
      text += CourseName(race.course) + race.date + "        \n";
    previous = &race;
  }
  return text;
}

bool ClearStaffFolders(const Settings& settings, std::initializer_list<std::string_view> types,
                       AppWindow& window) {
  // An empty setting would mean the current folder: never delete there.
  if (settings.DirStf.empty()) return true;
  const fs::path root = FolderPath(settings.DirStf);
  std::error_code ec;
  // A root that is missing or cannot be checked counts as success: there is nothing to delete.
  if (!fs::is_directory(root, ec)) return true;

  bool ok = true;
  for (std::string_view type : types) {
    const fs::path folder = root / std::string(type);
    if (!fs::is_directory(folder, ec)) continue;
    // The files are gathered first and removed after the walk, so the folder is not changed while
    // it is iterated. The walk stops silently at its first error.
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::u8string name = it->path().filename().u8string();
      if (it->is_regular_file(ec) &&
          IsStaffFileName(
              type, std::string_view(reinterpret_cast<const char*>(name.data()), name.size())))
        doomed.push_back(it->path());
    }
    for (const fs::path& file : doomed) {
      std::error_code removeError;
      fs::remove(file, removeError);
      // Each file that cannot be removed gets its own message, and the rest are still tried.
      if (removeError) {
        ShowFileError(window, PathText(file), removeError);
        ok = false;
      }
    }
  }
  return ok;
}

std::string FailedRequestsLabel(int failedRequests) {
  return "速報データ読込みエラー " + std::to_string(failedRequests) + " 件";
}

bool RunDownloadCommand(int button, JvLink& link, const Settings& settings, AppWindow& window,
                        WeekRaceList& weekRaces, std::string_view softwareId,
                        std::string_view today) {
  // The labels are reset before the range check, so an invalid button still clears them.
  window.SetDownloadLabel(0, "ダウンロード");
  window.SetDownloadLabel(1, "");
  if (button < 0 || button >= kDownloadButtonCount) return false;
  // Two downloads into one store would replace each other's files half-way.
  StoreLock lock;
  // With an empty DirDen, the command runs without the lock.
  if (!settings.DirDen.empty()) {
    std::string error;
    if (!lock.Acquire(FolderPath(settings.DirDen), error)) {
      window.ShowMessage(error + " (" + settings.DirDen + ")", MessageIcon::Critical);
      return false;
    }
    // A download killed half-way left its temporary files; nobody else writes them now.
    if (lock.PreviousRunDied()) RemoveLeftoverTemporaryFiles(StoreFolders::From(settings).All());
  }
  // Stops the command when the link has told the user it cannot serve: every further step
  // would fail the same way.
  auto linkDown = [&] {
    if (!link.FailureTold()) return false;
    window.SetDownloadLabel(0, std::string(kDownloadStoppedLabel));
    window.SetDownloadLabel(1, "");
    return true;
  };
  if (link.JVInit(std::string(softwareId)) != 0) {
    // When the link has already told the user, only the stopped label appears, not a second
    // message.
    if (!linkDown()) window.ShowMessage("JvInitエラー", MessageIcon::Critical);
    return false;
  }

  bool ok = true;
  // Buttons 4-9 need the race list; ExRACE fills `weekRaces` when it is empty. The form `ok =
  // step() && ok` runs the step even after an earlier failure and keeps that failure.
  if (button >= 4 && weekRaces.empty()) {
    ExRACE race(link, window, weekRaces);
    ok = race.JvOpen(today) && ok;
    if (linkDown()) return false;
    window.SetDownloadLabel(0, "");
    window.SetDownloadLabel(1, "");
  }

  // One start time serves every stored request of buttons 0-3.
  const std::string fromtime = StoredFromTime(today);
  const bool staffApart = settings.StaffDir != 0;
  // The requests walk a copy: a click arriving while events are let through may rebuild the
  // list under them.
  const WeekRaceList races = weekRaces;
  // Built for every button so its FailedRequests can feed the final label; only buttons 4-8 make
  // requests through it.
  ExODDS odds(link, settings, window);
  // After a file error (a full disk, a folder that cannot be written) every later request
  // would fail the same way with one more message: the command ends there. Staff folders are
  // not cleared either, since their refill could not be written.
  auto realtime = [&](const char* dataspec, const std::string& key) {
    if (odds.FileFailed() || link.FailureTold()) return;
    ok = odds.JvOpen(dataspec, key) && ok;
  };

  switch (button) {
    case 0: {
      ExTOKU tok(link, settings, window, weekRaces);
      ok = tok.JvOpen(fromtime, "TOKU", kThisWeekOption) && ok;
      break;
    }
    case 1: {
      ExTOKU tok(link, settings, window, weekRaces);
      ok = tok.JvOpen(fromtime, "TOKU", kThisWeekOption) && ok;
      // After a failed TOKU, the staff folders are kept, and TCVN, which would refill them, is not
      // requested.
      if (tok.FileFailed() || link.FailureTold()) break;
      if (staffApart) ok = ClearStaffFolders(settings, {"BN", "BR", "CH"}, window) && ok;
      ok = tok.JvOpen(fromtime, "TCVN", kThisWeekOption) && ok;
      break;
    }
    case 2: {
      ExTOKU tok(link, settings, window, weekRaces);
      ok = tok.JvOpen(fromtime, "RACE", kThisWeekOption) && ok;
      // Without StaffDir, only RACE is requested; with it, the cleared staff folders are refilled
      // through ExSTAFF.
      if (staffApart && !tok.FileFailed() && !link.FailureTold()) {
        ok = ClearStaffFolders(settings, {"BN", "BR", "CH", "KS"}, window) && ok;
        ExSTAFF staff(link, settings, window, weekRaces);
        ok = staff.JvOpen(fromtime, "RCVN", kThisWeekOption) && ok;
      }
      break;
    }
    case 3: {
      ExTOKU tok(link, settings, window, weekRaces);
      ok = tok.JvOpen(fromtime, "RACE", kThisWeekOption) && ok;
      if (tok.FileFailed() || link.FailureTold()) break;
      if (staffApart) ok = ClearStaffFolders(settings, {"BN", "BR", "CH", "KS"}, window) && ok;
      ok = tok.JvOpen(fromtime, "RCVN", kThisWeekOption) && ok;
      break;
    }
    case 4:
      ForEachNewDate(races, window, [&](const std::string& date) { realtime("0B13", date); });
      break;
    case 5: {
      std::string previous;
      for (const WeekRace& race : races) {
        window.LetEventsThrough();
        // Fixed-width yyyymmdd texts compare correctly as strings. This check comes before the
        // date skip, so every race from today on gets 0B30, and each new date adds 0B11, 0B12 and
        // 0B14.
        if (race.date >= today) realtime("0B30", race.RaceKey());
        if (race.date == previous) continue;
        previous = race.date;
        realtime("0B11", race.date);
        realtime("0B12", race.date);
        realtime("0B14", race.date);
      }
      break;
    }
    case 6:
      for (const WeekRace& race : races) {
        window.LetEventsThrough();
        if (race.date >= today) realtime("0B30", race.RaceKey());
      }
      break;
    case 7:
      ForEachNewDate(races, window, [&](const std::string& date) {
        realtime("0B12", date);
        realtime("0B14", date);
      });
      break;
    case 8:
      ForEachNewDate(races, window, [&](const std::string& date) { realtime("0B14", date); });
      break;
    case 9: {
      ExRACE race(link, window, weekRaces);
      ok = race.JvOpen(today) && ok;
      // The summary is shown only when the list has races.
      if (!weekRaces.empty())
        window.ShowMessage(MeetingSummary(weekRaces), MessageIcon::Information);
      break;
    }
  }

  // Runs after every button, including ones whose steps failed, and before the final link check.
  SyncStoredFiles(StoreFolders::From(settings).All());
  // A link failure reported during the sequence overrides `ok` and keeps the stopped labels.
  if (linkDown()) return false;
  window.SetDownloadLabel(0, "ダウンロード終了");
  // Three failed real-time requests, for example, give "速報データ読込みエラー 3 件"; none gives an empty
  // label.
  window.SetDownloadLabel(
      1, odds.FailedRequests() > 0 ? FailedRequestsLabel(odds.FailedRequests()) : std::string());
  return ok;
}

}  // namespace corvane
