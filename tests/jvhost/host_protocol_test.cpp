// The protocol pieces on their own: the digest behind the token proof, the frames, and a
// HostJvLink talking to a host session in this process (scripted and archive links), so every
// operation, the read batches and the refusals are checked without starting a program.
#include <gtest/gtest.h>

#include <cstdio>

#include "host_fixture.h"
#include "jvlink/archive_jv_link.h"
#include "jvlink/host_frame.h"
#include "jvlink/host_messages.h"
#include "jvlink/record_lengths.h"
#include "jvlink/scripted_jv_link.h"
#include "jvlink/sha256.h"
#include "tests/support/record_bytes.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::InProcessHost;
using testing::MemoryChannel;
using testing::MemoryPipe;
using testing::TempFolder;

// Each digest byte becomes two lowercase hex digits, in order, so a digest compares directly with
// the vector strings; `two` holds the two digits plus the NUL that snprintf writes.
std::string Hex(const Sha256Digest& d) {
  std::string s;
  char two[3];
  for (std::uint8_t b : d) {
    std::snprintf(two, sizeof two, "%02x", b);
    s += two;
  }
  return s;
}

// Checks plain SHA-256 and HMAC-SHA-256 against fixed vectors, then the constant-time comparison
// on equal inputs, same-length different inputs and inputs of different lengths.
TEST(HostToken, DigestsMatchThePublishedVectors) {
  struct Case {
    std::string key, message, hex;
    bool hmac;
  };
  const Case cases[] = {
      {"", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", false},
      {"", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", false},
      {"", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", false},
      // RFC 4231 cases 1, 2 and 6 (a key longer than the block).
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7", true},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843", true},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54", true},
  };
  // The flag picks HMAC or plain hashing; for plain cases the key field is never passed, only the
  // message.
  for (const Case& c : cases)
    EXPECT_EQ(Hex(c.hmac ? HmacSha256(c.key, c.message) : Sha256(c.message)), c.hex) << c.message;
  // A million-byte input spans many blocks, so the block loop runs far beyond what the short cases
  // reach.
  EXPECT_EQ(Hex(Sha256(std::string(1000000, 'a'))),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_TRUE(SameBytesConstantTime("token", "token"));
  EXPECT_FALSE(SameBytesConstantTime("token", "tokem"));
  // Inputs of different lengths must compare unequal too, not only inputs that differ in a byte.
  EXPECT_FALSE(SameBytesConstantTime("token", "token2"));
}

// A channel over fixed bytes that hands them out `step` at a time.
class BytesChannel : public ByteChannel {
 public:
  // Reads never block: once every byte is handed out ReadSome returns 0, which a reader sees as
  // the end of the stream; writes only collect in `written`.
  BytesChannel(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
  long ReadSome(char* data, std::size_t size) override {
    // The smallest of the caller's room, the step and what is left; for example 10 bytes with step
    // 3 come out as 3, 3, 3, 1 and then 0.
    const std::size_t n = std::min({size, step_, bytes_.size() - at_});
    bytes_.copy(data, n, at_);
    at_ += n;
    return static_cast<long>(n);
  }
  bool WriteAll(const char* data, std::size_t size) override {
    written.append(data, size);
    return true;
  }
  std::string Error() const override { return "none"; }
  std::string written;

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t at_ = 0;
};

// Runs the payloads through a real FrameWriter into a sink channel and returns the wire bytes, so
// the tests build streams the way the host does; each Add and the Flush must succeed.
std::string Framed(std::initializer_list<std::string> payloads) {
  BytesChannel sink("", 1);
  FrameWriter writer(sink);
  for (const std::string& p : payloads) EXPECT_TRUE(writer.Add(p));
  EXPECT_TRUE(writer.Flush());
  return sink.written;
}

// A reader must rebuild every frame whole however the channel splits the bytes.
TEST(HostFrame, FramesComeBackWholeHoweverTheBytesArrive) {
  // A payload exactly at the limit must still pass, and the empty payload checks a zero-length
  // frame.
  const std::string big(kMaxFramePayload, 'x');
  const std::string stream = Framed({"one", "", big, "last"});
  // Steps of 1 and 3 split the length prefixes and payloads at many points, 70000 splits the big
  // payload partway, and the full size delivers the whole stream in one read.
  for (std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{70000}, stream.size()}) {
    BytesChannel channel(stream, step);
    FrameReader reader(channel);
    std::string payload;
    for (const std::string& expected : {std::string("one"), std::string(), big, std::string("last")}) {
      ASSERT_EQ(reader.Next(payload), FrameStatus::Ok) << step;
      EXPECT_EQ(payload, expected);
    }
    // After the last frame, a 0 from the channel at a frame boundary is End, not Truncated.
    EXPECT_EQ(reader.Next(payload), FrameStatus::End);
  }
}

// Each malformed stream gets its own status and a non-empty error text.
TEST(HostFrame, BadStreamsAreNamed) {
  struct Case {
    std::string bytes;
    FrameStatus status;
  };
  const std::string whole = Framed({"hello"});
  const Case cases[] = {
      {whole.substr(0, 2), FrameStatus::Truncated},                // inside the length
      {whole.substr(0, whole.size() - 1), FrameStatus::Truncated},  // inside the payload
      {std::string("\xff\xff\xff\xff", 4), FrameStatus::Oversized},
      {std::string("\x01\x00\x02\x00", 4) + "x", FrameStatus::Oversized},  // 131073 bytes
  };
  for (const Case& c : cases) {
    BytesChannel channel(c.bytes, 64);
    FrameReader reader(channel);
    std::string payload;
    EXPECT_EQ(reader.Next(payload), c.status);
    EXPECT_FALSE(reader.Error().empty());
  }
  // The writer must refuse a payload one byte over the limit and keep nothing pending, so a
  // refused Add leaves later frames unaffected.
  BytesChannel sink("", 1);
  FrameWriter writer(sink);
  EXPECT_FALSE(writer.Add(std::string(kMaxFramePayload + 1, 'x')));
  EXPECT_EQ(writer.Pending(), 0u);
}

// Every operation reaches the hosted link with its arguments, and its results come back.
TEST(HostJvLinkSession, EveryOperationCrossesWithItsResults) {
  // The scripted RACE session answers JVStatus with 0, 1, 2 and yields five reads mixing records
  // and codes; the realtime open for "0B12" gives one file with one record.
  ScriptedJvLink scripted;
  scripted.savePath = "C:\\JVData";
  ScriptedSession race;
  race.readCount = 2;
  race.downloadCount = 2;
  race.lastFileTimestamp = "20240524120000";
  race.status = {0, 1, 2};
  race.reads = {ScriptedRead::Record("RA1\r\n", "RA_a.txt"), ScriptedRead::Code(-3, "RA_a.txt"),
                ScriptedRead::Record("RA2\r\n", "RA_a.txt"), ScriptedRead::Code(-1, "RA_a.txt"),
                ScriptedRead::Code(-403, "SE_b.txt")};
  scripted.QueueOpen("RACE", race);
  scripted.SetRealtime("0B12", "20240526", ScriptedSession::Files({{"HR.txt", {"HR1"}}}));

  // The session serves the scripted link on its own thread; the link connects through Target,
  // whose connect hands the client end over once.
  InProcessHost host(scripted);
  HostJvLink link(host.Target());
  std::vector<std::string> failures;
  link.onFailure = [&](const std::string& m) { failures.push_back(m); };

  // After JVInit, SavePath must return the hosted link's save path.
  EXPECT_EQ(link.JVInit("CV01/JV01/Corvane/Ver.5.8.1"), 0);
  EXPECT_EQ(link.SavePath(), "C:\\JVData");
  EXPECT_EQ(link.JVSetUIProperties(), 0);
  int reads = 0, downloads = 0;
  std::string last;
  EXPECT_EQ(link.JVOpen("RACE", "20240101000000", 2, reads, downloads, last), 0);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(downloads, 2);
  EXPECT_EQ(last, "20240524120000");
  EXPECT_EQ(link.JVStatus(), 0);
  EXPECT_EQ(link.JVStatus(), 1);

  std::string buffer, file;
  // The expected JVRead results: the record length for records (5 for "RA1\r\n"), the scripted
  // codes passed through with no data, and 0 as the last result.
  const std::vector<std::pair<int, std::string>> expected = {
      {5, "RA1\r\n"}, {-3, ""}, {5, "RA2\r\n"}, {-1, ""}, {-403, ""}, {0, ""}};
  for (const auto& [code, bytes] : expected) {
    // For a record the buffer is at least kReadBufferSize long and holds a NUL right after the
    // record bytes.
    ASSERT_EQ(link.JVRead(buffer, JvLink::kReadBufferSize, file), code);
    if (code > 0) {
      EXPECT_EQ(buffer.substr(0, bytes.size()), bytes);
      EXPECT_EQ(buffer[bytes.size()], '\0');
      EXPECT_GE(buffer.size(), JvLink::kReadBufferSize);
    }
  }
  EXPECT_EQ(link.JVFiledelete("SE_b.txt"), 0);
  EXPECT_EQ(link.JVClose(), 0);
  EXPECT_EQ(link.JVRTOpen("0B12", "20240526"), 0);
  EXPECT_EQ(link.JVRead(buffer, JvLink::kReadBufferSize, file), 5);
  EXPECT_EQ(file, "HR.txt");
  EXPECT_EQ(link.JVClose(), 0);
  EXPECT_TRUE(failures.empty());

  // The scripted link's recorded calls show the arguments crossed unchanged: one init with the
  // sid, the open's fromtime and option, the deleted file, one UI properties call and one realtime
  // open.
  EXPECT_EQ(scripted.initSids, std::vector<std::string>{"CV01/JV01/Corvane/Ver.5.8.1"});
  ASSERT_EQ(scripted.openCalls.size(), 1u);
  EXPECT_EQ(scripted.openCalls[0].fromtime, "20240101000000");
  EXPECT_EQ(scripted.openCalls[0].option, 2);
  EXPECT_EQ(scripted.deletedFiles, std::vector<std::string>{"SE_b.txt"});
  EXPECT_EQ(scripted.uiPropertiesCount, 1);
  EXPECT_EQ(scripted.realtimeCalls.size(), 1u);
}

// An archive whose files hold more records than one batch, read directly and through the host
// with the same pattern of skips: the same results in the same order.
TEST(HostJvLinkSession, BatchesAndSkipsReadLikeTheDirectLink) {
  // SE1 and SE2 hold 700 records each, RA1 holds 3 and HR1 holds 300, named in timestamp order, so
  // some files hold more than one batch.
  TempFolder archive;
  // Builds a record of the type's current length with a distinct number at offset 12, so every
  // read is told apart in `seen`.
  const auto record = [](const char* type, int i) {
    testing::RecordBytes r(type, CurrentRecordLength(type));
    r.Put(12, std::to_string(100000 + i));
    return r.Bytes();
  };
  std::string many, few, last;
  for (int i = 0; i < 700; ++i) many += record("SE", i);
  for (int i = 0; i < 3; ++i) few += record("RA", i);
  for (int i = 0; i < 300; ++i) last += record("HR", i);
  archive.Write("stored/RACE/20240520000000_SE1.txt", many);
  archive.Write("stored/RACE/20240521000000_RA1.txt", few);
  archive.Write("stored/RACE/20240522000000_SE2.txt", many);
  archive.Write("stored/RACE/20240523000000_HR1.txt", last);

  // Skips after the 1st record of SE1 and the 300th of SE2 (batches that stop inside the
  // file), after the last record of RA1 (the batch goes on into SE2), and inside HR1 (the
  // batch holds the end of the data).
  const auto readAll = [](JvLink& link) {
    // Logs every read as code, file and record bytes, with a skip at the set points; the guard
    // stops after 5000 reads so a link that never ends fails the test instead of hanging.
    std::vector<std::string> seen;
    int r = 0, d = 0;
    std::string ts, buffer, file;
    EXPECT_EQ(link.JVInit("sid"), 0);
    EXPECT_EQ(link.JVOpen("RACE", "20240101000000", 2, r, d, ts), 0);
    int inFile = 0;
    for (int guard = 0; guard < 5000; ++guard) {
      const int code = link.JVRead(buffer, buffer.size(), file);
      seen.push_back(std::to_string(code) + " " + file + " " +
                     (code > 0 ? buffer.substr(0, static_cast<std::size_t>(code)) : ""));
      // -1 marks a file boundary and the loop goes on with the count reset; 0 or any other code
      // below zero ends the loop.
      if (code <= 0 && code != -1) break;
      if (code == -1) {
        inFile = 0;
        continue;
      }
      ++inFile;
      // inFile counts the records read in the current file; it restarts at 0 after a skip so later
      // counts are not thrown off by the skipped records.
      if ((file.find("SE1") != std::string::npos && inFile == 1) ||
          (file.find("SE2") != std::string::npos && inFile == 300) ||
          (file.find("RA1") != std::string::npos && inFile == 3) ||
          (file.find("HR1") != std::string::npos && inFile == 10)) {
        EXPECT_EQ(link.JVSkip(), 0);
        seen.push_back("skip");
        inFile = 0;
      }
    }
    link.JVClose();
    return seen;
  };

  // Two separate archive links over the same folder, so the direct run and the hosted run start
  // from the same state.
  ArchiveJvLink direct(archive.path());
  const std::vector<std::string> expected = readAll(direct);
  ArchiveJvLink served(archive.path());
  InProcessHost host(served);
  HostJvLink link(host.Target());
  const std::vector<std::string> got = readAll(link);
  EXPECT_EQ(got, expected);
  // More than 310 entries shows the reads went past the skip inside SE2; the last entry is the end
  // code 0 with HR1 still named as the file.
  ASSERT_GT(expected.size(), 310u);
  EXPECT_EQ(expected.back(), "0 20240523000000_HR1.txt ");
}

// A matching token lets JVInit reach the link; wrong, absent and unreadable token files are each
// refused before the link is called.
TEST(HostJvLinkSession, ATokenIsProvedWithoutSendingIt) {
  TempFolder box;
  // The file ends in CR LF yet matches rules.token, so the line end is not part of what is proved.
  const auto token = box.Write("token.txt", "s3cret-token\r\n");
  const auto wrong = box.Write("wrong.txt", "not-the-token\n");
  ScriptedJvLink scripted;

  {
    SessionRules rules;
    rules.token = "s3cret-token";
    InProcessHost host(scripted, rules);
    HostJvLink link(host.Target(token));
    EXPECT_EQ(link.JVInit("sid"), 0);
  }
  // Exactly one init reached the link, from the accepted client.
  EXPECT_EQ(scripted.initSids.size(), 1u);

  struct Case {
    fs::path tokenFile;
    std::string told, logged;
  };
  // Each case gives the text the client reports and the line the host logs; for the missing file
  // no host log line is checked.
  const Case cases[] = {
      {wrong, "が接続を拒否しました: wrong token", "refused: wrong token"},
      {fs::path(), "がトークンを求めています", "refused: no token presented"},
      {box.path() / "missing.txt", "に接続できません: the token file", ""},
  };
  for (const Case& c : cases) {
    SessionRules rules;
    rules.token = "s3cret-token";
    InProcessHost host(scripted, rules);
    HostJvLink link(host.Target(c.tokenFile));
    std::vector<std::string> failures;
    link.onFailure = [&](const std::string& m) { failures.push_back(m); };
    // Every refusal makes JVInit return kHostLostCode and reports one failure that begins with the
    // target's name.
    EXPECT_EQ(link.JVInit("sid"), kHostLostCode);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].rfind("JV-Linkホスト test-host ", 0), 0u) << failures[0];
    EXPECT_NE(failures[0].find(c.told), std::string::npos) << failures[0];
    // Closing after a refusal must not report the failure a second time.
    link.JVClose();
    EXPECT_EQ(failures.size(), 1u);  // told once
    const std::string log = host.Log();
    if (!c.logged.empty()) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    // The host log must never hold the token, not even in part.
    EXPECT_EQ(log.find("s3cret"), std::string::npos);
  }
  EXPECT_EQ(scripted.initSids.size(), 1u);  // no refused client reached the link
}

// Raw frames a host must not act on: each ends its connection with a Failure that says why.
TEST(HostJvLinkSession, BadFramesEndTheConnectionWithAReason) {
  // A valid greeting payload: the magic text and the protocol version.
  const auto hello = [] {
    std::string p;
    MessageBuilder(p, HostMessage::Hello).Text(kHostMagic).U32(kHostProtocolVersion);
    return p;
  };
  // `unknown` is a one-byte payload of a kind no request has; `shortOpen` is an Open with only one
  // text field, too few for the host to parse.
  std::string unknown(1, '\x7f'), shortOpen;
  MessageBuilder(shortOpen, HostMessage::Open).Text("RACE");
  struct Case {
    std::string name;
    std::string bytes;  // after a greeting when `greet`
    bool greet;
    SessionEnd end;
    std::string logged;
  };
  // Garbage and the wrong magic go out with no greeting, so the host reads them as its first
  // frame; the HTTP text's first bytes are taken as a length over the limit. The other cases
  // follow a good greeting.
  const Case cases[] = {
      {"garbage", "GET / HTTP/1.1\r\n\r\n", false, SessionEnd::BadFrame, "larger than the limit"},
      {"truncated", std::string("\x10\x00\x00\x00", 4) + "abc", true, SessionEnd::BadFrame,
       "ended inside a frame"},
      {"oversized", std::string("\x00\x00\x00\x40", 4), true, SessionEnd::BadFrame,
       "larger than the limit"},
      {"unknown op", Framed({unknown}), true, SessionEnd::BadFrame, "unknown request 127"},
      {"short fields", Framed({shortOpen}), true, SessionEnd::BadFrame, "malformed Open"},
      {"wrong magic", Framed({std::string("\x01\x04\x00\x00\x00XXXX\x01\x00\x00\x00", 13)}), false,
       SessionEnd::BadFrame, "not a JV-Link host greeting"},
  };
  for (const Case& c : cases) {
    ScriptedJvLink scripted;
    InProcessHost host(scripted);
    // The raw client end lets frames go straight to the session with no HostJvLink in between.
    auto channel = host.TakeClient();
    FrameReader reader(*channel);
    std::string payload;
    if (c.greet) {
      const std::string greeting = Framed({hello()});
      channel->WriteAll(greeting.data(), greeting.size());
      ASSERT_EQ(reader.Next(payload), FrameStatus::Ok);  // Welcome
      ASSERT_EQ(reader.Next(payload), FrameStatus::Ok);  // Ready
    }
    channel->WriteAll(c.bytes.data(), c.bytes.size());
    // The truncated case drops the client inside the frame, so no Failure can be read; only the
    // host's end and log are checked.
    if (c.name == "truncated") channel.reset();  // the client goes away inside the frame
    if (channel) {
      ASSERT_EQ(reader.Next(payload), FrameStatus::Ok) << c.name;
      MessageParser failure(payload);
      HostMessage kind{};
      std::string reason;
      EXPECT_TRUE(failure.Kind(kind) && kind == HostMessage::Failure) << c.name;
      EXPECT_TRUE(failure.Text(reason, kMaxTextField));
      EXPECT_NE(reason.find(c.logged), std::string::npos) << c.name << ": " << reason;
    }
    // End joins the session thread; every case must end as BadFrame, log the same reason it sent,
    // and never reach JVInit on the link.
    EXPECT_EQ(host.End(), c.end) << c.name;
    EXPECT_NE(host.Log().find(c.logged), std::string::npos) << c.name << ": " << host.Log();
    EXPECT_TRUE(scripted.initSids.empty());
  }
}

}  // namespace
}  // namespace corvane
