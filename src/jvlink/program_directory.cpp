/*
 * Finds the running executable's folder: on Windows from the module file name, elsewhere from
 * /proc/self/exe, with the current folder as the fallback.
 */
#include "jvlink/program_directory.h"

#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace corvane {

namespace fs = std::filesystem;

fs::path ProgramDirectory() {
  std::error_code ec;
#ifdef _WIN32
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // Zero means the call failed, which leads to the current-folder fallback.
    if (n == 0) break;
    // n equal to the buffer size means the name was cut short, so the buffer doubles and the call
    // repeats.
    if (n < buffer.size()) {
      buffer.resize(n);
      return fs::path(buffer).parent_path();
    }
    buffer.resize(buffer.size() * 2);
  }
#else
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return exe.parent_path();
#endif
  // With ec set, current_path returns an empty path instead of throwing.
  return fs::current_path(ec);
}

}  // namespace corvane
