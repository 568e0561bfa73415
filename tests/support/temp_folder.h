// A folder of its own for a test, removed afterwards.
//
// ctest runs every test as its own process, several at once, and the same tests may run in
// two build trees of one checkout at the same time; a name made from the test's name alone
// would be shared by those processes, and one would remove the folder under the other. So the
// name also carries the process id, a random number and a per-process serial, and the folder
// is claimed by creating it: a name that already exists is never reused.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "tests/support/file_bytes.h"

namespace corvane::testing {

namespace temp_folder_detail {

inline long ProcessId() {
#ifdef _WIN32
  return static_cast<long>(::_getpid());
#else
  return static_cast<long>(::getpid());
#endif
}

// "Suite_Test" of the running test, the suite's name in a suite's own setup, letters, digits
// and '_' only (parameterised names hold '/'), short enough for any temporary folder.
inline std::string RunningTestLabel() {
  const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
  std::string label = "test";
  if (const ::testing::TestInfo* info = unit->current_test_info())
    label = std::string(info->test_suite_name()) + "_" + info->name();
  else if (const ::testing::TestSuite* suite = unit->current_test_suite())
    label = suite->name();
  return label;
}

inline std::string FolderLabel(std::string_view label) {
  constexpr std::size_t kMost = 48;
  std::string out;
  for (char c : label.substr(0, kMost)) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    out += plain ? c : '_';
  }
  return out;
}

}  // namespace temp_folder_detail

class TempFolder {
 public:
  // Named after the running test, or after the suite when made in SetUpTestSuite.
  TempFolder() : TempFolder(temp_folder_detail::RunningTestLabel()) {}

  explicit TempFolder(std::string_view label) {
    static std::atomic<unsigned> serial{0};
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    const std::string stem = "corvane_" + temp_folder_detail::FolderLabel(label) + "_" +
                             std::to_string(temp_folder_detail::ProcessId()) + "_";
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = base / (stem + std::to_string(random()) + "_" + std::to_string(serial++));
      std::error_code ec;
      if (std::filesystem::create_directory(path_, ec)) return;
    }
    throw std::runtime_error("no temporary folder could be made in " + base.string());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // A path inside the folder; `relative` is UTF-8 and may hold '/'.
  std::filesystem::path operator/(std::string_view relative) const {
    return path_ / Utf8Path(relative);
  }

  // The folder as settings hold a folder: its text ending in the native separator.
  std::string Text() const {
    return path_.string() + static_cast<char>(std::filesystem::path::preferred_separator);
  }

  // Writes a file inside the folder (making the folders on the way) and returns its path.
  std::filesystem::path Write(std::string_view relative, const std::string& bytes) const {
    const std::filesystem::path file = *this / relative;
    EXPECT_TRUE(WriteBytes(file, bytes)) << "cannot write " << file;
    return file;
  }

  std::string Read(std::string_view relative) const { return ReadBytes(*this / relative); }

 private:
  std::filesystem::path path_;
};

}  // namespace corvane::testing
