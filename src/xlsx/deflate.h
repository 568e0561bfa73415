// Whole-part compression for the zip package: a part is deflated in one call, with its CRC
// and size, so the archive can take it as stored-compressed data and never runs its own
// (slower, streaming) compressor over it. libdeflate where the build has it, zlib otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane::xlsx {

struct DeflatedPart {
  std::string data;        // raw deflate stream (no zlib or gzip wrapper)
  std::uint64_t size = 0;  // bytes before compression
  std::uint32_t crc = 0;   // CRC-32 of those bytes, as zip records it
};

// Deflates `bytes` at `level` (1 fastest .. 9 smallest).
DeflatedPart Deflate(std::string_view bytes, int level);

// The part's bytes again; returns false when the stream is damaged or not `part.size` long.
bool Inflate(const DeflatedPart& part, std::string& out);

}  // namespace corvane::xlsx
