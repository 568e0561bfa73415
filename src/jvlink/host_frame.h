// Frames of the host protocol: a 4-byte little-endian payload length, then the payload. A
// frame is never larger than kMaxFramePayload, so neither side ever holds more than one record
// (the largest JV-Data record is 102,890 bytes; JV-Link's read buffer is 120,000) plus its
// file name and a few numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jvlink/byte_channel.h"

namespace corvane {

inline constexpr std::size_t kMaxFramePayload = 128 * 1024;

enum class FrameStatus {
  Ok,         // a whole frame
  End,        // the stream ended cleanly between frames
  Truncated,  // the stream ended inside a frame
  Oversized,  // the length is larger than kMaxFramePayload
  Failed,     // a read error or a timeout
};

// Reads frames through a buffer of its own, so small frames cost no read call each.
class FrameReader {
 public:
  explicit FrameReader(ByteChannel& channel);

  // The next frame's payload into `payload` (its capacity is reused).
  FrameStatus Next(std::string& payload);
  // What went wrong with the last Next, in words.
  const std::string& Error() const { return error_; }

 private:
  // Makes at least `count` bytes available; false at the end or on an error.
  bool Fill(std::size_t count);

  ByteChannel& channel_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool failed_ = false;
  std::string error_;
};

// Collects frames and writes them in one go, so a batch of records costs one write call.
class FrameWriter {
 public:
  explicit FrameWriter(ByteChannel& channel) : channel_(channel) {}

  // Queues one frame; false (and nothing queued) when the payload is too large.
  bool Add(std::string_view payload);
  std::size_t Pending() const { return pending_.size(); }
  // Writes what is queued; false on a write error (Error() says which).
  bool Flush();
  std::string Error() const { return channel_.Error(); }

 private:
  ByteChannel& channel_;
  std::string pending_;
};

}  // namespace corvane
