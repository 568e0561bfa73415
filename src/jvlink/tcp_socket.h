// TCP connections for the remote JV-Link host: the client's connection and the host's
// listening socket. The one place that touches sockets: POSIX and Winsock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "jvlink/byte_channel.h"

namespace corvane {

// "HOST:PORT" ("[v6]:PORT" too; ":PORT" or "PORT" alone leave the host empty) into its parts.
// False when the port is not a number from 0 to 65535.
bool SplitHostPort(std::string_view text, std::string& host, std::string& port);

// A connection to HOST:PORT; null with `error` set when none can be made.
std::unique_ptr<ByteChannel> ConnectTcp(const std::string& host, const std::string& port,
                                        std::string& error);

class TcpListener {
 public:
  // Listens on `host` (empty: the loopback address) and `port` ("0": a free one).
  static std::unique_ptr<TcpListener> Listen(const std::string& host, const std::string& port,
                                             std::string& error);
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  // The address and port it listens on, as HOST:PORT.
  const std::string& Address() const { return address_; }
  // The next client; `peer` names it. Null with `error` set when accepting failed.
  std::unique_ptr<ByteChannel> Accept(std::string& peer, std::string& error);

 private:
  TcpListener(std::intptr_t socket, std::string address);
  std::intptr_t socket_;
  std::string address_;
};

}  // namespace corvane
