// A fresh folder per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace corvane::testing {

// Owns one empty folder under the system temp directory for the life of a test; the destructor
// deletes the folder and everything written into it.
class TempFolder {
 public:
  // Names the folder after the running test, plus the process id on POSIX, so separate test
  // processes do not share it; outside a test only the prefix is used.
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "corvane_shell_";
    if (info) name += std::string(info->test_suite_name()) + "_" + info->name();
#ifndef _WIN32
    name += "_" + std::to_string(::getpid());
#endif
    // A '/' in a test name would nest folders, so it is replaced.
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    // Clears anything left by an earlier run of the same test.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // Uses the error_code overload so a failed removal cannot throw from the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  // Copies are refused because each copy's destructor would delete the same folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& part) const { return path_ / part; }
  // The folder as settings text, ending in the native separator.
  std::string Text() const {
    std::string s = path_.string();
    return s + static_cast<char>(std::filesystem::path::preferred_separator);
  }

 private:
  std::filesystem::path path_;
};

// A missing file yields an empty string.
inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the parent folders first; binary mode writes every byte, CRLF pairs included, unchanged.
inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace corvane::testing
