// JV-Link's COM path end to end: the fake JV-Link server (fake_jvlink.dll), registered
// under JV-Link's ProgID, serves the sample archive through IDispatch; downloads through
// ComJvLink must store exactly what the archive-backed link stores, whether records travel as
// bytes (JVGets) or as text (JVRead); failures come back as error codes with a message.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "acquire/download_commands.h"
#include "acquire/store_lock.h"
#include "acquire/week_race_list.h"
#include "core/recording_window.h"
#include "core/settings.h"
#include "jvlink/archive_jv_link.h"
#include "jvlink/com_jv_link.h"
#include "jvlink/wide_text.h"
#include "tests/support/fake_jvlink_server.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tools/sample_archive.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::SetEnv;

constexpr const char* kToday = "20261212";
constexpr const char* kSid = "CV01/JV01/Corvane/Ver.5.8.1";

// Every file under `root` with its bytes, by path relative to it.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), root).generic_string()] = testing::ReadBytes(entry.path());
  return files;
}

Settings StoreSettings(const fs::path& root) {
  Settings s;
  const auto folder = [&](const char* name) { return (root / name).string() + "\\"; };
  s.DirDen = folder("RACE");
  s.DirUma = folder("MASTER");
  s.DirStf = folder("STAFF");
  s.DirOdz = folder("ODDS");
  s.DirXls = folder("XLS");
  return s;
}

// Runs the buttons one after the other into the store under `root`, each with a fresh week
// list as `corvane download N` does; false when any reported a failure.
bool Download(JvLink& link, const fs::path& root, std::initializer_list<int> buttons,
              RecordingWindow& window) {
  const Settings settings = StoreSettings(root);
  bool ok = true;
  for (int button : buttons) {
    WeekRaceList races;
    ok = RunDownloadCommand(button, link, settings, window, races, kSid, kToday) && ok;
  }
  return ok;
}

class ComJvLinkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    archiveFolder_ = new testing::TempFolder("com_archive");
    WriteSampleArchive({archiveFolder_->path(), kToday, std::nullopt});
    ASSERT_TRUE(testing::RegisterFakeJvLink(Archive()));
  }
  static void TearDownTestSuite() {
    delete archiveFolder_;
    archiveFolder_ = nullptr;
  }

  void SetUp() override { ASSERT_TRUE(testing::RegisterFakeJvLink(Archive())); }

  static fs::path Archive() { return archiveFolder_->path(); }

  testing::TempFolder box;
  RecordingWindow window;

 private:
  static inline testing::TempFolder* archiveFolder_ = nullptr;
};

// Both tests run button 0 (special registrations: a stored download whose records carry
// Japanese names) and button 4 (the whole week's RACE data read through the link to list the
// races, then the real-time forecasts per day); scripts/windows-test.sh runs every button from
// the command line. Files written under Wine are slow, so the in-process tests keep to these.
void ExpectSameStore(const fs::path& expected, const fs::path& actual) {
  const auto want = Tree(expected), got = Tree(actual);
  ASSERT_FALSE(want.empty());
  std::vector<std::string> differing;
  for (const auto& [name, bytes] : want) {
    const auto it = got.find(name);
    if (it == got.end() || it->second != bytes) differing.push_back(name);
  }
  for (const auto& [name, bytes] : got)
    if (!want.count(name)) differing.push_back(name + " (extra)");
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(differing.empty()) << differing.size() << " files differ, first " << differing.front();
}

TEST_F(ComJvLinkTest, DownloadsThroughJvGetsStoreWhatTheArchiveLinkStores) {
  ArchiveJvLink archive(Archive());
  RecordingWindow archiveWindow;
  ASSERT_TRUE(Download(archive, box.path() / "archive", {0, 4}, archiveWindow));

  ComJvLink link;
  ASSERT_TRUE(link.Available()) << link.StartupError();
  EXPECT_TRUE(link.ReadsBytes());
  EXPECT_TRUE(Download(link, box.path() / "com", {0, 4}, window)) << link.LastError();
  ExpectSameStore(box.path() / "archive", box.path() / "com");
  EXPECT_EQ(link.LastError(), "");
}

TEST_F(ComJvLinkTest, DownloadsThroughJvReadTextStoreTheSameBytes) {
  SetEnv(L"CORVANE_FAKE_JVLINK_TEXT_ONLY", L"1");
  ArchiveJvLink archive(Archive());
  RecordingWindow archiveWindow;
  ASSERT_TRUE(Download(archive, box.path() / "archive", {0, 4}, archiveWindow));

  ComJvLink link;
  ASSERT_TRUE(link.Available()) << link.StartupError();
  EXPECT_FALSE(link.ReadsBytes());
  EXPECT_TRUE(Download(link, box.path() / "com", {0, 4}, window)) << link.LastError();
  ExpectSameStore(box.path() / "archive", box.path() / "com");
}

TEST_F(ComJvLinkTest, OutArgumentsAndTheSavePathComeBack) {
  ComJvLink link;
  ASSERT_TRUE(link.Available()) << link.StartupError();
  EXPECT_EQ(link.JVInit(kSid), 0);
  EXPECT_EQ(fs::path(link.SavePath()), Archive());
  EXPECT_EQ(link.JVInit(""), -101);

  int reads = -7, downloads = -7;
  std::string last = "unchanged";
  ASSERT_EQ(link.JVOpen("RACE", "20000101000000", 1, reads, downloads, last), 0);
  EXPECT_GT(reads, 0);
  EXPECT_EQ(downloads, reads);
  std::string buffer, name;
  const int r = link.JVRead(buffer, JvLink::kReadBufferSize, name);
  ASSERT_GT(r, 0);
  EXPECT_EQ(buffer.substr(static_cast<std::size_t>(r) - 2, 2), "\r\n");
  EXPECT_NE(name, "");
  EXPECT_GE(buffer.size(), JvLink::kReadBufferSize);
  EXPECT_EQ(link.JVOpen("RACE", "20000101000000", 1, reads, downloads, last), -202);
  EXPECT_EQ(link.JVClose(), 0);
  EXPECT_EQ(link.JVRTOpen("0B12", "19990101"), -1);
  EXPECT_EQ(link.JVClose(), 0);
}

TEST_F(ComJvLinkTest, AMissingJvLinkIsReportedAndStoresNothing) {
  ComJvLink link(L"Corvane.NoSuchLink");
  EXPECT_FALSE(link.Available());
  EXPECT_NE(link.StartupError().find("Corvane.NoSuchLink"), std::string::npos) << link.StartupError();
  EXPECT_NE(link.StartupError().find("JV-Link"), std::string::npos);
  int reads = 0, downloads = 0;
  std::string last, buffer, name;
  EXPECT_EQ(link.JVInit(kSid), ComJvLink::kComFailure);
  EXPECT_EQ(link.JVOpen("RACE", "20000101000000", 1, reads, downloads, last), ComJvLink::kComFailure);
  EXPECT_EQ(link.JVRead(buffer, JvLink::kReadBufferSize, name), ComJvLink::kComFailure);
  EXPECT_EQ(link.SavePath(), "");

  EXPECT_FALSE(Download(link, box.path() / "store", {3}, window));
  auto stored = Tree(box.path() / "store");
  std::erase_if(stored, [](const auto& file) {  // the download's own lock
    return std::string_view(file.first).ends_with(kStoreLockName);
  });
  EXPECT_TRUE(stored.empty()) << stored.begin()->first;
  ASSERT_FALSE(window.messages.empty());
  EXPECT_EQ(window.messages.front().text, "JvInitエラー");
}

// A call that fails inside JV-Link (an HRESULT failure) is that operation's error code and a
// message naming the call; the download reports it and goes no further.
TEST_F(ComJvLinkTest, FailedCallsBecomeErrorCodesWithAMessage) {
  struct Case {
    const wchar_t* member;
    std::function<int(ComJvLink&)> call;
  };
  const Case cases[] = {
      {L"JVInit", [](ComJvLink& l) { return l.JVInit(kSid); }},
      {L"JVOpen",
       [](ComJvLink& l) {
         int a = 0, b = 0;
         std::string t;
         l.JVInit(kSid);
         return l.JVOpen("RACE", "20000101000000", 1, a, b, t);
       }},
      {L"JVStatus", [](ComJvLink& l) { return l.JVStatus(); }},
      {L"JVGets",
       [](ComJvLink& l) {
         int a = 0, b = 0;
         std::string t, buffer, name;
         l.JVInit(kSid);
         l.JVOpen("RACE", "20000101000000", 1, a, b, t);
         return l.JVRead(buffer, JvLink::kReadBufferSize, name);
       }},
      {L"JVRTOpen", [](ComJvLink& l) { return l.JVRTOpen("0B12", "20261212"); }},
      {L"JVFiledelete", [](ComJvLink& l) { return l.JVFiledelete("x.txt"); }},
      {L"JVSkip", [](ComJvLink& l) { return l.JVSkip(); }},
      {L"JVClose", [](ComJvLink& l) { return l.JVClose(); }},
  };
  for (const Case& c : cases) {
    SetEnv(L"CORVANE_FAKE_JVLINK_FAIL", c.member);
    ComJvLink link;
    ASSERT_TRUE(link.Available()) << link.StartupError();
    EXPECT_EQ(c.call(link), ComJvLink::kComFailure) << WideToUtf8(c.member);
    EXPECT_NE(link.LastError().find("scripted failure"), std::string::npos) << link.LastError();
  }

  SetEnv(L"CORVANE_FAKE_JVLINK_FAIL", L"JVGets");
  ComJvLink link;
  EXPECT_FALSE(Download(link, box.path() / "store", {3}, window));
  EXPECT_FALSE(window.messages.empty());
}

}  // namespace
}  // namespace corvane
