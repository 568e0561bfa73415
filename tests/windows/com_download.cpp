// com_download SETTINGS N TODAY: download button N into the store of the settings file with
// JV-Link's COM object called in this process, as `corvane download N` does with its link.
// The Windows tests use it to run the COM path as a program of its own where the build has no
// JV-Link host to go through.
#include <iostream>
#include <string>

#include "acquire/download_commands.h"
#include "jvlink/com_jv_link.h"
#include "shell/console_window.h"
#include "shell/settings_file.h"

int main(int argc, char** argv) {
  using namespace corvane;
  if (argc != 4 || std::string(argv[2]).size() != 1 || argv[2][0] < '0' || argv[2][0] > '9') {
    std::cerr << "usage: com_download SETTINGS N TODAY\n";
    return 2;
  }
  const Settings settings = LoadSettings(argv[1], ProgramDirectory());
  ComJvLink link;
  if (!link.Available()) std::cerr << link.StartupError() << '\n';
  ConsoleWindow window(std::cerr);
  WeekRaceList weekRaces;
  const bool ok = RunDownloadCommand(argv[2][0] - '0', link, settings, window, weekRaces,
                                     kSoftwareId, argv[3]);
  window.Flush();
  if (!link.LastError().empty()) std::cerr << link.LastError() << '\n';
  return ok ? 0 : 1;
}
