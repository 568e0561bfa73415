// corvane download N [--today yyyymmdd]: runs download button N on the settings file, with the
// JV-Link that jvlink.ini beside the program names (the archive, or a JV-Link host). Progress
// and messages go to the error stream; the exit code is 1 when any step of the sequence failed.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "acquire/download_commands.h"
#include "jvlink/configured_jv_link.h"
#include "shell/command_line.h"
#include "shell/console_window.h"
#include "shell/settings_file.h"

namespace corvane {
namespace {

bool IsDigits(const std::string& text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

int DownloadVerb(const CommandLine& cl, std::ostream&, std::ostream& err) {
  std::optional<std::string> today;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < cl.args.size(); ++i) {
    if (cl.args[i] == "--today" && i + 1 < cl.args.size())
      today = cl.args[++i];
    else
      positional.push_back(cl.args[i]);
  }
  const std::string button = positional.size() == 1 ? positional.front() : std::string();
  if (!IsDigits(button, 1) || (today && !IsDigits(*today, 8))) {
    err << "usage: corvane download N [--today yyyymmdd]   (N: button 0-9)\n";
    return 2;
  }
  const int n = button.front() - '0';

  const Settings settings = SettingsForCommandLine(cl);
  const ConfiguredJvLink link = OpenConfiguredJvLink(
      settings.ProgramDir.empty() ? ProgramDirectory() : settings.ProgramDir);
  ConsoleWindow window(err);
  const auto showFailure = [&window](const std::string& message) {
    window.ShowMessage(message, MessageIcon::Critical, "");
  };
  if (link.host) link.host->onFailure = showFailure;
  if (link.archive) link.archive->onFailure = showFailure;
  WeekRaceList weekRaces;
  err << "ダウンロード " << n << ": " << DownloadButtonCaption(n, settings.StaffDir) << '\n';
  const bool ok = RunDownloadCommand(n, *link.link, settings, window, weekRaces, kSoftwareId,
                                     today ? *today : TodayText());
  window.Flush();
  return ok ? 0 : 1;
}

}  // namespace corvane
