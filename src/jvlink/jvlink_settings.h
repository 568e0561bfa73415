// The JV-Link settings file, `jvlink.ini` beside the program, section "JVLink": "SavePath" (the
// archive folder; a relative path counts from the program folder), and "Host" with "TokenFile"
// for a link served by the JV-Link host. An installed program's folder is not the user's to
// write: there a jvlink.ini in the user's configuration folder (core/user_folder.h) comes
// first, and a changed SavePath is written there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The folder the build generates the sample archive into, beside the program.
inline constexpr const char* kDefaultSavePath = "sample-archive";

// The jvlink.ini in use: the user's when the program folder is not writable and the user has
// one, else the one beside the program.
std::filesystem::path JvLinkIniPath(const std::filesystem::path& programDir);

// The value of `key` in section JVLink, blanks and one pair of quotes around it removed;
// nothing when the file or the key is missing.
std::optional<std::string> ReadJvLinkSetting(const std::filesystem::path& programDir,
                                             std::string_view key);

// The SavePath value as written (UTF-8), or kDefaultSavePath when the file or key is missing
// or empty.
std::string ReadSavePathSetting(const std::filesystem::path& programDir);

// The folder a SavePath value names: absolute as it is, relative against the program folder.
std::filesystem::path ResolveSavePath(const std::filesystem::path& programDir,
                                      const std::string& value);

// Writes SavePath, keeping every other line of the file in use, into the jvlink.ini of the
// folder the program writes to; a temporary file then a rename, so a failed write leaves the
// old file intact. False when the write fails.
bool WriteSavePathSetting(const std::filesystem::path& programDir, const std::string& value);

}  // namespace corvane
