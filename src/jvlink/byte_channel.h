// A two-way byte stream between the JV-Link host and its client: a child's pipes, the host's
// own standard streams, or a TCP connection. The frames of the host protocol ride on it.
#pragma once

#include <cstddef>
#include <string>

namespace corvane {

class ByteChannel {
 public:
  virtual ~ByteChannel() = default;

  // Up to `size` bytes into `data`: the count read, 0 at the end of the stream, -1 on an
  // error (Error() says which) or when a read timeout ran out.
  virtual long ReadSome(char* data, std::size_t size) = 0;
  // All `size` bytes; false on an error.
  virtual bool WriteAll(const char* data, std::size_t size) = 0;
  // Reads give up after `milliseconds` without data (0: wait for ever). False where the
  // channel cannot time out.
  virtual bool SetReadTimeout(int milliseconds) {
    (void)milliseconds;
    return false;
  }
  // Why the last read or write failed.
  virtual std::string Error() const = 0;
};

}  // namespace corvane
