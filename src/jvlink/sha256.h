// SHA-256 and HMAC-SHA-256, for the host's token proof: a client proves it holds the token by
// a keyed digest of a fresh challenge, so the token itself never crosses the network.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::string_view data);
Sha256Digest HmacSha256(std::string_view key, std::string_view message);

// Equal lengths and bytes, in a time that depends on the length only.
bool SameBytesConstantTime(std::string_view a, std::string_view b);

}  // namespace corvane
