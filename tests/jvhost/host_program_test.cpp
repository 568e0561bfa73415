// The host program end to end on this machine: corvane-jvhost serving the sample archive to
// `corvane download` over a pipe (Host=stdio) and over loopback TCP with a token, compared
// byte for byte with the direct archive download; refused tokens; bad frames from a raw
// socket; and the host killed in the middle of a download.
#include <gtest/gtest.h>

#include <fstream>

#include "acquire/download_commands.h"
#include "acquire/store_lock.h"
#include "core/recording_window.h"
#include "host_fixture.h"
#include "jvlink/host_frame.h"
#include "jvlink/host_messages.h"
#include "jvlink/host_token.h"
#include "jvlink/record_lengths.h"
#include "jvlink/tcp_socket.h"
#include "tools/sample_archive.h"

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>

#include "tests/support/fake_jvlink_server.h"
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::BinaryDir;
using testing::kExe;
using testing::ListeningHost;
using testing::ReadBytes;
using testing::RunProgram;
using testing::SameStore;
using testing::StoreFiles;
using testing::TempFolder;
using testing::WriteBytes;

constexpr const char* kToday = "20240522";
constexpr const char* kToken = "corvane-test-token-7f3a";

// The sample week, written once for the whole suite.
class HostProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new TempFolder("HostProgramArchive");
    WriteSampleArchive({shared_->path() / "archive", kToday, std::nullopt});
    WriteBytes(shared_->path() / "token.txt", std::string(kToken) + "\n");
#ifdef _WIN32
    // On Windows a host started without --archive serves JV-Link's COM object: here the fake
    // one, serving the same archive.
    ASSERT_TRUE(testing::RegisterFakeJvLink(Archive()));
#endif
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  static fs::path Archive() { return shared_->path() / "archive"; }
  static fs::path TokenFile() { return shared_->path() / "token.txt"; }

  // A program folder of its own (corvane and corvane-jvhost beside a jvlink.ini of
  // `iniLines`) and a settings file whose store lies under `store`.
  fs::path Install(const std::string& name, const std::string& iniLines) {
    const fs::path program = box.path() / name;
    fs::create_directories(program);
    for (const char* p : {"corvane", "corvane-jvhost"})
      fs::copy_file(BinaryDir() / (std::string(p) + kExe), program / (std::string(p) + kExe));
    WriteBytes(program / "jvlink.ini", "[JVLink]\r\n" + iniLines);
    return program;
  }
  static std::string Folders(const fs::path& store) {
    const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
    std::string ini = "[Dir Directory]\r\n";
    for (const char* d : {"DirDen=RACE", "DirUma=MASTER", "DirStf=STAFF", "DirOdz=ODDS"}) {
      const std::string entry = d;
      const std::size_t eq = entry.find('=');
      ini += entry.substr(0, eq + 1) + (store / entry.substr(eq + 1)).string() + separator + "\r\n";
    }
    return ini + "DirXls=" + (store / "XLS").string() + separator + "\r\n[Option]\r\nStaffDir=1\r\n";
  }

  // `corvane download N` of the program in `program` into `store`; the exit code, the error
  // stream in `log`.
  int Download(const fs::path& program, const fs::path& store, int button) {
    const fs::path settings = store.parent_path() / (store.filename().string() + ".ini");
    WriteBytes(settings, Folders(store));
    const fs::path logFile = box.path() / "log.txt";
    const int status = RunProgram(program / (std::string("corvane") + kExe),
                                  {"download", std::to_string(button), "--today", kToday,
                                   "--settings", settings.string()},
                                  logFile);
    log = ReadBytes(logFile);
    return status;
  }

  // Buttons 0-9 in turn; false at the first that fails.
  bool DownloadWeek(const fs::path& program, const fs::path& store) {
    for (int button = 0; button <= 9; ++button)
      if (Download(program, store, button) != 0) {
        ADD_FAILURE() << "button " << button << "\n" << log;
        return false;
      }
    return true;
  }

  TempFolder box;
  std::string log;

 private:
  static TempFolder* shared_;
};

TempFolder* HostProgramTest::shared_ = nullptr;

TEST_F(HostProgramTest, DownloadsThroughTheHostMatchTheDirectArchiveByteForByte) {
  const std::string savePath = "SavePath=" + Archive().string() + "\r\n";
  ASSERT_TRUE(DownloadWeek(Install("direct", savePath), box.path() / "store-direct"));
  const auto direct = StoreFiles(box.path() / "store-direct");
  ASSERT_GT(direct.size(), 1000u);

  // Over a pipe: the child host reads SavePath from the same jvlink.ini.
  ASSERT_TRUE(DownloadWeek(Install("pipe", "Host=stdio\r\n" + savePath), box.path() / "store-pipe"));
  EXPECT_TRUE(SameStore(StoreFiles(box.path() / "store-pipe"), direct));

  ListeningHost host(Archive(), TokenFile(), box.path() / "host.log");
  ASSERT_FALSE(host.address.empty()) << host.readyLine << host.Log();
  EXPECT_EQ(host.address.rfind("127.0.0.1:", 0), 0u) << host.address;
  const fs::path remote = Install("tcp", "Host=" + host.address + "\r\nTokenFile=" +
                                             TokenFile().string() + "\r\n");
  ASSERT_TRUE(DownloadWeek(remote, box.path() / "store-tcp"));
  EXPECT_TRUE(SameStore(StoreFiles(box.path() / "store-tcp"), direct));
  EXPECT_EQ(host.Log().find("refused"), std::string::npos) << host.Log();
}

TEST_F(HostProgramTest, ARefusedTokenFailsNamingTheHostAndWritesNothing) {
  ListeningHost host(Archive(), TokenFile(), box.path() / "host.log");
  ASSERT_FALSE(host.address.empty()) << host.Log();
  WriteBytes(box.path() / "wrong.txt", "guess\n");
  const struct {
    std::string name, ini, told;
  } cases[] = {
      {"wrong", "TokenFile=" + (box.path() / "wrong.txt").string() + "\r\n", "wrong token"},
      {"none", "", "TokenFile"},
  };
  for (const auto& c : cases) {
    const fs::path program = Install(c.name, "Host=" + host.address + "\r\n" + c.ini);
    const fs::path store = box.path() / ("store-" + c.name);
    EXPECT_EQ(Download(program, store, 3), 1) << log;
    EXPECT_NE(log.find("JV-Linkホスト " + host.address), std::string::npos) << log;
    EXPECT_NE(log.find(c.told), std::string::npos) << log;
    // Only the store's download lock, taken before the link is asked anything; no record.
    for (const auto& [name, bytes] : StoreFiles(store))
      EXPECT_TRUE(name.ends_with(kStoreLockName) && bytes.empty()) << name;
  }
  EXPECT_NE(host.Log().find("refused: wrong token"), std::string::npos) << host.Log();
  EXPECT_NE(host.Log().find("refused: no token presented"), std::string::npos) << host.Log();
  EXPECT_EQ(host.Log().find(kToken), std::string::npos);

  // The host goes on serving a client with the right token.
  const fs::path good =
      Install("good", "Host=" + host.address + "\r\nTokenFile=" + TokenFile().string() + "\r\n");
  EXPECT_EQ(Download(good, box.path() / "store-good", 9), 0) << log;
}

TEST_F(HostProgramTest, BadFramesAreRefusedAndTheHostServesTheNextClient) {
  ListeningHost host(Archive(), TokenFile(), box.path() / "host.log");
  ASSERT_FALSE(host.address.empty()) << host.Log();
  std::string hostName, port, error;
  ASSERT_TRUE(SplitHostPort(host.address, hostName, port));

  const std::string oversized("\xff\xff\xff\x7f", 4);
  const std::string truncated = std::string("\x40\x00\x00\x00", 4) + "\x01short";
  const std::pair<std::string, bool> attempts[] = {
      {oversized, false}, {truncated, true}, {"GET / HTTP/1.0\r\n\r\n", false}};
  for (const auto& [bytes, hangUp] : attempts) {
    auto raw = ConnectTcp(hostName, port, error);
    ASSERT_TRUE(raw) << error;
    raw->WriteAll(bytes.data(), bytes.size());
    if (hangUp) continue;  // gone inside the frame
    char sink[256];
    while (raw->ReadSome(sink, sizeof sink) > 0) {
    }
  }

  // An unknown request from a client that proved its token.
  {
    auto raw = ConnectTcp(hostName, port, error);
    ASSERT_TRUE(raw) << error;
    FrameReader reader(*raw);
    FrameWriter writer(*raw);
    std::string payload, challenge, reason;
    MessageBuilder(payload, HostMessage::Hello).Text(kHostMagic).U32(kHostProtocolVersion);
    writer.Add(payload);
    ASSERT_TRUE(writer.Flush());
    ASSERT_EQ(reader.Next(payload), FrameStatus::Ok);
    MessageParser welcome(payload);
    HostMessage kind{};
    std::uint32_t version = 0;
    std::uint8_t required = 0;
    ASSERT_TRUE(welcome.Kind(kind) && welcome.U32(version) && welcome.U8(required) &&
                welcome.Text(challenge, kChallengeSize));
    EXPECT_EQ(required, 1);
    MessageBuilder(payload, HostMessage::Proof).Text(TokenProof(kToken, challenge));
    writer.Add(payload);
    writer.Add(std::string(1, '\x63'));
    ASSERT_TRUE(writer.Flush());
    ASSERT_EQ(reader.Next(payload), FrameStatus::Ok);
    EXPECT_EQ(payload, std::string(1, static_cast<char>(HostMessage::Ready)));
    ASSERT_EQ(reader.Next(payload), FrameStatus::Ok);
    MessageParser failure(payload);
    ASSERT_TRUE(failure.Kind(kind) && failure.Text(reason, kMaxTextField));
    EXPECT_EQ(kind, HostMessage::Failure);
    EXPECT_EQ(reason, "unknown request 99");
    EXPECT_EQ(reader.Next(payload), FrameStatus::End);
  }

  // A client with the token after them all.
  HostJvLink link(RemoteHostTarget(host.address, TokenFile()));
  EXPECT_EQ(link.JVInit("sid"), 0);
  int reads = 0, downloads = 0;
  std::string last;
  EXPECT_EQ(link.JVOpen("RACE", "20240101000000", 2, reads, downloads, last), 0);
  EXPECT_GT(reads, 0);
  link.JVClose();
  const std::string log = host.Log();
  EXPECT_NE(log.find("bad frame, connection ended: a frame of 2147483647 bytes"), std::string::npos)
      << log;
  EXPECT_NE(log.find("the stream ended inside a frame"), std::string::npos) << log;
  EXPECT_NE(log.find("unknown request 99"), std::string::npos) << log;
}

// Ends the corvane-jvhost children of this process at once.
void KillChildHosts() {
#ifdef _WIN32
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ParentProcessID != GetCurrentProcessId() ||
        _wcsicmp(entry.szExeFile, L"corvane-jvhost.exe") != 0)
      continue;
    if (const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID)) {
      TerminateProcess(process, 9);
      CloseHandle(process);
    }
  }
  CloseHandle(snapshot);
#else
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string pid, comm, state;
    long ppid = 0;
    if (stat >> pid >> comm >> state >> ppid && ppid == ::getpid() && comm == "(corvane-jvhost)")
      ::kill(static_cast<pid_t>(std::stol(pid)), SIGKILL);
  }
#endif
}

// A window that kills the host after `after` passes through the read loop.
class KillingWindow : public RecordingWindow {
 public:
  KillingWindow(int after, std::function<void()> kill) : after_(after), kill_(std::move(kill)) {}
  void LetEventsThrough() override {
    if (++eventPumps == after_) kill_();
  }

 private:
  int after_;
  std::function<void()> kill_;
};

// Every file holds whole records: each line has its record type's length and ends in CR LF.
void ExpectNoTornFile(const fs::path& store) {
  for (const auto& [name, bytes] : StoreFiles(store)) {
    if (name.ends_with(kStoreLockName)) continue;
    EXPECT_FALSE(name.ends_with(".tmp")) << name;
    EXPECT_TRUE(bytes.ends_with("\r\n")) << name;
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", at);
      ASSERT_NE(end, std::string::npos) << name;
      EXPECT_TRUE(RecordLengthFits(bytes.substr(at, 2), end + 2 - at)) << name;
      at = end + 2;
    }
  }
}

TEST_F(HostProgramTest, KillingTheHostMidDownloadReportsAFailureAndLeavesNoTornFile) {
  ListeningHost listening(Archive(), TokenFile(), box.path() / "host.log");
  ASSERT_FALSE(listening.address.empty()) << listening.Log();
  const fs::path program =
      Install("program", "Host=stdio\r\nSavePath=" + Archive().string() + "\r\n");

  const struct {
    std::string name;
    HostTarget target;
    std::function<void()> kill;
  } cases[] = {
      {"tcp", RemoteHostTarget(listening.address, TokenFile()), [&] { listening.Kill(); }},
      {"pipe", ChildHostTarget(program), [] { KillChildHosts(); }},
  };
  for (const auto& c : cases) {
    const fs::path store = box.path() / ("store-" + c.name);
    Settings settings;
    settings.DirDen = (store / "RACE").string() + "/";
    settings.DirUma = (store / "MASTER").string() + "/";
    settings.DirStf = (store / "STAFF").string() + "/";
    settings.DirOdz = (store / "ODDS").string() + "/";
    HostJvLink link(c.target);
    KillingWindow window(1500, c.kill);
    link.onFailure = [&](const std::string& m) { window.ShowMessage(m, MessageIcon::Critical, ""); };
    WeekRaceList weekRaces;
    EXPECT_FALSE(RunDownloadCommand(3, link, settings, window, weekRaces, "sid", kToday)) << c.name;
    ASSERT_GE(window.eventPumps, 1500) << c.name;
    std::string messages;
    for (const auto& m : window.messages) messages += m.text + "\n";
    EXPECT_NE(messages.find("JV-Linkホスト " + c.target.name + " との接続が切れました"),
              std::string::npos)
        << c.name << "\n" << messages;
    EXPECT_NE(messages.find("JvReadエラー:-502"), std::string::npos) << messages;
    const auto files = StoreFiles(store);
    EXPECT_GT(files.size(), 10u) << c.name;  // it was killed in the middle, not at the start
    ExpectNoTornFile(store);
  }
}

}  // namespace
}  // namespace corvane
