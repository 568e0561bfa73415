/*
 * Speaks the host protocol for each JvLink operation. Each operation builds request_ with
 * MessageBuilder, Call sends it and checks the Result frame, and the operation then reads its own
 * fields after the code. Connect runs the Hello, Welcome, optional Proof and Ready exchange and
 * fetches the save path. A broken or malformed exchange goes through Fail, which drops the
 * connection and the batch and tells onFailure. JVRead serves records from batches that FetchBatch
 * pulls with one Read request, and the operations that start or end reading drop any batch left
 * over.
 */
#include "jvlink/host_jv_link.h"

#include <algorithm>
#include <cstring>

#include "jvlink/child_process.h"
#include "jvlink/host_token.h"
#include "jvlink/tcp_socket.h"

namespace corvane {
namespace {

#ifdef _WIN32
constexpr const char* kHostProgram = "corvane-jvhost.exe";
#else
constexpr const char* kHostProgram = "corvane-jvhost";
#endif

// u8string gives the path's characters as UTF-8 on every platform; they are copied byte for byte
// into a plain string for messages.
std::string PathText(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

HostTarget ChildHostTarget(const std::filesystem::path& programDir) {
  HostTarget target;
  const std::filesystem::path program = programDir / kHostProgram;
  target.name = PathText(program);
  // The lambda keeps its own copy of the path, so the target does not depend on programDir staying
  // alive.
  target.connect = [program](std::string& error) -> std::unique_ptr<ByteChannel> {
    return ChildProcess::Start(program, {}, error);
  };
  return target;
}

HostTarget RemoteHostTarget(const std::string& address, const std::filesystem::path& tokenFile) {
  HostTarget target;
  target.name = address;
  target.tokenFile = tokenFile;
  target.connect = [address](std::string& error) -> std::unique_ptr<ByteChannel> {
    std::string host, port;
    // The address is checked only when connecting, so a malformed Host surfaces as a connection
    // failure told through onFailure.
    if (!SplitHostPort(address, host, port)) {
      error = "jvlink.ini の Host は HOST:PORT で書いてください";
      return nullptr;
    }
    return ConnectTcp(host, port, error);
  };
  return target;
}

HostJvLink::HostJvLink(HostTarget target) : target_(std::move(target)) {}

HostJvLink::~HostJvLink() { Disconnect(); }

void HostJvLink::Disconnect() {
  // The reader and writer hold references to the channel, so they are released before it.
  writer_.reset();
  reader_.reset();
  channel_.reset();
  DropBatch();
}

void HostJvLink::Fail(const std::string& what) {
  // This is read before Disconnect, so that only a failure on a live connection is worded as a
  // broken connection. Connect disconnects before calling Fail, so its messages read as failures
  // to connect.
  const bool wasConnected = channel_ != nullptr;
  Disconnect();
  // Records whether anyone was told, which FailureTold reports to the caller.
  failureTold_ = onFailure != nullptr;
  if (onFailure) onFailure("JV-Linkホスト " + target_.name + (wasConnected ? " との接続が切れました: " : " ") + what);
}

bool HostJvLink::Send() {
  writer_->Add(request_);
  if (writer_->Flush()) return true;
  Fail(writer_->Error());
  return false;
}

bool HostJvLink::Receive(HostMessage expected) {
  const FrameStatus status = reader_->Next(answer_);
  if (status == FrameStatus::End) {
    Fail("ホストが接続を閉じました");
    return false;
  }
  if (status != FrameStatus::Ok) {
    Fail(reader_->Error());
    return false;
  }
  MessageParser parser(answer_);
  HostMessage kind{};
  parser.Kind(kind);
  // A Failure answer carries the host's reason and is reported in place of the expected kind.
  if (kind == HostMessage::Failure) {
    std::string reason;
    parser.Text(reason, kMaxTextField);
    Fail("ホストの応答: " + reason);
    return false;
  }
  if (kind != expected) {
    Fail(std::string("応答が不正です (") + HostMessageName(kind) + ")");
    return false;
  }
  return true;
}

bool HostJvLink::Connect() {
  std::string token, error;
  if (!target_.tokenFile.empty() && !ReadTokenFile(target_.tokenFile, token, error)) {
    Fail("に接続できません: " + error);
    return false;
  }
  channel_ = target_.connect(error);
  if (!channel_) {
    Fail("に接続できません: " + error);
    return false;
  }
  reader_ = std::make_unique<FrameReader>(*channel_);
  writer_ = std::make_unique<FrameWriter>(*channel_);

  MessageBuilder(request_, HostMessage::Hello).Text(kHostMagic).U32(kHostProtocolVersion);
  if (!Send()) return false;
  const FrameStatus status = reader_->Next(answer_);
  MessageParser welcome(answer_);
  HostMessage kind{};
  std::uint32_t version = 0;
  std::uint8_t tokenRequired = 0;
  std::string challenge, reason;
  // Refused is checked before Welcome, so a host that turns the connection away has its reason
  // shown rather than a generic bad answer.
  if (status == FrameStatus::Ok && welcome.Kind(kind) && kind == HostMessage::Refused &&
      welcome.Text(reason, kMaxTextField)) {
    Disconnect();
    Fail("が接続を拒否しました: " + reason);
    return false;
  }
  if (status != FrameStatus::Ok || kind != HostMessage::Welcome || !welcome.U32(version) ||
      !welcome.U8(tokenRequired) || !welcome.Text(challenge, kChallengeSize)) {
    Disconnect();
    Fail("に接続できません: JV-Linkホストの応答ではありません");
    return false;
  }
  // The Proof is sent only when the host asks for a token, built from the token and the host's
  // challenge; otherwise the next frame is Ready.
  if (tokenRequired != 0) {
    if (token.empty()) {
      Disconnect();
      Fail("がトークンを求めています: jvlink.ini に TokenFile を書いてください");
      return false;
    }
    MessageBuilder(request_, HostMessage::Proof).Text(TokenProof(token, challenge));
    if (!Send()) return false;
  }
  if (reader_->Next(answer_) != FrameStatus::Ok) {
    Disconnect();
    Fail("が接続を閉じました");
    return false;
  }
  MessageParser ready(answer_);
  if (ready.Kind(kind) && kind == HostMessage::Refused) {
    ready.Text(reason, kMaxTextField);
    Disconnect();
    Fail("が接続を拒否しました: " + reason);
    return false;
  }
  if (kind != HostMessage::Ready) {
    Disconnect();
    Fail("に接続できません: JV-Linkホストの応答ではありません");
    return false;
  }
  // FetchSavePath can Fail and disconnect, so success is judged by the channel afterwards.
  FetchSavePath();
  return channel_ != nullptr;
}

bool HostJvLink::Call(int& code, MessageParser& fields) {
  if (!channel_) return false;
  if (!Send() || !Receive(HostMessage::Result)) return false;
  // fields restarts at the answer's beginning; reading the kind and the code here leaves it at the
  // operation's own fields.
  fields = MessageParser(answer_);
  HostMessage kind{};
  std::int32_t value = 0;
  if (!fields.Kind(kind) || !fields.I32(value)) {
    Fail("応答が不正です");
    return false;
  }
  code = value;
  return true;
}

void HostJvLink::FetchSavePath() {
  MessageBuilder(request_, HostMessage::SavePath);
  int code = 0;
  MessageParser fields("");
  // A failed Call has already been reported; only a Result that lacks its text is reported here.
  if (Call(code, fields) && !fields.Text(savePath_, kMaxTextField)) Fail("応答が不正です");
}

int HostJvLink::JVInit(const std::string& sid) {
  DropBatch();
  // A fresh JVInit lets a failure be told again and reconnects after Fail dropped the connection.
  failureTold_ = false;
  if (!channel_ && !Connect()) return kHostLostCode;
  MessageBuilder(request_, HostMessage::Init).Text(sid);
  int code = 0;
  MessageParser fields("");
  return Call(code, fields) ? code : kHostLostCode;
}

int HostJvLink::JVSetUIProperties() {
  MessageBuilder(request_, HostMessage::SetUIProperties);
  int code = 0;
  MessageParser fields("");
  if (!Call(code, fields)) return kHostLostCode;
  // The settings dialog can change where JV-Link saves, so the path is asked for again.
  FetchSavePath();
  return code;
}

int HostJvLink::JVOpen(const std::string& dataspec, const std::string& fromtime, int option,
                       int& readCount, int& downloadCount, std::string& lastFileTimestamp) {
  DropBatch();
  MessageBuilder(request_, HostMessage::Open).Text(dataspec).Text(fromtime).I32(option);
  int code = 0;
  MessageParser fields("");
  if (!Call(code, fields)) return kHostLostCode;
  std::int32_t reads = 0, downloads = 0;
  if (!fields.I32(reads) || !fields.I32(downloads) ||
      !fields.Text(lastFileTimestamp, kMaxTextField)) {
    Fail("応答が不正です");
    return kHostLostCode;
  }
  readCount = reads;
  downloadCount = downloads;
  return code;
}

int HostJvLink::JVStatus() {
  MessageBuilder(request_, HostMessage::Status);
  int code = 0;
  MessageParser fields("");
  return Call(code, fields) ? code : kHostLostCode;
}

bool HostJvLink::FetchBatch(std::size_t size) {
  DropBatch();
  if (!channel_) return false;
  MessageBuilder(request_, HostMessage::Read)
      .U32(static_cast<std::uint32_t>(std::min<std::size_t>(size, 0xffffffffu)))
      .U32(kReadBatchRecords);
  if (!Send()) return false;
  for (;;) {
    if (!Receive(HostMessage::ReadResult)) return false;
    // The request asked for at most kReadBatchRecords answers; one more means the two sides are
    // out of step.
    if (count_ == kReadBatchRecords) {
      Fail("応答が不正です (多すぎるレコード)");
      return false;
    }
    if (items_.size() <= count_) items_.resize(count_ + 1);
    ReadItem& item = items_[count_];
    MessageParser fields(answer_);
    HostMessage kind{};
    std::int32_t code = 0;
    std::uint8_t last = 0;
    if (!fields.Kind(kind) || !fields.I32(code) || !fields.Text(item.fileName, kMaxTextField) ||
        !fields.Text(item.record, kMaxFramePayload) || !fields.U8(last) ||
        (code > 0 && item.record.size() != static_cast<std::size_t>(code))) {
      Fail("応答が不正です (レコード)");
      return false;
    }
    item.code = code;
    ++count_;
    // The host flags the final answer of a batch; until that flag, answers keep coming.
    if (last != 0) return true;
  }
}

int HostJvLink::JVRead(std::string& buffer, std::size_t size, std::string& fileName) {
  // A batch is fetched only when the previous one is used up; a failed fetch leaves count_ at 0.
  if (next_ >= count_ && !FetchBatch(size)) return kHostLostCode;
  const ReadItem& item = items_[next_++];
  fileName = item.fileName;
  if (item.code > 0) {
    // The buffer grows to hold the record and a trailing null, and never to less than size or
    // kReadBufferSize. Codes of 0 or less leave it as it was.
    const std::size_t want = std::max({size, kReadBufferSize, item.record.size() + 1});
    if (buffer.size() < want) buffer.resize(want, '\0');
    std::memcpy(buffer.data(), item.record.data(), item.record.size());
    buffer[item.record.size()] = '\0';
  }
  return item.code;
}

int HostJvLink::JVSkip() {
  // Records of the current file already fetched are dropped here. When the batch reached the
  // file's end (-1), the end of the data (0) or an error, the host has already left the file
  // and skipping there would skip the next one; only a batch that stops inside the file (its
  // size, or a wait) leaves the skip to the host.
  while (next_ < count_ && items_[next_].code > 0) ++next_;
  // Example: batch codes [120, 95, -1, 200] with next_ at 0. The loop stops at index 2, the -1 is
  // stepped over and next_ becomes 3, with no round trip. The following JVRead then returns the
  // 200-byte record of the next file.
  if (next_ < count_ && items_[next_].code != -3) {
    if (items_[next_].code == -1) ++next_;
    return 0;
  }
  DropBatch();
  MessageBuilder(request_, HostMessage::Skip);
  int code = 0;
  MessageParser fields("");
  return Call(code, fields) ? code : kHostLostCode;
}

int HostJvLink::JVFiledelete(const std::string& fileName) {
  MessageBuilder(request_, HostMessage::Filedelete).Text(fileName);
  int code = 0;
  MessageParser fields("");
  return Call(code, fields) ? code : kHostLostCode;
}

int HostJvLink::JVRTOpen(const std::string& dataspec, const std::string& key) {
  DropBatch();
  MessageBuilder(request_, HostMessage::RTOpen).Text(dataspec).Text(key);
  int code = 0;
  MessageParser fields("");
  return Call(code, fields) ? code : kHostLostCode;
}

int HostJvLink::JVClose() {
  DropBatch();
  MessageBuilder(request_, HostMessage::Close);
  int code = 0;
  MessageParser fields("");
  return Call(code, fields) ? code : kHostLostCode;
}

}  // namespace corvane
