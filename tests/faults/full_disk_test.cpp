// A disk that fills up during a download or an export: every record file and workbook is
// afterwards either as it was or as a clean run writes it, never torn; the user hears of it
// once per command; and once there is room again, the next run completes and leaves exactly
// what a clean run leaves. The disk fills at every single file step in turn (an injected
// ENOSPC), and on a real small tmpfs where mounting is allowed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "tests/faults/fault_scenario.h"

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace corvane {
namespace {

namespace fs = std::filesystem;

using testing::CountingFault;
using testing::DayScenario;
using testing::Snap;
using testing::Snapshot;

// The messages of a command that failed on a full disk: one, saying so.
void ExpectOneDiskFullMessage(const RecordingWindow& window, const std::string& what) {
  std::string all;
  for (const auto& m : window.messages) all += m.text + "\n--\n";
  ASSERT_EQ(window.messages.size(), 1u) << what << "\n" << all;
  EXPECT_NE(window.messages[0].text.find("Err 61 "), std::string::npos) << what << "\n" << window.messages[0].text;
}

TEST(FullDisk, EveryWriteOfADownloadFailingLeavesOldOrNewFilesAndTheNextRunCompletes) {
  DayScenario day;
  ASSERT_TRUE(day.Download(day.oldArchive));
  const Snapshot before = Snap(day.Store());
  long steps = 0;
  {
    CountingFault count;
    ASSERT_TRUE(day.Download(day.newArchive));
    steps = count.Steps();
  }
  const Snapshot after = Snap(day.Store());
  ASSERT_GT(steps, 20);
  ASSERT_NE(before, after);

  for (long k = 1; k <= steps; ++k) {
    const std::string at = "disk full from step " + std::to_string(k) + " of " + std::to_string(steps);
    testing::Restore(day.Store(), before);
    std::vector<RecordingWindow> windows;
    {
      CountingFault full(k);
      EXPECT_FALSE(day.Download(day.newArchive, windows)) << at;
    }
    const Snapshot now = Snap(day.Store());
    EXPECT_EQ(testing::TornFiles(before, after, now), "") << at;
    EXPECT_TRUE(testing::TemporaryLeftovers(day.Store()).empty()) << at;
    // The command that met the full disk says so once; one that ran after it on the full
    // disk may say so once too, never once per file or race.
    ASSERT_FALSE(windows[0].messages.empty() && windows[1].messages.empty()) << at;
    for (const RecordingWindow& window : windows)
      if (!window.messages.empty()) ExpectOneDiskFullMessage(window, at);

    std::vector<RecordingWindow> again;
    EXPECT_TRUE(day.Download(day.newArchive, again)) << at;
    EXPECT_EQ(testing::Differences(after, Snap(day.Store())), "") << at;
    if (::testing::Test::HasFailure()) break;  // one broken step says enough
  }
}

TEST(FullDisk, EveryWriteOfAnExportFailingLeavesTheOldWorkbookAndTheNextRunCompletes) {
  DayScenario day;
  ASSERT_TRUE(day.Download(day.newArchive));
  RecordingWindow first;
  ASSERT_TRUE(day.Export(first, {"202405260501"}).ok);
  const Snapshot before = Snap(day.Workbooks());
  ASSERT_EQ(before.size(), 1u);
  long steps = 0;
  {
    CountingFault count;
    RecordingWindow window;
    ASSERT_TRUE(day.Export(window).ok);
    steps = count.Steps();
  }
  const Snapshot after = Snap(day.Workbooks());
  ASSERT_GE(steps, 3);
  ASSERT_NE(before, after);

  for (long k = 1; k <= steps; ++k) {
    const std::string at = "disk full from step " + std::to_string(k) + " of " + std::to_string(steps);
    testing::Restore(day.Workbooks(), before);
    RecordingWindow window;
    {
      CountingFault full(k);
      EXPECT_FALSE(day.Export(window).ok) << at;
    }
    EXPECT_EQ(Snap(day.Workbooks()), before) << at;
    EXPECT_TRUE(testing::TemporaryLeftovers(day.Workbooks()).empty()) << at;
    ASSERT_EQ(window.messages.size(), 1u) << at;
    EXPECT_NE(window.messages[0].text.find(before.begin()->first.substr(5)), std::string::npos)
        << at << "\n" << window.messages[0].text;  // the workbook's name (after "2024/")

    RecordingWindow again;
    EXPECT_TRUE(day.Export(again).ok) << at;
    EXPECT_EQ(testing::Differences(after, Snap(day.Workbooks())), "") << at;
    if (::testing::Test::HasFailure()) break;
  }
}

#ifndef _WIN32
// A small tmpfs mounted over a folder for as long as it lives; Mounted() false (with the
// reason) where mounting is not allowed, as in most containers without the right.
class SmallTmpfs {
 public:
  SmallTmpfs(const fs::path& at, std::size_t bytes) : at_(at) {
    fs::create_directories(at_);
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      reason_ = std::string("mount -t tmpfs refused: ") + std::strerror(errno);
    }
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  ~SmallTmpfs() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Reason() const { return reason_; }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string reason_;
};

// Fills the disk of `folder` until at most `room` bytes are left; the filler file's path.
fs::path FillDisk(const fs::path& folder, std::uintmax_t room) {
  const fs::path filler = folder / "filler.bin";
  std::FILE* f = std::fopen(filler.c_str(), "wb");
  if (f == nullptr) return filler;
  const std::string block(4096, 'f');
  for (;;) {
    const fs::space_info space = fs::space(folder);
    if (space.available <= room) break;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uintmax_t>(block.size(), space.available - room));
    if (std::fwrite(block.data(), 1, n, f) != n || std::fflush(f) != 0) break;
  }
  std::fclose(f);
  return filler;
}

TEST(FullDisk, ARealFullTmpfsLeavesOldOrNewFilesAndTheNextRunCompletes) {
  DayScenario day;
  const fs::path disk = day.box.Root() / "disk";
  SmallTmpfs tmpfs(disk, 4 << 20);
  if (!tmpfs.Mounted()) GTEST_SKIP() << tmpfs.Reason() << "; the injected full disk tests still ran";
  // The whole store lives on the small disk.
  Settings& s = day.box.settings;
  for (std::string* folder : {&s.DirDen, &s.DirUma, &s.DirStf, &s.DirOdz, &s.DirXls}) {
    const fs::path path = fs::path(*folder).parent_path();
    *folder = (disk / path.filename()).string() + "/";
  }
  ASSERT_TRUE(day.Download(day.oldArchive));
  const Snapshot before = Snap(disk);
  ASSERT_TRUE(day.Download(day.newArchive));
  const Snapshot after = Snap(disk);
  // The export of the whole day over a workbook that holds one race, and what it writes.
  RecordingWindow window0, window1;
  ASSERT_TRUE(day.Export(window0, {"202405260501"}).ok);
  const Snapshot oneRace = Snap(disk);
  const Snapshot smaller = Snap(day.Workbooks());
  ASSERT_TRUE(day.Export(window1).ok);
  const Snapshot wholeDay = Snap(day.Workbooks());
  ASSERT_NE(smaller, wholeDay);

  // The room left ranges from none to about what the download needs.
  for (std::uintmax_t room : {0u, 4096u, 12288u, 24576u, 49152u}) {
    const std::string at = std::to_string(room) + " bytes left";
    testing::Restore(disk, before);
    const fs::path filler = FillDisk(disk, room);
    std::vector<RecordingWindow> windows;
    day.Download(day.newArchive, windows);
    Snapshot now = Snap(disk);
    now.erase("filler.bin");
    EXPECT_EQ(testing::TornFiles(before, after, now), "") << at;
    for (const RecordingWindow& window : windows)
      EXPECT_LE(window.messages.size(), 1u) << at;
    fs::remove(filler);
    EXPECT_TRUE(day.Download(day.newArchive)) << at;
    EXPECT_EQ(testing::Differences(after, Snap(disk)), "") << at;

    // The export into the full disk: the workbook is the previous one or the new one.
    testing::Restore(disk, oneRace);
    const fs::path filler2 = FillDisk(disk, room);
    RecordingWindow window;
    const ExportResult result = day.Export(window);
    const Snapshot books = Snap(day.Workbooks());
    EXPECT_TRUE(books == smaller || books == wholeDay) << at;
    EXPECT_EQ(result.ok, books == wholeDay) << at;
    if (!result.ok) {
      EXPECT_EQ(window.messages.size(), 1u) << at;
    }
    fs::remove(filler2);
    if (books == smaller) {
      RecordingWindow again;
      EXPECT_TRUE(day.Export(again).ok) << at << "\n" << (again.messages.empty() ? "" : again.messages[0].text);
      EXPECT_EQ(testing::Differences(wholeDay, Snap(day.Workbooks())), "") << at;
    }
  }
}
#endif

}  // namespace
}  // namespace corvane
