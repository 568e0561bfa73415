// Read-only folders: a store the user cannot write and a workbook folder the user cannot
// write. The download and the export refuse with one message, change no file, and run once
// the folder is writable again. Root ignores permissions, so as root the runs are made as
// the unprivileged user "nobody" in a child process.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include "tests/faults/fault_scenario.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace corvane {
namespace {

namespace fs = std::filesystem;

using testing::DayScenario;
using testing::Snap;
using testing::Snapshot;

#ifndef _WIN32
constexpr uid_t kNobody = 65534;

// Runs `body` in a child process, as "nobody" when this process is root; its exit code, or
// nothing with the reason when the child could not be made or could not drop root.
std::optional<int> RunUnprivileged(const std::function<int()>& body, std::string& reason) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(200);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    reason = "the child process did not run to its end";
    return std::nullopt;
  }
  if (WEXITSTATUS(status) == 200) {
    reason = "running as root and the child cannot become nobody (no setuid right)";
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

// Lets anyone read and write everything under `root` (so "nobody" can), then takes the write
// permission of every folder of `readOnly` away.
void OpenUpThenProtect(const fs::path& root, const std::vector<fs::path>& readOnly) {
  using fs::perms;
  fs::permissions(root, perms::all);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    fs::permissions(entry.path(), entry.is_directory() ? perms::all : perms::owner_read | perms::owner_write | perms::group_read | perms::group_write | perms::others_read | perms::others_write);
  for (const fs::path& top : readOnly) {
    if (!fs::is_directory(top)) continue;
    std::vector<fs::path> folders = {top};
    for (const auto& entry : fs::recursive_directory_iterator(top))
      if (entry.is_directory()) folders.push_back(entry.path());
    for (const fs::path& folder : folders)
      fs::permissions(folder, perms::owner_write | perms::group_write | perms::others_write, fs::perm_options::remove);
  }
}

void WriteMessages(const fs::path& file, const std::vector<RecordingWindow>& windows) {
  std::ofstream out(file, std::ios::binary);
  for (const RecordingWindow& w : windows) out << w.messages.size() << "\n";
  for (const RecordingWindow& w : windows)
    for (const auto& m : w.messages) out << m.text << "\n--\n";
}
#endif

TEST(ReadOnlyFolder, ADownloadIntoAReadOnlyStoreChangesNothingAndSaysSoOncePerCommand) {
#ifdef _WIN32
  GTEST_SKIP() << "permissions are tried with fork and setuid";
#else
  // The reference: the later download on top of the earlier one, where nothing is protected.
  DayScenario reference;
  ASSERT_TRUE(reference.Download(reference.oldArchive));
  ASSERT_TRUE(reference.Download(reference.newArchive));
  const Snapshot after = Snap(reference.Store());

  struct Case {
    const char* what;
    std::vector<std::string> folders;  // made read-only, relative to the store
  };
  for (const Case& c : {Case{"the whole store", {"RACE", "MASTER", "STAFF", "ODDS"}},
                        Case{"the real-time folder", {"ODDS"}}}) {
    DayScenario day;
    ASSERT_TRUE(day.Download(day.oldArchive));
    const Snapshot before = Snap(day.Store());
    std::vector<fs::path> readOnly;
    for (const std::string& f : c.folders) readOnly.push_back(day.Store() / f);
    OpenUpThenProtect(day.box.Root(), readOnly);

    const fs::path report = day.box.Root() / "messages.txt";
    std::string reason;
    const std::optional<int> code = RunUnprivileged(
        [&] {
          std::vector<RecordingWindow> windows;
          const bool ok = day.Download(day.newArchive, windows);
          WriteMessages(report, windows);
          return ok ? 1 : 0;
        },
        reason);
    if (!code) GTEST_SKIP() << reason;
    EXPECT_EQ(*code, 0) << c.what << ": the download reported success";
    const std::string messages = testing::ReadBytes(report);
    const Snapshot now = Snap(day.Store());
    if (std::string(c.what) == "the whole store") {
      EXPECT_EQ(testing::Differences(before, now), "") << c.what;
      EXPECT_TRUE(messages.starts_with("1\n1\n")) << c.what << "\n" << messages;
    } else {
      EXPECT_EQ(testing::TornFiles(before, after, now), "") << c.what;
      EXPECT_TRUE(messages.starts_with("0\n1\n")) << c.what << "\n" << messages;
    }
    EXPECT_NE(messages.find("Err 70 書き込みできません。"), std::string::npos) << c.what << "\n" << messages;

    // Writable again: the next download completes.
    OpenUpThenProtect(day.box.Root(), {});
    EXPECT_TRUE(day.Download(day.newArchive)) << c.what;
    EXPECT_EQ(testing::Differences(after, Snap(day.Store())), "") << c.what;
  }
#endif
}

TEST(ReadOnlyFolder, AnExportIntoAReadOnlyWorkbookFolderKeepsTheWorkbookAndNamesIt) {
#ifdef _WIN32
  GTEST_SKIP() << "permissions are tried with fork and setuid";
#else
  DayScenario day;
  ASSERT_TRUE(day.Download(day.newArchive));
  RecordingWindow first;
  ASSERT_TRUE(day.Export(first, {"202405260501"}).ok);
  const Snapshot before = Snap(day.Workbooks());
  ASSERT_EQ(before.size(), 1u);
  OpenUpThenProtect(day.box.Root(), {day.Workbooks()});

  const fs::path report = day.box.Root() / "messages.txt";
  std::string reason;
  const std::optional<int> code = RunUnprivileged(
      [&] {
        RecordingWindow window;
        const ExportResult result = day.Export(window);
        WriteMessages(report, {window});
        return result.ok ? 1 : 0;
      },
      reason);
  if (!code) GTEST_SKIP() << reason;
  EXPECT_EQ(*code, 0) << "the export reported success";
  EXPECT_EQ(Snap(day.Workbooks()), before);
  const std::string messages = testing::ReadBytes(report);
  EXPECT_TRUE(messages.starts_with("1\n")) << messages;
  const std::string name = before.begin()->first.substr(5);  // after "2024/"
  EXPECT_NE(messages.find(name), std::string::npos) << messages;

  OpenUpThenProtect(day.box.Root(), {});
  RecordingWindow again;
  EXPECT_TRUE(day.Export(again).ok);
  EXPECT_NE(Snap(day.Workbooks()), before);
#endif
}

}  // namespace
}  // namespace corvane
