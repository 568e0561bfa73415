// The download tab's "データベース更新" button: the same run as `corvane db`, with the files
// done in the first label and the database's path (or what went wrong) in the second.
#include "db/database_update.h"
#include "shell/app/main_window.h"

namespace corvane {

void MainWindow::OnDatabaseButton() {
  RunCommand([this] {
    const std::filesystem::path database = DefaultDatabasePath(settings_.SettingsPath);
    SetDownloadLabel(0, "データベース更新中");
    SetDownloadLabel(1, "");
    LetEventsThrough();
    std::string lastLine;
    DatabaseProgress progress;
    progress.message = [&lastLine](const std::string& line) { lastLine = line; };
    progress.files = [this](std::int64_t done, std::int64_t total) {
      SetDownloadLabel(0, "データベース更新中: " + std::to_string(done) + " / " +
                              std::to_string(total) + " ファイル");
      LetEventsThrough();
    };
    const DatabaseUpdateResult result =
        UpdateDatabase(StoreFolders::From(settings_), database, progress);
    if (!result.written) {
      SetDownloadLabel(0, "データベース更新に失敗しました");
      ShowMessage(result.error, MessageIcon::Critical, "データベース更新");
      return;
    }
    SetDownloadLabel(0, lastLine);
    const std::u8string path = database.u8string();
    SetDownloadLabel(1, "データベース: " + std::string(path.begin(), path.end()));
  });
}

}  // namespace corvane
