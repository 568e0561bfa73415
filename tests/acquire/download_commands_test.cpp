/*
 * Tests RunDownloadCommand one button at a time against a ScriptedJvLink that records every init,
 * open and real-time request, a RecordingWindow that keeps messages and label texts, and a fresh
 * Sandbox store. Each test scripts what the link returns, runs a button, then checks the requests
 * in call order, the files left in the store, and the window's labels and messages. The fixture's
 * weekRaces list survives between runs within one test, so a later button can reuse the list an
 * earlier one built. A few tests drive the store lock, fault injection or ClearStaffFolders
 * directly.
 */
#include "acquire/download_commands.h"

#include <gtest/gtest.h>

#include "acquire/local_record_store.h"
#include "acquire/record_file_io.h"
#include "acquire/store_lock.h"
#include "acquire_fixture.h"
#include "jvlink/archive_jv_link.h"
#include "jvlink/scripted_jv_link.h"
#include "core/recording_window.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::RaceRec;
using testing::Rec;
using testing::Sandbox;
using testing::WriteBytes;

using Calls = std::vector<std::pair<std::string, std::string>>;

class CommandTest : public ::testing::Test {
 protected:
  // "SID" is always passed as the service id, and today defaults to 20240526; the date sets the
  // open ranges, e.g. 20250102 gives TOKU a from time of 20250101000000.
  bool Run(int button, const std::string& today = "20240526") {
    return RunDownloadCommand(button, link, box.settings, window, weekRaces, "SID", today);
  }
  // Only the dataspec of each open call is kept, in call order, so tests compare the sequence of
  // data kinds asked for.
  std::vector<std::string> Opens() const {
    std::vector<std::string> specs;
    for (const ScriptedOpenCall& c : link.openCalls) specs.push_back(c.dataspec);
    return specs;
  }
  // Each staff folder gets one file named like a stored record, plus two names of other shapes
  // (notes.txt, a .bak); which of them survive a run shows what a button clears.
  void WriteStaffFiles() {
    for (const char* name : {"BN/BN123456.txt", "BR/BR12345678.txt", "CH/CH01234.txt",
                             "KS/KS01234.txt", "BR/notes.txt", "CH/CH01234.txt.bak"})
      WriteBytes(box.Stf() / name, "x");
  }

  Sandbox box;
  ScriptedJvLink link;
  RecordingWindow window;
  // Shared by every Run of one test: a list built by one button is seen by the next.
  WeekRaceList weekRaces;
};

TEST_F(CommandTest, InitFailureDownloadsNothing) {
  // A failing init is reported once and nothing is opened; label 0 keeps the starting text instead
  // of reaching the finished one.
  link.initResult = -101;
  EXPECT_FALSE(Run(0));
  EXPECT_EQ(link.initSids, std::vector<std::string>{"SID"});
  EXPECT_TRUE(link.openCalls.empty());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, "JvInitエラー");
  EXPECT_EQ(window.labels[0], "ダウンロード");
  EXPECT_EQ(window.labels[1], "");
}

TEST_F(CommandTest, ASecondDownloadIntoTheSameStoreIsRefusedWhileTheFirstRuns) {
  // A second StoreLock on the race folder stands in for a run already in progress.
  StoreLock first;
  std::string error;
  ASSERT_TRUE(first.Acquire(FolderPath(box.settings.DirDen), error)) << error;
  EXPECT_FALSE(Run(0));
  EXPECT_TRUE(link.initSids.empty());
  EXPECT_TRUE(link.openCalls.empty());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].icon, MessageIcon::Critical);
  // rfind at position 0 matches only at the start, so this checks that the message begins with
  // this text.
  EXPECT_EQ(window.messages[0].text.rfind("別のダウンロードが実行中です (", 0), 0u) << window.messages[0].text;

  // After release the same run succeeds with no message, so the refusal left nothing behind.
  first.Release();
  window.messages.clear();
  EXPECT_TRUE(Run(0));
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(CommandTest, ADownloadAfterAKilledOneRemovesTheTemporaryFilesItLeft) {
  // What a download killed half-way leaves: its mark in the lock file, temporary files.
  WriteBytes(box.Den() / kStoreLockName, std::string(kStoreLockRunning));
  // These follow the store's temporary naming (a part name, then number-dash-number, then .tmp);
  // the kept list has .tmp files of other shapes.
  const std::vector<fs::path> leftovers = {
      TemporaryPathFor(box.Den() / "2024" / "20240526" / "RA2024052605010101.txt"),
      box.Odz() / "0B12" / "20240526.txt.4242-17.tmp",
      box.Uma() / "UM" / "UM2019104563.txt.7-1.tmp"};
  // What is not ours stays, whatever it is called.
  const std::vector<fs::path> kept = {box.Den() / "notes.tmp", box.Den() / "a.txt.1-x.tmp",
                                      box.Odz() / "0B12" / ".1-2.tmp", box.Uma() / "UM" / "plan.tmp.txt"};
  // Pointers to both vectors let one loop write every file with the same body.
  for (const auto* files : {&leftovers, &kept})
    for (const fs::path& f : *files) WriteBytes(f, "x");

  EXPECT_TRUE(Run(0));
  for (const fs::path& f : leftovers) EXPECT_FALSE(fs::exists(f)) << f;
  for (const fs::path& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
  // Ended in order: no mark for the next one, which then leaves the store's files alone.
  EXPECT_EQ(testing::ReadBytes(box.Den() / kStoreLockName), "");
  // The lock file is empty after a clean end, so a fresh leftover now survives: cleanup runs only
  // after an unclean end.
  WriteBytes(leftovers[1], "x");
  EXPECT_TRUE(Run(0));
  EXPECT_TRUE(fs::exists(leftovers[1]));
}

TEST_F(CommandTest, SpecialRacesDownloadTokuFromJanuaryFirst) {
  // Button 0 opens only TOKU, with option 2, from the first day of today's year.
  EXPECT_TRUE(Run(0, "20250102"));
  ASSERT_EQ(link.openCalls.size(), 1u);
  EXPECT_EQ(link.openCalls[0].dataspec, "TOKU");
  EXPECT_EQ(link.openCalls[0].fromtime, "20250101000000");  // no January rule here
  EXPECT_EQ(link.openCalls[0].option, 2);
  EXPECT_EQ(window.labels[0], "ダウンロード終了");
  EXPECT_EQ(window.labels[1], "");
}

// Button 1 opens TOKU then TCVN. With StaffDir 0 all six staff files stay; with StaffDir 1 the BN,
// BR and CH record files go, while the KS file and the two odd names stay.
TEST_F(CommandTest, HorseDataClearsBreederOwnerAndTrainerFilesOnlyWhenStaffIsApart) {
  WriteStaffFiles();
  EXPECT_TRUE(Run(1));
  EXPECT_EQ(Opens(), (std::vector<std::string>{"TOKU", "TCVN"}));
  EXPECT_EQ(box.Files().size(), 6u);

  box.settings.StaffDir = 1;
  EXPECT_TRUE(Run(1));
  EXPECT_EQ(box.Files(),
            (std::set<std::string>{"store/STAFF/BR/notes.txt", "store/STAFF/CH/CH01234.txt.bak",
                                   "store/STAFF/KS/KS01234.txt"}));
}

TEST_F(CommandTest, StaffDownloadRefillsTheClearedFolders) {
  WriteStaffFiles();
  box.settings.StaffDir = 1;
  // The KS code is written at byte 12, which the expected file name KS05555.txt picks up.
  const Rec ks = Rec("KS").Kubun("1").Made("20240520").At(12, "05555");
  link.QueueOpen("RACE",
                 ScriptedSession::Files({{"RA", {RaceRec("RA", "2", "20240524").Bytes()}}}));
  link.QueueOpen("RCVN", ScriptedSession::Files(
                             {{"KS", {ks.Bytes()}},
                              {"UM", {Rec("UM").Kubun("1").At(12, "2021105678").Bytes()}}}));
  // With StaffDir 1 button 2 clears the staff folders, then refills them from RCVN; KS01234 is
  // gone and KS05555 written, and the queued UM record leaves no file.
  EXPECT_TRUE(Run(2));
  EXPECT_EQ(Opens(), (std::vector<std::string>{"RACE", "RCVN"}));
  EXPECT_EQ(box.Files(),
            (std::set<std::string>{"store/RACE/2024/20240526/RA202405260511.txt",
                                   "store/STAFF/BR/notes.txt", "store/STAFF/CH/CH01234.txt.bak",
                                   "store/STAFF/KS/KS05555.txt"}));
  EXPECT_TRUE(weekRaces.empty());  // the staff download's read loop cleared it
}

// Without staff, button 2 opens only RACE and keeps the race list; its key 202405260511 is
// RaceRec's default date, course 05 and race 11.
TEST_F(CommandTest, ThisWeeksRacesKeepTheRaceListWithoutStaff) {
  link.QueueOpen("RACE",
                 ScriptedSession::Files({{"RA", {RaceRec("RA", "2", "20240524").Bytes()}}}));
  EXPECT_TRUE(Run(2));
  EXPECT_EQ(Opens(), std::vector<std::string>{"RACE"});
  ASSERT_EQ(weekRaces.size(), 1u);
  EXPECT_EQ(weekRaces[0].RaceKey(), "202405260511");
}

// With StaffDir 0 the KS record goes under MASTER, not STAFF; RACE is still opened, though nothing
// was queued for it, and writes nothing.
TEST_F(CommandTest, RaceAndHorseDataStoreStaffByStaffDir) {
  link.QueueOpen("RCVN",
                 ScriptedSession::Files({{"KS", {Rec("KS").Kubun("1").At(12, "05555").Bytes()}}}));
  EXPECT_TRUE(Run(3));
  EXPECT_EQ(Opens(), (std::vector<std::string>{"RACE", "RCVN"}));
  EXPECT_EQ(box.Files(), std::set<std::string>{"store/MASTER/KS/KS05555.txt"});
}

// An empty staff folder setting must not mean the current folder.
TEST_F(CommandTest, EmptyStaffFolderDeletesNothing) {
  // The working directory is moved into the sandbox so that an empty DirStf, if read as the
  // current folder, would reach the BN file placed there.
  const fs::path here = fs::current_path();
  fs::current_path(box.Root());
  WriteBytes(box.Root() / "BN" / "BN123456.txt", "x");
  box.settings.StaffDir = 1;
  box.settings.DirStf.clear();
  RecordingWindow w;
  EXPECT_TRUE(ClearStaffFolders(box.settings, {"BN", "BR", "CH", "KS"}, w));
  fs::current_path(here);
  EXPECT_TRUE(fs::exists(box.Root() / "BN" / "BN123456.txt"));
}

// Today 20250102 gives RACE a from time of 20240101000000, unlike TOKU's 20250101. Three races on
// two dates give one 0B13 request per date.
TEST_F(CommandTest, RealtimeButtonsBuildTheRaceListFirst) {
  link.QueueOpen("RACE", ScriptedSession::Files(
                             {{"RA",
                               {RaceRec("RA", "2", "20240520", "20240525", "05", "01").Bytes(),
                                RaceRec("RA", "2", "20240520", "20240525", "08", "01").Bytes(),
                                RaceRec("RA", "2", "20240520", "20240526", "05", "01").Bytes()}}}));
  EXPECT_TRUE(Run(4, "20250102"));
  EXPECT_EQ(link.openCalls[0].fromtime, "20240101000000");
  EXPECT_EQ(link.realtimeCalls, (Calls{{"0B13", "20240525"}, {"0B13", "20240526"}}));
  EXPECT_EQ(weekRaces.size(), 3u);
  // The list is kept: the next button does not ask for it again.
  EXPECT_TRUE(Run(8));
  // Still one open after button 8: the list built by button 4 is reused.
  EXPECT_EQ(link.openCalls.size(), 1u);
}

// Day requests follow runs of equal dates in list order: 0525 (two races), 0526, then 0525 again,
// so 0525's three requests appear twice. The 0B30 request is made only for the race dated today,
// before that day's requests.
TEST_F(CommandTest, OddsAndDayRequestsOfButtonFive) {
  weekRaces = {{"20240525", "05", "01"},
               {"20240525", "08", "01"},
               {"20240526", "05", "01"},
               {"20240525", "05", "02"}};
  EXPECT_TRUE(Run(5, "20240526"));
  EXPECT_EQ(link.realtimeCalls, (Calls{{"0B11", "20240525"},
                                       {"0B12", "20240525"},
                                       {"0B14", "20240525"},
                                       {"0B30", "202405260501"},
                                       {"0B11", "20240526"},
                                       {"0B12", "20240526"},
                                       {"0B14", "20240526"},
                                       {"0B11", "20240525"},
                                       {"0B12", "20240525"},
                                       {"0B14", "20240525"}}));
  // A non-empty list means no RACE open is needed.
  EXPECT_TRUE(link.openCalls.empty());
}

TEST_F(CommandTest, OddsOnSundayOnlyForSundaysRaces) {
  weekRaces = {{"20240525", "05", "01"}, {"20240526", "05", "01"}, {"20240526", "08", "12"}};
  EXPECT_TRUE(Run(6, "20240526"));
  // Only races dated today get an 0B30 request, keyed by date, course and race; Saturday's race is
  // skipped.
  EXPECT_EQ(link.realtimeCalls, (Calls{{"0B30", "202405260501"}, {"0B30", "202405260812"}}));
}

TEST_F(CommandTest, ResultsAndMeetingInformationPerDate) {
  weekRaces = {{"20240525", "05", "01"}, {"20240525", "08", "01"}, {"20240526", "05", "01"}};
  // Button 7 asks 0B12 and 0B14 for each distinct date; button 8 asks only 0B14.
  EXPECT_TRUE(Run(7));
  EXPECT_EQ(
      link.realtimeCalls,
      (Calls{
          {"0B12", "20240525"}, {"0B14", "20240525"}, {"0B12", "20240526"}, {"0B14", "20240526"}}));
  link.realtimeCalls.clear();
  EXPECT_TRUE(Run(8));
  EXPECT_EQ(link.realtimeCalls, (Calls{{"0B14", "20240525"}, {"0B14", "20240526"}}));
}

TEST_F(CommandTest, FailedRealtimeRequestsAreCountedInTheLastLabel) {
  weekRaces = {{"20240525", "05", "01"}, {"20240526", "05", "01"}};
  ScriptedSession broken;
  // The same broken session answers both dates' 0B14 requests with code -502.
  broken.reads = {ScriptedRead::Code(-502)};
  link.SetRealtime("0B14", "20240525", broken);
  link.SetRealtime("0B14", "20240526", broken);
  // The run reports failure, yet label 0 still reaches the finished text and label 1 counts the
  // failed requests: 2.
  EXPECT_FALSE(Run(8));
  EXPECT_EQ(window.labels[0], "ダウンロード終了");
  EXPECT_EQ(window.labels[1], "速報データ読込みエラー 2 件");
}

TEST_F(CommandTest, AFullDiskStopsTheCommandWithOneMessage) {
  // Two meetings of twelve races, odds for every one: a full disk fails the first write, and
  // the other 23 requests would fail the same way.
  for (const char* course : {"05", "08"}) {
    for (int race = 1; race <= 12; ++race) {
      // Pads the race to two digits: 7 gives "07", 12 stays "12", matching the key form.
      const std::string number = (race < 10 ? "0" : "") + std::to_string(race);
      weekRaces.push_back({"20240526", course, number});
      Rec odds = testing::OddsRec("O1", "1", "05261000", number);
      // Writes the loop's course at byte 20 so each record carries its own course instead of
      // OddsRec's 05.
      odds.At(20, course);
      link.SetRealtime("0B30", "20240526" + std::string(course) + number,
                       ScriptedSession::Files({{"F", {odds.Bytes()}}}));
    }
  }
  // An empty target makes every write in the store fail, for the rest of this test.
  testing::FileFaultScope full({}, FileStep::Write, std::errc::no_space_on_device);
  EXPECT_FALSE(Run(6, "20240526"));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].text.find("Err 61 "), std::string::npos) << window.messages[0].text;
  // Only one real-time request is made: the command stops at the first failed write instead of
  // trying the other 23, and leaves no partial file.
  EXPECT_EQ(link.realtimeCalls.size(), 1u);
  EXPECT_EQ(window.labels[1], "速報データ読込みエラー 1 件");
  EXPECT_TRUE(box.Files().empty());
}

TEST_F(CommandTest, AFullDiskKeepsTheStaffFoldersTheRefillCouldNotWrite) {
  WriteStaffFiles();
  box.settings.StaffDir = 1;
  // With StaffDir 1, button 1's clearing depends on writing; every write fails here.
  link.QueueOpen("TOKU", ScriptedSession::Files({{"TK", {RaceRec("TK", "1", "20240520").Bytes()}}}));
  const std::set<std::string> before = box.Files();
  testing::FileFaultScope full({}, FileStep::Write, std::errc::no_space_on_device);
  EXPECT_FALSE(Run(1));
  // The run stops after TOKU without opening TCVN, and the store's files are exactly as before:
  // the staff files are not cleared when the refill cannot be written.
  EXPECT_EQ(Opens(), std::vector<std::string>{"TOKU"});
  EXPECT_EQ(box.Files(), before);
  EXPECT_EQ(window.messages.size(), 1u);
}

TEST_F(CommandTest, AStoreFolderThatCannotBeMadeSaysWhy) {
  // A file where the race-data folder should be.
  const fs::path blocker = box.Den().parent_path();  // the folder without its trailing separator
  WriteBytes(blocker, "not a folder");
  EXPECT_FALSE(Run(0));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].text.find("同じ名前のファイル " + PathText(blocker) + " があります"),
            std::string::npos)
      << window.messages[0].text;
  // Folders are prepared before the link is touched: init is never called.
  EXPECT_TRUE(link.initSids.empty());
}

TEST_F(CommandTest, MeetingInformationShowsOneLinePerCourseAndDay) {
  // This stale entry must not show up in the message.
  weekRaces = {{"20240101", "01", "01"}};  // replaced by the fresh list
  link.QueueOpen("RACE", ScriptedSession::Files(
                             {{"RA",
                               {RaceRec("RA", "2", "20240520", "20240525", "05", "01").Bytes(),
                                RaceRec("RA", "2", "20240520", "20240525", "05", "02").Bytes(),
                                RaceRec("RA", "2", "20240520", "20240525", "08", "01").Bytes(),
                                RaceRec("RA", "2", "20240520", "20240526", "05", "01").Bytes()}}}));
  EXPECT_TRUE(Run(9));
  EXPECT_EQ(Opens(), std::vector<std::string>{"RACE"});
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].icon, MessageIcon::Information);
  // One line per course and day, in the order first met: two races at course 05 on 0525 make one
  // line. Each date is followed by eight spaces.
  EXPECT_EQ(window.messages[0].text,
            "東京20240525        \n京都20240525        \n東京20240526        \n");
  EXPECT_TRUE(box.Files().empty());
}

TEST_F(CommandTest, EmptyRaceListLeavesRealtimeButtonsWithoutRequests) {
  // An empty RACE answer leaves the list empty: button 6 sends no real-time request, and button 9
  // then shows no message but still finishes.
  EXPECT_TRUE(Run(6));
  EXPECT_EQ(Opens(), std::vector<std::string>{"RACE"});
  EXPECT_TRUE(link.realtimeCalls.empty());
  EXPECT_TRUE(Run(9));
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(window.labels[0], "ダウンロード終了");
}

// A link that cannot serve (its folder is missing) says so once; the command then stops with
// that one message and says it stopped, for a stored, a two-step and a real-time button.
TEST(DownloadCommandLinkDown, ALinkThatCannotServeStopsTheCommandWithItsOwnMessage) {
  // A stored button (0), one that opens RACE and RCVN (3), and two real-time ones (6, 9), each
  // with its own sandbox, window and list.
  for (int button : {0, 3, 6, 9}) {
    SCOPED_TRACE(button);
    Sandbox box;
    ArchiveJvLink link(box.Root() / "no-archive");
    RecordingWindow window;
    // The link's own failure text reaches the window, so the command must add no message of its
    // own.
    link.onFailure = [&](const std::string& message) {
      window.ShowMessage(message, MessageIcon::Critical, "");
    };
    WeekRaceList weekRaces;
    EXPECT_FALSE(RunDownloadCommand(button, link, box.settings, window, weekRaces, "SID", "20240526"));
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].text.rfind("JV-Link の保存フォルダ ", 0), 0u) << window.messages[0].text;
    EXPECT_EQ(window.labels[0], kDownloadStoppedLabel);
    EXPECT_EQ(window.labels[1], "");
    // The finished label must never have been shown, not just be absent at the end.
    for (const std::string& label : window.labelHistory[0]) EXPECT_NE(label, "ダウンロード終了");
  }
}

TEST(DownloadButtonCaption, ButtonTwoFollowsStaffDir) {
  // The caption's second argument is StaffDir: button 2 gains a staff part when it is 1; button 10
  // has no caption.
  EXPECT_EQ(DownloadButtonCaption(2, 0), "今週レース＋開催情報");
  EXPECT_EQ(DownloadButtonCaption(2, 1), "今週レース＋非蓄積スタッフデータ＋開催情報");
  EXPECT_EQ(DownloadButtonCaption(9, 1), "開催情報");
  EXPECT_EQ(DownloadButtonCaption(10, 0), "");
}

}  // namespace
}  // namespace corvane
