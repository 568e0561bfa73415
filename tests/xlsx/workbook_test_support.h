// Helpers for workbook tests: a fresh folder per test, and openpyxl (Debian's, run by
// /usr/bin/python3) as an independent reader of the files we write.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace corvane::testing {

// A folder of its own for the running test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("corvane_" + std::string(info ? info->name() : "test") + "_" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const {
    return path_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct PythonResult {
  int status = -1;
  std::string output;  // stdout and stderr
};

inline bool OpenpyxlAvailable() {
#ifdef _WIN32
  return false;
#else
  static const bool available =
      std::filesystem::exists("/usr/bin/python3") &&
      std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0;
  return available;
#endif
}

// Runs `script` with /usr/bin/python3; `argument` is passed as sys.argv[1].
inline PythonResult RunPython(const TempFolder& folder, const std::string& script, const std::string& argument) {
  PythonResult result;
#ifndef _WIN32
  const std::filesystem::path file = folder.path() / "check.py";
  WriteBytes(file, script);
  const std::string command = "/usr/bin/python3 '" + file.string() + "' '" + argument + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#else
  (void)folder;
  (void)script;
  (void)argument;
#endif
  return result;
}

}  // namespace corvane::testing
