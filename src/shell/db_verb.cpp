// corvane db [--out FILE]: the store into an SQLite database (corvane.sqlite beside the
// settings file unless --out names another), loading only what changed since the last run.
// The database path goes to stdout; progress, skipped folders and damaged files to stderr.
#include <ostream>
#include <string>

#include "db/database_update.h"
#include "shell/command_line.h"
#include "shell/settings_file.h"

namespace corvane {

int DbVerb(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  std::filesystem::path database;
  for (std::size_t i = 0; i < cl.args.size(); ++i) {
    if (cl.args[i] == "--out" && i + 1 < cl.args.size()) {
      const std::string& text = cl.args[++i];
      database = std::filesystem::path(std::u8string(text.begin(), text.end()));
    } else {
      err << "usage: corvane db [--out FILE]\n";
      return 2;
    }
  }
  const Settings settings = SettingsForCommandLine(cl);
  if (database.empty()) database = DefaultDatabasePath(settings.SettingsPath);

  DatabaseProgress progress;
  progress.message = [&err](const std::string& line) { err << line << '\n'; };
  progress.files = [&err](std::int64_t done, std::int64_t total) {
    err << "データベース更新: " << done << " / " << total << " ファイル\n";
  };
  const DatabaseUpdateResult result =
      UpdateDatabase(StoreFolders::From(settings), database, progress);
  if (!result.written) {
    err << "corvane: " << result.error << '\n';
    return 1;
  }
  const std::u8string path = database.u8string();
  out << std::string(path.begin(), path.end()) << '\n';
  return result.ExitCode();
}

}  // namespace corvane
