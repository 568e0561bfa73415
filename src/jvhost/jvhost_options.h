// corvane-jvhost [--archive DIR] [--listen HOST:PORT --token-file FILE]  (or --version)
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

inline constexpr const char* kJvHostUsage =
    "usage: corvane-jvhost [--archive DIR] [--listen HOST:PORT --token-file FILE] | --version";

struct JvHostOptions {
  std::optional<std::filesystem::path> archive;  // serve this archive instead of JV-Link
  std::optional<std::string> listen;             // serve TCP here instead of the parent
  std::optional<std::filesystem::path> tokenFile;
};

// False with `error` set for unknown or incomplete options, and for --listen without
// --token-file (a network host always asks for a token).
bool ParseJvHostOptions(const std::vector<std::string>& args, JvHostOptions& options,
                        std::string& error);

}  // namespace corvane
