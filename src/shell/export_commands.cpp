#include "shell/export_commands.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "acquire/download_commands.h"
#include "sheets/foal/foal_sheet.h"
#include "sheets/horses/horse_history_sheet.h"
#include "sheets/horses/special_race_sheet.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/model/workbook_kind.h"
#include "sheets/odds/odds_series_sheet.h"
#include "sheets/odds/odds_sheet.h"
#include "sheets/race/race_sheet.h"
#include "sheets/template/payout_sheet.h"
#include "sheets/template/schedule_sheet.h"
#include "sheets/template/staff_sheet.h"
#include "sheets/vote/vote_sheet.h"
#include "shell/settings_file.h"

namespace corvane {
namespace fs = std::filesystem;

namespace {

// The export buttons and their writers. A writer is wired by replacing its nullptr with an
// adapter that calls it with the further arguments of its button, for example
//   [](const ExportRequest& r) {
//     return ExportResult{WriteOddsSheets(r.window, r.settings, /*form*/ 0, /*timed*/ 1), {}};
//   }
// The workbooks the export saved are collected by the dispatcher (TakeSavedWorkbooks), so an
// adapter only says whether the writer succeeded.
// Buttons 7 and 8 share the odds writer (timed 0 and 1), 9 and 10 the time-series writer
// (source 0 and 1); 11 and 12 take Settings::StaffDir, 13 the year text.
constexpr ExportWriterEntry kWriters[] = {
    {"special-race", 0, "特別レース", ListKind::Special, WriteSpecialRaceSheets},
    {"special-horses", 1, "特別馬毎成績", ListKind::Special, WriteSpecialHorseSheets},
    {"race", 2, "開催レース", ListKind::Meeting, WriteRaceSheets},
    {"votes", 3, "票数", ListKind::Meeting, WriteVoteCountSheets},
    {"payout", 4, "払戻", ListKind::Meeting, WritePayoutSheet},
    {"horses", 5, "馬毎成績", ListKind::Meeting, WriteHorseHistorySheets},
    {"foal", 6, "Nevrilo仔馬", ListKind::Meeting, WriteFoalSheets},
    {"odds", 7, "確定オッズ", ListKind::Meeting, [](const ExportRequest& r) { return WriteOddsSheets(r, 0, 0); }},
    {"live-odds", 8, "速報オッズ", ListKind::Meeting, [](const ExportRequest& r) { return WriteOddsSheets(r, 0, 1); }},
    {"series-me", 9, "時系列ME", ListKind::LiveOdds, WriteCollectedOddsSeries},
    {"series-jv", 10, "時系列JV", ListKind::LiveOdds, WriteDeliveredOddsSeries},
    {"trainers", 11, "調教師", ListKind::Meeting, WriteTrainerSheet},
    {"jockeys", 12, "騎手", ListKind::Meeting, WriteJockeySheet},
    {"schedule", 13, "スケジュール", ListKind::Meeting, WriteScheduleSheet},
};

// Passes everything through to the window and remembers the progress maximum, so the
// dispatcher can set the bar to its maximum when the writer returns.
class ProgressTrackingWindow : public AppWindow {
 public:
  ProgressTrackingWindow(AppWindow& inner, int maximum) : inner_(inner), maximum_(maximum) {}
  int Maximum() const { return maximum_; }

  int RaceRowCount() const override { return inner_.RaceRowCount(); }
  RaceRow RaceRowAt(int index) const override { return inner_.RaceRowAt(index); }
  void UntickRace(int index) override { inner_.UntickRace(index); }
  void SetProgressMax(int maximum) override {
    maximum_ = maximum;
    inner_.SetProgressMax(maximum);
  }
  void SetProgressValue(int value) override { inner_.SetProgressValue(value); }
  void SetStatusText(int panel, const std::string& text) override {
    inner_.SetStatusText(panel, text);
  }
  void SetDownloadLabel(int index, const std::string& text) override {
    inner_.SetDownloadLabel(index, text);
  }
  void ShowMessage(const std::string& text, MessageIcon icon, const std::string& title) override {
    inner_.ShowMessage(text, icon, title);
  }
  void LetEventsThrough() override { inner_.LetEventsThrough(); }
  void PauseMs(int milliseconds) override { inner_.PauseMs(milliseconds); }

 private:
  AppWindow& inner_;
  int maximum_;
};

}  // namespace

std::span<const ExportWriterEntry> ExportWriters() { return kWriters; }

const ExportWriterEntry* FindExportWriter(std::string_view name) {
  for (const ExportWriterEntry& e : kWriters)
    if (e.name == name) return &e;
  return nullptr;
}

const ExportWriterEntry* ExportWriterForButton(int button) {
  for (const ExportWriterEntry& e : kWriters)
    if (e.button == button) return &e;
  return nullptr;
}

std::string WriterNotAvailableMessage(const ExportWriterEntry& entry) {
  return "「" + std::string(entry.caption) + "」の出力はこの版ではまだ使えません";
}

ExportResult RunExport(const ExportWriterEntry& entry, AppWindow& window, const Settings& settings,
                       std::string_view yearText, int progressMax,
                       const std::function<void(bool)>& setExportTabEnabled) {
  auto lock = [&](bool enabled) {
    if (setExportTabEnabled) setExportTabEnabled(enabled);
  };
  ProgressTrackingWindow tracked(window, progressMax);
  lock(false);
  tracked.SetProgressValue(0);
  for (int panel = 0; panel < 3; ++panel) tracked.SetStatusText(panel, "");

  ExportResult result;
  TakeSavedWorkbooks();  // nothing left over from an earlier export is this one's
  BeginWorkbookKind(std::string(entry.caption), TodayText());
  if (!entry.writer) {
    tracked.ShowMessage(WriterNotAvailableMessage(entry), MessageIcon::Critical, "");
    result.ok = false;
  } else {
    try {
      result = entry.writer(ExportRequest{tracked, settings, std::string(yearText)});
    } catch (const std::exception& e) {
      // A failure the writer does not handle itself: say what failed, drop the half-written
      // workbooks (the files on disk stay as they were) and carry on with the tab unlocked.
      ResetExcel();
      tracked.ShowMessage("「" + std::string(entry.caption) + "」の出力に失敗しました\n" +
                              e.what(),
                          MessageIcon::Critical, "");
      result = ExportResult{false, {}};
    }
  }
  for (fs::path& saved : TakeSavedWorkbooks())
    if (std::find(result.saved.begin(), result.saved.end(), saved) == result.saved.end())
      result.saved.push_back(std::move(saved));
  // One note per kind of export whose workbooks were replaced.
  std::vector<std::pair<std::string, std::vector<fs::path>>> replacedByKind;
  for (ReplacedWorkbook& replaced : TakeReplacedWorkbooks()) {
    auto it = std::find_if(replacedByKind.begin(), replacedByKind.end(),
                           [&](const auto& group) { return group.first == replaced.previousKind; });
    if (it == replacedByKind.end())
      it = replacedByKind.insert(replacedByKind.end(), {replaced.previousKind, {}});
    it->second.push_back(std::move(replaced.path));
  }
  for (const auto& [kind, paths] : replacedByKind)
    result.notes.push_back(ReplacedWorkbookNote(paths, kind));
  BeginWorkbookKind({}, {});  // saves outside an export carry no kind

  lock(true);
  tracked.SetProgressValue(tracked.Maximum());
  return result;
}

namespace {

std::string FileNameText(const fs::path& path) {
  const std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace

// The first names and how many more: the status line has room for a short list only (the
// window's tooltip lists every path).
std::string FileNamesText(std::span<const fs::path> paths) {
  constexpr std::size_t kNamed = 2;
  std::string text;
  for (std::size_t i = 0; i < paths.size() && i < kNamed; ++i)
    text += (i > 0 ? "、" : "") + FileNameText(paths[i]);
  if (paths.size() > kNamed) text += " ほか " + std::to_string(paths.size() - kNamed) + " 件";
  return text;
}

std::string ReplacedWorkbookNote(std::span<const fs::path> paths, std::string_view previousKind) {
  return "本日「" + std::string(previousKind) + "」で書いた " + FileNamesText(paths) + " を置き換えました";
}

std::string ExportStatusText(const ExportResult& result) {
  std::string text;
  if (!result.saved.empty()) {
    text = "保存: " + FileNamesText(result.saved);
  } else if (result.ok) {
    text = result.nothingIsNormal ? "書き出すデータはまだありません" : "保存したブックはありません";
  }
  for (const std::string& note : result.notes) text += (text.empty() ? "" : "　") + note;
  return text;
}

fs::path TemplateWorkbookPath(const Settings& settings) {
  return WritableFolder(settings) / "Corvane.xlsm";
}

bool CheckTemplateWorkbook(const Settings& settings, AppWindow& window) {
  std::error_code ec;
  if (fs::is_regular_file(TemplateWorkbookPath(settings), ec)) return true;
  const std::u8string dir = WritableFolder(settings).u8string();
  window.ShowMessage(std::string(dir.begin(), dir.end()) + kSeparator + "Corvane.xlsm が見つかりません",
                     MessageIcon::Critical, "");
  return false;
}

fs::path CompanionProgramPath(const Settings& settings) {
#ifdef _WIN32
  return settings.ProgramDir / "Zelkora.exe";
#else
  return settings.ProgramDir / "Zelkora";
#endif
}

bool StartCompanionProgram(const Settings& settings, AppWindow& window,
                           const std::function<bool(const fs::path&)>& start) {
  const fs::path program = CompanionProgramPath(settings);
  std::error_code ec;
  if (!fs::is_regular_file(program, ec)) {
    const std::u8string name = program.filename().u8string();
    window.ShowMessage(std::string(name.begin(), name.end()) + "が見つかりません",
                       MessageIcon::Critical, "");
    return false;
  }
  return start && start(program);
}

}  // namespace corvane
