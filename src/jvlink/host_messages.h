// The messages of the host protocol, one per frame: a one-byte kind, then its fields in order.
// Numbers are 4-byte little-endian (signed where JV-Link's are), texts a 4-byte length and
// their bytes (CP932 records and file names pass as they are).
//
//   client                                  host
//   Hello(magic "CVJH", version)     ->
//                                     <-    Welcome(version, token required, 32-byte challenge)
//   Proof(HMAC-SHA-256(token, challenge))   (only when the token is required)
//                                     <-    Ready, or Refused(reason) and the end
//   then one request at a time, each answered by Result(code, fields) or, for Read, by
//   ReadResult frames (code, file name, record, last) up to the batch's last one. A frame the
//   host cannot use gets Failure(reason) and ends the connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::string_view kHostMagic = "CVJH";
inline constexpr std::uint32_t kHostProtocolVersion = 1;
inline constexpr std::size_t kChallengeSize = 32;

enum class HostMessage : std::uint8_t {
  // Handshake.
  Hello = 1,
  Welcome = 2,
  Proof = 3,
  Ready = 4,
  Refused = 5,
  // Requests, one per JV-Link operation.
  Init = 16,             // sid -> code
  SetUIProperties = 17,  // -> code
  SavePath = 18,         // -> code, path
  Open = 19,             // dataspec, fromtime, option -> code, readCount, downloadCount, last
  Status = 20,           // -> code
  Read = 21,             // size, most records -> ReadResult ...
  Skip = 22,             // -> code
  Filedelete = 23,       // file name -> code
  RTOpen = 24,           // dataspec, key -> code
  Close = 25,            // -> code
  // Answers.
  Result = 32,
  ReadResult = 33,  // code, file name, record bytes (code > 0), last of the batch
  Failure = 34,     // reason; the host ends the connection
};

// Builds one message; the payload is reused from call to call.
class MessageBuilder {
 public:
  explicit MessageBuilder(std::string& payload, HostMessage kind) : out_(payload) {
    out_.clear();
    out_.push_back(static_cast<char>(kind));
  }
  MessageBuilder& U8(std::uint8_t v) {
    out_.push_back(static_cast<char>(v));
    return *this;
  }
  MessageBuilder& U32(std::uint32_t v);
  MessageBuilder& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
  MessageBuilder& Text(std::string_view v);

 private:
  std::string& out_;
};

// Reads the fields of one message in order; any field past the end makes it bad.
class MessageParser {
 public:
  explicit MessageParser(std::string_view payload) : in_(payload) {}

  // The kind byte; false for an empty payload.
  bool Kind(HostMessage& kind);
  bool U8(std::uint8_t& v);
  bool U32(std::uint32_t& v);
  bool I32(std::int32_t& v);
  // A text of at most `most` bytes.
  bool Text(std::string& v, std::size_t most);
  // Every byte used.
  bool AtEnd() const { return at_ == in_.size(); }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
};

// Texts sent as one field are bounded so a request can never ask for an unbounded allocation.
inline constexpr std::size_t kMaxTextField = 4096;

const char* HostMessageName(HostMessage kind);

}  // namespace corvane
