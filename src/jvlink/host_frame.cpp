/*
 * Moves length-prefixed frames over a ByteChannel. FrameReader pulls bytes in chunks into one
 * buffer and cuts frames out of it in place. FrameWriter appends each header and payload to a
 * pending string and writes the whole batch in Flush.
 */
#include "jvlink/host_frame.h"

#include <algorithm>
#include <cstring>

namespace corvane {
namespace {

constexpr std::size_t kHeader = 4;
constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

FrameReader::FrameReader(ByteChannel& channel)
    : channel_(channel), buffer_(kHeader + kMaxFramePayload + kChunk) {}

bool FrameReader::Fill(std::size_t count) {
  if (end_ - begin_ >= count) return true;
  // A read error is sticky: after one, every Fill that needs more bytes fails without reading
  // again.
  if (failed_) return false;
  // Keep the unread bytes at the front so a whole frame always fits.
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  while (end_ < count) {
    const long n = channel_.ReadSome(buffer_.data() + end_, buffer_.size() - end_);
    // A zero-byte read is the end of the stream, not an error, so failed_ stays false and Next can
    // tell End from Truncated.
    if (n == 0) return false;
    if (n < 0) {
      failed_ = true;
      error_ = channel_.Error();
      return false;
    }
    end_ += static_cast<std::size_t>(n);
  }
  return true;
}

FrameStatus FrameReader::Next(std::string& payload) {
  error_.clear();
  if (!Fill(kHeader)) {
    if (failed_) return FrameStatus::Failed;
    if (end_ == begin_) return FrameStatus::End;
    error_ = "the stream ended inside a frame header";
    return FrameStatus::Truncated;
  }
  const auto* h = reinterpret_cast<const unsigned char*>(buffer_.data() + begin_);
  // Little-endian: header bytes 10 27 00 00 give 0x2710, a payload of 10,000 bytes.
  const std::uint32_t length = std::uint32_t(h[0]) | (std::uint32_t(h[1]) << 8) |
                               (std::uint32_t(h[2]) << 16) | (std::uint32_t(h[3]) << 24);
  if (length > kMaxFramePayload) {
    error_ = "a frame of " + std::to_string(length) + " bytes is larger than the limit of " +
             std::to_string(kMaxFramePayload);
    // begin_ is not advanced here, so a later Next reads the same header and reports Oversized
    // again.
    return FrameStatus::Oversized;
  }
  if (!Fill(kHeader + length)) {
    if (failed_) return FrameStatus::Failed;
    error_ = "the stream ended inside a frame of " + std::to_string(length) + " bytes";
    return FrameStatus::Truncated;
  }
  payload.assign(buffer_.data() + begin_ + kHeader, length);
  begin_ += kHeader + length;
  return FrameStatus::Ok;
}

bool FrameWriter::Add(std::string_view payload) {
  if (payload.size() > kMaxFramePayload) return false;
  const auto n = static_cast<std::uint32_t>(payload.size());
  const char header[kHeader] = {static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff),
                                static_cast<char>((n >> 16) & 0xff),
                                static_cast<char>((n >> 24) & 0xff)};
  pending_.append(header, kHeader);
  pending_.append(payload);
  return true;
}

bool FrameWriter::Flush() {
  if (pending_.empty()) return true;
  const bool ok = channel_.WriteAll(pending_.data(), pending_.size());
  // The queue is emptied even when the write fails, so the next Flush does not resend a failed
  // batch.
  pending_.clear();
  return ok;
}

}  // namespace corvane
