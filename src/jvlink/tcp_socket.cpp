/*
 * Gives the rest of the program TCP connections as ByteChannel objects, and keeps the Winsock and
 * POSIX differences in a few same-named helpers at the top. ConnectTcp and TcpListener::Listen
 * both resolve the address with getaddrinfo and try each result in turn, leaving the last
 * failure's text in `error`. ConnectTcp and Accept hand each connected socket to a SocketChannel,
 * which owns it, closes it and reports its own failures through Error(). Winsock is started once
 * per process, on the first connect or listen.
 */
#include "jvlink/tcp_socket.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace corvane {
namespace {

#ifdef _WIN32
using Socket = SOCKET;
// The value socket() and accept() return on failure; each new socket is checked against it before
// use.
constexpr Socket kNoSocket = INVALID_SOCKET;
constexpr int kSendFlags = 0;

std::string SocketError() { return "socket error " + std::to_string(WSAGetLastError()); }
void CloseSocket(Socket s) { closesocket(s); }

bool StartSockets(std::string& error) {
  // The lambda runs once, on the first call, and its WSAStartup result is kept, so a failure is
  // reported again on every later call without a retry.
  static const int started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  if (started != 0) error = "Winsock did not start (" + std::to_string(started) + ")";
  return started == 0;
}
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
// MSG_NOSIGNAL makes a send to a peer that has closed fail with an error instead of raising
// SIGPIPE, which would end the process.
constexpr int kSendFlags = MSG_NOSIGNAL;

std::string SocketError() { return std::strerror(errno); }
void CloseSocket(Socket s) { ::close(s); }
bool StartSockets(std::string&) { return true; }
#endif

// Requests and answers are small and go back and forth: send them at once.
void NoDelay(Socket s) {
  int on = 1;
  // A failure here is ignored: the connection still works, though small writes may be held back.
  // The cast fits Winsock's char pointer, and POSIX accepts any pointer.
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

std::string AddressText(const sockaddr* address, socklen_t length) {
  char host[NI_MAXHOST] = "", port[NI_MAXSERV] = "";
  // Only numeric forms are asked for, so no name lookup happens. An IPv6 host is bracketed to
  // match SplitHostPort: ::1 with port 8080 gives [::1]:8080. Any failure gives ?.
  if (getnameinfo(address, length, host, sizeof host, port, sizeof port,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return "?";
  const std::string h = host;
  return (h.find(':') != std::string::npos ? "[" + h + "]" : h) + ":" + port;
}

class SocketChannel : public ByteChannel {
 public:
  // The channel owns the socket and closes it in the destructor, and copying is deleted so that no
  // socket is closed twice.
  explicit SocketChannel(Socket s) : socket_(s) { NoDelay(s); }
  ~SocketChannel() override { CloseSocket(socket_); }
  SocketChannel(const SocketChannel&) = delete;
  SocketChannel& operator=(const SocketChannel&) = delete;

  long ReadSome(char* data, std::size_t size) override {
    // The size is clamped to 0x10000000 bytes so the int that recv takes cannot overflow. A read
    // may return fewer bytes than asked for, and 0 once the peer has closed.
    const int want = static_cast<int>(size > 0x10000000 ? 0x10000000 : size);
    for (;;) {
      const auto n = recv(socket_, data, want, 0);
      if (n >= 0) return static_cast<long>(n);
#ifdef _WIN32
      // An expired SO_RCVTIMEO wait shows up as this code on Windows and as EAGAIN or EWOULDBLOCK
      // on POSIX, and both get the same message.
      if (WSAGetLastError() == WSAETIMEDOUT) {
        error_ = "no answer in time";
        return -1;
      }
#else
      // A signal interrupted the wait before any data came, so the read is tried again.
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        error_ = "no answer in time";
        return -1;
      }
#endif
      error_ = SocketError();
      return -1;
    }
  }

  bool WriteAll(const char* data, std::size_t size) override {
    while (size > 0) {
      // send may take only part of a chunk. The pointer and count move on by what it took, and the
      // loop runs until everything is sent.
      const int chunk = static_cast<int>(size > 0x10000000 ? 0x10000000 : size);
      const auto n = send(socket_, data, chunk, kSendFlags);
      if (n < 0) {
#ifndef _WIN32
        if (errno == EINTR) continue;
#endif
        error_ = SocketError();
        return false;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  bool SetReadTimeout(int milliseconds) override {
#ifdef _WIN32
    const DWORD value = static_cast<DWORD>(milliseconds);
#else
    // The value is split into seconds and microseconds, so 2500 gives {2, 500000}. Zero means no
    // time limit.
    timeval value{milliseconds / 1000, (milliseconds % 1000) * 1000};
#endif
    return setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&value),
                      sizeof value) == 0;
  }

  std::string Error() const override { return error_; }

 private:
  Socket socket_;
  std::string error_;
};

// Frees the getaddrinfo result on every return path, including the one that returns a connected
// socket, which no longer needs the list.
struct AddressList {
  addrinfo* first = nullptr;
  ~AddressList() {
    if (first) freeaddrinfo(first);
  }
};

}  // namespace

bool SplitHostPort(std::string_view text, std::string& host, std::string& port) {
  std::string_view h, p = text;
  // Traced: [::1]:80 gives host ::1 and port 80. :80 or 80 alone give an empty host. A bare ::1:80
  // is refused because its host part would still hold a colon.
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return false;
    h = text.substr(1, close - 1);
    p = text.substr(close + 2);
  } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    h = text.substr(0, colon);
    p = text.substr(colon + 1);
    if (h.find(':') != std::string_view::npos) return false;  // a bare v6 address needs [ ]
  }
  // An empty port, as in host:, is refused. The five-digit cap keeps `value` far from overflow,
  // and 65536 to 99999 pass this check only to be refused by the range test below.
  if (p.empty() || p.size() > 5) return false;
  long value = 0;
  for (char c : p) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  host = std::string(h);
  port = std::string(p);
  return true;
}

std::unique_ptr<ByteChannel> ConnectTcp(const std::string& host, const std::string& port,
                                        std::string& error) {
  if (!StartSockets(error)) return nullptr;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  AddressList list;
  // An empty host resolves to the IPv4 loopback only. AF_UNSPEC lets a named host give both IPv4
  // and IPv6 results.
  if (const int rc = getaddrinfo(host.empty() ? "127.0.0.1" : host.c_str(), port.c_str(), &hints,
                                 &list.first);
      rc != 0) {
    error = gai_strerror(rc);
    return nullptr;
  }
  // Set first so that an empty result list still explains itself. Each failed attempt below
  // overwrites it, so the caller sees the last failure.
  error = "no address";
  for (addrinfo* a = list.first; a != nullptr; a = a->ai_next) {
    const Socket s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (s == kNoSocket) {
      error = SocketError();
      continue;
    }
    // The first address that connects wins, and the remaining results are not tried.
    if (connect(s, a->ai_addr, static_cast<socklen_t>(a->ai_addrlen)) == 0)
      return std::make_unique<SocketChannel>(s);
    error = SocketError();
    CloseSocket(s);
  }
  return nullptr;
}

std::unique_ptr<TcpListener> TcpListener::Listen(const std::string& host, const std::string& port,
                                                 std::string& error) {
  if (!StartSockets(error)) return nullptr;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  AddressList list;
  if (const int rc = getaddrinfo(host.empty() ? "127.0.0.1" : host.c_str(), port.c_str(), &hints,
                                 &list.first);
      rc != 0) {
    error = gai_strerror(rc);
    return nullptr;
  }
  error = "no address";
  for (addrinfo* a = list.first; a != nullptr; a = a->ai_next) {
    const Socket s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (s == kNoSocket) {
      error = SocketError();
      continue;
    }
#ifndef _WIN32
    // A restarted host may take its port back at once.
    int on = 1;
    // This is done on POSIX only, because Winsock gives SO_REUSEADDR a different meaning. Its
    // result is ignored.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
#endif
    // Up to 8 clients may wait to be accepted. A failed bind or listen closes this socket and
    // moves on to the next address.
    if (bind(s, a->ai_addr, static_cast<socklen_t>(a->ai_addrlen)) != 0 || listen(s, 8) != 0) {
      error = SocketError();
      CloseSocket(s);
      continue;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    // Reads back the bound address, so that a requested port of 0 reports the port the system
    // chose.
    getsockname(s, reinterpret_cast<sockaddr*>(&bound), &length);
    // The constructor is private, so make_unique cannot reach it. The socket is kept as intptr_t
    // so that the header needs no platform types, and it is cast back wherever it is used.
    return std::unique_ptr<TcpListener>(new TcpListener(
        static_cast<std::intptr_t>(s), AddressText(reinterpret_cast<sockaddr*>(&bound), length)));
  }
  return nullptr;
}

TcpListener::TcpListener(std::intptr_t socket, std::string address)
    : socket_(socket), address_(std::move(address)) {}

TcpListener::~TcpListener() { CloseSocket(static_cast<Socket>(socket_)); }

std::unique_ptr<ByteChannel> TcpListener::Accept(std::string& peer, std::string& error) {
  for (;;) {
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    // Blocks until a client connects.
    const Socket s = accept(static_cast<Socket>(socket_), reinterpret_cast<sockaddr*>(&from), &length);
    if (s != kNoSocket) {
      peer = AddressText(reinterpret_cast<sockaddr*>(&from), length);
      return std::make_unique<SocketChannel>(s);
    }
#ifndef _WIN32
    // If a signal interrupted the wait, or the client left before it was accepted, this waits for
    // the next client instead of failing.
    if (errno == EINTR || errno == ECONNABORTED) continue;
#endif
    error = SocketError();
    return nullptr;
  }
}

}  // namespace corvane
