/*
 * Picks where the program writes. It uses the program folder when a probe file can be made there.
 * Otherwise it uses a per-user configuration folder named by the environment, creating it when
 * missing, and keeps the program folder when that fails too.
 */
#include "core/user_folder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#define CORVANE_GETPID _getpid
#else
#include <unistd.h>
#define CORVANE_GETPID getpid
#endif

namespace corvane {

namespace fs = std::filesystem;

std::optional<fs::path> ReadEnvironment(const char* name) {
#ifdef _WIN32
  // Wide, so a user name outside the ANSI code page still gives the right folder.
  const std::string narrow(name);
  // Widens the name one char at a time, which is correct for the ASCII variable names used here.
  const wchar_t* value = _wgetenv(std::wstring(narrow.begin(), narrow.end()).c_str());
#else
  const char* value = std::getenv(name);
#endif
  if (value == nullptr || *value == 0) return std::nullopt;
  return fs::path(value);
}

bool IsWritableFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  // The process id in the probe name lets two processes probing at once use different files.
  const fs::path probe = folder / (".corvane-probe-" + std::to_string(CORVANE_GETPID()));
  bool made = false;
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    made = static_cast<bool>(out);
  }
  // The probe is removed only when it was made; a failed removal still leaves the folder counted
  // as writable.
  if (made) fs::remove(probe, ec);
  return made;
}

std::optional<fs::path> UserConfigFolder(const EnvironmentLookup& env) {
#ifdef _WIN32
  if (const auto appData = env("APPDATA")) return *appData / "Corvane";
#else
  // A relative XDG_CONFIG_HOME is ignored and falls through to HOME.
  if (const auto xdg = env("XDG_CONFIG_HOME"); xdg && xdg->is_absolute()) return *xdg / "corvane";
  if (const auto home = env("HOME")) return *home / ".config" / "corvane";
#endif
  return std::nullopt;
}

fs::path UserFolder(const fs::path& programDir, const EnvironmentLookup& env) {
  if (IsWritableFolder(programDir)) return programDir;
  const std::optional<fs::path> config = UserConfigFolder(env);
  if (!config) return programDir;
  std::error_code ec;
  fs::create_directories(*config, ec);
  // Decided by whether the folder exists afterwards, not by ec, so an existing folder counts and a
  // failed creation falls back.
  return fs::is_directory(*config, ec) ? *config : programDir;
}

}  // namespace corvane
