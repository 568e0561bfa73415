// Where the program writes its own files (the settings file, the data folders given as
// relative paths, its working copy of the template, its jvlink.ini): the program's folder when
// it may write there, as a portable folder does; else the user's configuration folder, so an
// installed copy (under /usr, or Program Files) works for every user.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace corvane {

// One environment variable as a path; nothing when it is unset or empty.
using EnvironmentLookup = std::function<std::optional<std::filesystem::path>(const char* name)>;
std::optional<std::filesystem::path> ReadEnvironment(const char* name);

// True when a file can be made in `folder` (a probe file is made and removed again).
bool IsWritableFolder(const std::filesystem::path& folder);

// The user's configuration folder for this program: $XDG_CONFIG_HOME/corvane (an absolute
// XDG_CONFIG_HOME only, as the XDG base-directory rules have it), else ~/.config/corvane; on Windows
// %APPDATA%\Corvane. Nothing when the environment names no such place.
std::optional<std::filesystem::path> UserConfigFolder(
    const EnvironmentLookup& env = ReadEnvironment);

// The program folder when it is writable; else the user's configuration folder, made when
// missing. When neither works the program folder is kept, and writes there fail visibly.
std::filesystem::path UserFolder(const std::filesystem::path& programDir,
                                 const EnvironmentLookup& env = ReadEnvironment);

}  // namespace corvane
