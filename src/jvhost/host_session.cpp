/*
 * Serves one client over a ByteChannel, using the channel's frame reader and writer to drive the
 * hosted link. Run first performs the handshake. The client sends a greeting with the magic and
 * protocol version, the host answers with a Welcome carrying a fresh challenge, and if a token is
 * set the client must then send a proof derived from the token and that challenge before Ready is
 * sent. After that Run loops, reading one request and dispatching it to the matching JV-Link call.
 * Each request is answered with a Result or, for Read, a run of ReadResult frames, while a frame
 * that cannot be used gets a Failure and ends the session. The request, answer and read buffers
 * are reused across requests.
 */
#include "jvhost/host_session.h"

#include <algorithm>
#include <ostream>

#include "jvlink/host_frame.h"
#include "jvlink/host_messages.h"
#include "jvlink/host_token.h"
#include "jvlink/sha256.h"

namespace corvane {
namespace {

// A Read batch stops after this many bytes of records, so one answer stays small.
constexpr std::size_t kReadBatchBytes = 256 * 1024;
// A client's requested record count per batch is clamped into 1..1024.
constexpr std::uint32_t kMostBatchRecords = 1024;
// The largest record a ReadResult frame carries, with room for its file name and numbers.
constexpr std::size_t kMostRecordBytes = kMaxFramePayload - kMaxTextField - 32;

// Closed returned by an inner step means "carry on"; any other SessionEnd ends the session and is
// passed back to ServeSession.
class Session {
 public:
  Session(ByteChannel& channel, JvLink& link, const SessionRules& rules, const std::string& peer,
          std::ostream& log)
      : channel_(channel), reader_(channel), writer_(channel), link_(link), rules_(rules),
        peer_(peer), log_(log) {}

  SessionEnd Run() {
    const SessionEnd greeted = Handshake();
    // Handshake returns Closed on success; any other value is how the session ended.
    if (greeted != SessionEnd::Closed) return greeted;
    for (;;) {
      const FrameStatus status = reader_.Next(request_);
      if (status == FrameStatus::End) return SessionEnd::Closed;
      if (status == FrameStatus::Failed) {
        Log("connection failed: " + reader_.Error());
        return SessionEnd::Broken;
      }
      if (status != FrameStatus::Ok) return BadFrame(reader_.Error());
      const SessionEnd end = Dispatch();
      if (end != SessionEnd::Closed) return end;
    }
  }

 private:
  void Log(const std::string& line) { log_ << "corvane-jvhost: " << peer_ << ": " << line << std::endl; }

  bool Answer() {
    writer_.Add(answer_);
    if (writer_.Flush()) return true;
    Log("connection failed: " + writer_.Error());
    return false;
  }

  SessionEnd BadFrame(const std::string& why) {
    Log("bad frame, connection ended: " + why);
    MessageBuilder(answer_, HostMessage::Failure).Text(why);
    // The Failure is sent best effort, and its flush result is ignored because the session ends
    // either way.
    writer_.Add(answer_);
    writer_.Flush();
    return SessionEnd::BadFrame;
  }

  SessionEnd Refuse(const std::string& logged, const std::string& told) {
    Log("refused: " + logged);
    MessageBuilder(answer_, HostMessage::Refused).Text(told);
    writer_.Add(answer_);
    writer_.Flush();
    return SessionEnd::Refused;
  }

  // Reads one handshake frame; Closed when there is one.
  SessionEnd HandshakeFrame(const char* step) {
    const FrameStatus status = reader_.Next(request_);
    if (status == FrameStatus::Ok) return SessionEnd::Closed;
    if (status == FrameStatus::End) {
      Log(std::string("left before ") + step);
      return SessionEnd::Broken;
    }
    if (status == FrameStatus::Failed) {
      Log(std::string("no ") + step + ": " + reader_.Error());
      return SessionEnd::Broken;
    }
    return BadFrame(reader_.Error());
  }

  SessionEnd Handshake() {
    // The timeout lasts only until Ready, where it is lifted, so a client that proved itself may
    // stay idle between requests.
    if (rules_.handshakeTimeoutMs > 0) channel_.SetReadTimeout(rules_.handshakeTimeoutMs);
    if (const SessionEnd e = HandshakeFrame("greeting"); e != SessionEnd::Closed) return e;
    MessageParser hello(request_);
    HostMessage kind{};
    std::string magic;
    std::uint32_t version = 0;
    if (!hello.Kind(kind) || kind != HostMessage::Hello || !hello.Text(magic, 16) ||
        magic != kHostMagic || !hello.U32(version))
      return BadFrame("not a JV-Link host greeting");
    if (version != kHostProtocolVersion)
      return Refuse("protocol version " + std::to_string(version),
                    "protocol version " + std::to_string(version) +
                        " is not spoken here; this host speaks " +
                        std::to_string(kHostProtocolVersion));

    const bool tokenRequired = !rules_.token.empty();
    // A challenge is sent even without a token, so Welcome always has the same layout; the U8
    // tells the client whether a proof must follow.
    const std::string challenge = NewChallenge();
    MessageBuilder(answer_, HostMessage::Welcome)
        .U32(kHostProtocolVersion)
        .U8(tokenRequired ? 1 : 0)
        .Text(challenge);
    if (!Answer()) return SessionEnd::Broken;

    if (tokenRequired) {
      // HandshakeFrame logs only the broken connection, so a client that drops before proving is
      // also logged here as a refusal.
      if (const SessionEnd e = HandshakeFrame("token"); e != SessionEnd::Closed) {
        if (e == SessionEnd::Broken) Log("refused: no token presented");
        return e;
      }
      MessageParser proof(request_);
      std::string presented;
      if (!proof.Kind(kind) || kind != HostMessage::Proof)
        return Refuse("no token presented", "a token is required");
      // The proof must be the last field and must equal TokenProof of the configured token and
      // this session's challenge, so a proof made for another challenge does not match. The
      // comparison takes the same time wherever the bytes differ.
      if (!proof.Text(presented, kChallengeSize) || !proof.AtEnd() ||
          !SameBytesConstantTime(presented, TokenProof(rules_.token, challenge)))
        return Refuse("wrong token", "wrong token");
    }
    MessageBuilder(answer_, HostMessage::Ready);
    if (!Answer()) return SessionEnd::Broken;
    if (rules_.handshakeTimeoutMs > 0) channel_.SetReadTimeout(0);
    // Only sessions that asked for a token log their connection.
    if (!rules_.token.empty()) Log("connected");
    return SessionEnd::Closed;
  }

  // A Result with `code`, then the fields `more` adds.
  template <typename More>
  SessionEnd Result(int code, More more) {
    MessageBuilder b(answer_, HostMessage::Result);
    b.I32(code);
    more(b);
    return Answer() ? SessionEnd::Closed : SessionEnd::Broken;
  }
  SessionEnd Result(int code) {
    return Result(code, [](MessageBuilder&) {});
  }

  SessionEnd Dispatch() {
    MessageParser in(request_);
    HostMessage kind{};
    in.Kind(kind);
    std::string a, b;
    std::int32_t number = 0;
    std::uint32_t size = 0, most = 0;
    // Each case needs its fields to parse and to end the frame. A case that breaks instead of
    // returning reaches the malformed report after the switch.
    const auto fields = [&](bool ok) { return ok && in.AtEnd(); };
    switch (kind) {
      case HostMessage::Init:
        if (!fields(in.Text(a, kMaxTextField))) break;
        return Result(link_.JVInit(a));
      case HostMessage::SetUIProperties:
        if (!fields(true)) break;
        // The client is still answered with 0, and the dialog is not opened.
        if (!rules_.allowSettingsDialog) {
          Log("the settings dialog is opened only for a client on this machine");
          return Result(0);
        }
        return Result(link_.JVSetUIProperties());
      case HostMessage::SavePath:
        if (!fields(true)) break;
        return Result(0, [&](MessageBuilder& m) { m.Text(link_.SavePath()); });
      case HostMessage::Open: {
        if (!fields(in.Text(a, kMaxTextField) && in.Text(b, kMaxTextField) && in.I32(number)))
          break;
        int reads = 0, downloads = 0;
        std::string last;
        const int code = link_.JVOpen(a, b, number, reads, downloads, last);
        return Result(code, [&](MessageBuilder& m) { m.I32(reads).I32(downloads).Text(last); });
      }
      case HostMessage::Status:
        if (!fields(true)) break;
        return Result(link_.JVStatus());
      case HostMessage::Read:
        if (!fields(in.U32(size) && in.U32(most))) break;
        // A most of 0 becomes 1 and anything above 1024 becomes 1024.
        return ReadBatch(size, std::clamp<std::uint32_t>(most, 1, kMostBatchRecords));
      case HostMessage::Skip:
        if (!fields(true)) break;
        return Result(link_.JVSkip());
      case HostMessage::Filedelete:
        if (!fields(in.Text(a, kMaxTextField))) break;
        return Result(link_.JVFiledelete(a));
      case HostMessage::RTOpen:
        if (!fields(in.Text(a, kMaxTextField) && in.Text(b, kMaxTextField))) break;
        return Result(link_.JVRTOpen(a, b));
      case HostMessage::Close:
        if (!fields(true)) break;
        return Result(link_.JVClose());
      default:
        return BadFrame("unknown request " + std::to_string(static_cast<int>(kind)));
    }
    return BadFrame(std::string("malformed ") + HostMessageName(kind) + " request");
  }

  SessionEnd ReadBatch(std::uint32_t size, std::uint32_t most) {
    // The requested size is only a lower bound: a request for 100 bytes still gets
    // kReadBufferSize. The buffer grows as needed and never shrinks.
    const std::size_t bufferSize = std::max<std::size_t>(size, JvLink::kReadBufferSize);
    if (buffer_.size() < bufferSize) buffer_.assign(bufferSize, '\0');
    std::size_t bytes = 0;
    for (std::uint32_t n = 1;; ++n) {
      // A positive code is the length of the record now in buffer_. fileName_ keeps its value
      // across calls and across batches.
      int code = link_.JVRead(buffer_, bufferSize, fileName_);
      if (code > 0 && (static_cast<std::size_t>(code) > buffer_.size() ||
                       static_cast<std::size_t>(code) > kMostRecordBytes)) {
        Log("a record of " + std::to_string(code) + " bytes is too large to pass on");
        // An oversized record is sent as code -401 with no bytes, and because -401 is neither
        // positive nor -1 it ends the batch.
        code = -401;
      }
      const std::size_t length = code > 0 ? static_cast<std::size_t>(code) : 0;
      bytes += length;
      // A batch goes on across file boundaries (-1); it ends at the end of the data, a wait
      // or an error, so the client never holds a result the link would give only later.
      const bool last = (code <= 0 && code != -1) || n >= most || bytes >= kReadBatchBytes;
      MessageBuilder(answer_, HostMessage::ReadResult)
          .I32(code)
          .Text(std::string_view(fileName_).substr(0, kMaxTextField))
          .Text(std::string_view(buffer_.data(), length))
          .U8(last ? 1 : 0);
      // Frames are only queued here; the whole batch goes out in one Flush after the loop.
      writer_.Add(answer_);
      if (last) break;
    }
    if (writer_.Flush()) return SessionEnd::Closed;
    Log("connection failed: " + writer_.Error());
    return SessionEnd::Broken;
  }

  ByteChannel& channel_;
  FrameReader reader_;
  FrameWriter writer_;
  JvLink& link_;
  const SessionRules& rules_;
  const std::string& peer_;
  std::ostream& log_;
  std::string request_;
  std::string answer_;
  std::string buffer_;
  std::string fileName_;
};

}  // namespace

SessionEnd ServeSession(ByteChannel& channel, JvLink& link, const SessionRules& rules,
                        const std::string& peer, std::ostream& log) {
  // The link is closed however the session ended, so a client that dropped during a read leaves
  // nothing open for the next one.
  const SessionEnd end = Session(channel, link, rules, peer, log).Run();
  link.JVClose();
  return end;
}

}  // namespace corvane
