// Whole-part compression for the zip package: a part is deflated in one call, with its CRC
// and size, so the archive can take it as stored-compressed data and never runs its own
// (slower, streaming) compressor over it. libdeflate where the build has it, zlib otherwise.
#pragma once

#include <cstdint>
#include <memory>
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

// Deflates a part handed over in pieces, for a part too large to hold as one text: zlib's
// streaming compressor at its fastest level, the CRC and size counted as the pieces come.
class DeflateStream {
 public:
  DeflateStream();
  ~DeflateStream();
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;

  void Add(std::string_view bytes);
  // The whole stream; no piece may follow.
  DeflatedPart Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The part's bytes again; returns false when the stream is damaged or not `part.size` long.
bool Inflate(const DeflatedPart& part, std::string& out);

}  // namespace corvane::xlsx
