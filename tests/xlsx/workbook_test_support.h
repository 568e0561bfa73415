// Helpers for workbook tests: openpyxl (Debian's, run by /usr/bin/python3) as an independent
// reader of the files we write, in the test's own folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane::testing {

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
