// Record files of hostile sizes: a line record file without any line break, and a file of
// more than 2^31 short slots. Reading them must cost no more memory than one record, and the
// slot count must not wrap. The big files are sparse: they cost no disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "records/jv_hyo3.h"
#include "records/odds_common.h"
#include "records/record_reader.h"
#include "records/v_tan3.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A file of `size` zero bytes without writing them.
void MakeSparseFile(const fs::path& path, std::uintmax_t size) {
  testing::WriteBytes(path, "");
  fs::resize_file(path, size);
}

#ifndef _WIN32
// Runs `body` in a child process; its exit code (or -1) and the child's peak resident size
// in KiB.
template <typename Body>
int RunInChild(Body body, long& peakKiB) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  struct rusage usage {};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return -1;
  peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

TEST(HostileRecordFiles, ALineFileWithoutLineBreaksCostsNoMoreThanARecord) {
#ifdef _WIN32
  GTEST_SKIP() << "measured with fork and wait4";
#else
  TempFolder dir;
  const fs::path file = dir.path() / "2024" / "20240526" / "O6202405260511.odz";
  fs::create_directories(file.parent_path());
  constexpr std::uintmax_t kSize = std::uintmax_t{300} << 20;
  MakeSparseFile(file, kSize);

  struct rusage self {};
  ::getrusage(RUSAGE_SELF, &self);
  long peak = 0;
  const int code = RunInChild(
      [&] {
        // Every way the trifecta odds and vote readers take a line: last line, first line, a
        // series read slot by slot, the slot at a time.
        vTan3 odds(OddsFolders{{}, dir.path()});
        if (!odds.Jv_Open_Loop(file) || odds.RecordBytes().size() > vTan3::kLength) return 1;
        if (!odds.Jv_REAL_TIME(file) || odds.Count() != 1) return 2;
        odds.Jv_Read(1);
        if (odds.RecordBytes().size() > vTan3::kLength) return 3;
        odds.Jv_Close();
        if (!odds.Jv_Open_Time("2024/20240526/O6202405260511", "202405261200")) return 4;
        if (odds.RecordBytes().size() > vTan3::kLength) return 5;
        JvHyo3 votes;
        if (!votes.Jv_Open_Loop(file) || votes.RecordBytes().size() > JvHyo3::kLength) return 6;
        return 0;
      },
      peak);
  EXPECT_EQ(code, 0);
  // The child starts with what this process holds; reading 300 MB whole would add 300 MB.
  EXPECT_LT(peak, self.ru_maxrss + 64 * 1024) << "peak " << peak << " KiB";
#endif
}

TEST(HostileRecordFiles, SlotCountsPastTwoToTheThirtyFirstDoNotWrap) {
  TempFolder dir;
  const fs::path file = dir.path() / "many.txt";
  constexpr std::int64_t kSlots = (std::int64_t{1} << 31) + 3;
  constexpr std::size_t kLength = 2;
  MakeSparseFile(file, static_cast<std::uintmax_t>(kSlots) * kLength);

  static const RecordLayout layout("XX", kLength, {Field("id", 1, 2)});
  RecordReader reader(layout);
  ASSERT_TRUE(reader.Jv_Open(file));
  EXPECT_EQ(reader.Count(), kSlots);
  EXPECT_EQ(reader.RecordBytes(), std::string(kLength, '\0'));  // the last slot, past 4 GB

  auto series = SlotSeries::OpenSlots(file, kLength);
  ASSERT_TRUE(series);
  EXPECT_EQ(series->Count(), kSlots);
  std::string slot;
  EXPECT_TRUE(series->Read(kSlots, slot));
  EXPECT_FALSE(series->Read(kSlots + 1, slot));
}

}  // namespace
}  // namespace corvane
