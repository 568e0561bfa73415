/*
 * Supplies both sides of the token handshake. It reads the token file and trims its ends. It
 * computes the HMAC-SHA-256 proof of a challenge keyed by the token. It draws the random challenge
 * bytes the host sends.
 */
#include "jvlink/host_token.h"

#include <fstream>
#include <iterator>
#include <random>

#include "jvlink/host_messages.h"
#include "jvlink/sha256.h"

namespace corvane {

bool ReadTokenFile(const std::filesystem::path& file, std::string& token, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the token file " + file.string() + " cannot be read";
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only these four blank characters are trimmed, and only at the two ends; blanks inside the
  // token stay part of it.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  token = text.substr(b, e - b);
  if (token.empty()) {
    error = "the token file " + file.string() + " holds no token";
    return false;
  }
  return true;
}

std::string TokenProof(std::string_view token, std::string_view challenge) {
  const Sha256Digest mac = HmacSha256(token, challenge);
  // The digest bytes are returned as raw binary, not as hex.
  return std::string(reinterpret_cast<const char*>(mac.data()), mac.size());
}

std::string NewChallenge() {
  std::random_device random;
  std::string challenge(kChallengeSize, '\0');
  // Each random_device draw fills four bytes, low byte first; the inner bound stops at the end
  // when the size is not a multiple of four.
  for (std::size_t i = 0; i < challenge.size(); i += 4) {
    const unsigned v = random();
    for (std::size_t j = 0; j < 4 && i + j < challenge.size(); ++j)
      challenge[i + j] = static_cast<char>((v >> (8 * j)) & 0xff);
  }
  return challenge;
}

}  // namespace corvane
