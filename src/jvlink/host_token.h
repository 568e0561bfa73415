// The token a remote client presents to the JV-Link host: read from a file on both machines,
// never sent itself. The client answers the host's fresh challenge with HMAC-SHA-256 keyed by
// the token; the host compares that answer in constant time.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

// The token in `file`: its bytes without the blanks and line ends around them. False with
// `error` set when the file cannot be read or holds no token.
bool ReadTokenFile(const std::filesystem::path& file, std::string& token, std::string& error);

// What a client holding `token` answers to `challenge` (32 bytes).
std::string TokenProof(std::string_view token, std::string_view challenge);

// A fresh random challenge of kChallengeSize bytes.
std::string NewChallenge();

}  // namespace corvane
