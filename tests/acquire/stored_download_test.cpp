/*
 * Tests the stored-download classes ExTOKU, ExSTAFF and ExRACE. Each one opens a session on a
 * scripted link, polls status until the download count is reached, and reads records. It then
 * either writes each record into the store's folders or collects the week's races. Each test
 * queues one scripted session, runs JvOpen, and then inspects the sandbox files, the link's
 * recorded calls and counters, and the labels, pauses and messages the RecordingWindow captured.
 * The link, window, sandbox and race list live as long as a test, so counters such as closeCount
 * add up across opens within one test.
 */
#include "acquire/stored_download.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "acquire_fixture.h"
#include "jvlink/scripted_jv_link.h"
#include "core/recording_window.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::RaceRec;
using testing::ReadBytes;
using testing::Rec;
using testing::Sandbox;
using testing::SeRec;

class StoredDownloadTest : public ::testing::Test {
 protected:
  // Builds a fresh ExTOKU on the fixture's shared objects for every call and always opens with the
  // same from-time and option 2, which lets tests assert those values in openCalls.
  bool Tok(const std::string& dataspec) {
    ExTOKU tok(link, box.settings, window, weekRaces);
    return tok.JvOpen("20240101000000", dataspec, 2);
  }
  // labelHistory keeps every text label i has shown. Shown searches that history rather than the
  // final text, so passing progress texts can be checked after the run.
  const std::vector<std::string>& Labels(int i) { return window.labelHistory[i]; }
  bool Shown(int i, const std::string& text) {
    return std::find(Labels(i).begin(), Labels(i).end(), text) != Labels(i).end();
  }

  Sandbox box;
  ScriptedJvLink link;
  RecordingWindow window;
  WeekRaceList weekRaces;
};

TEST_F(StoredDownloadTest, StoresEveryRecordAndListsTheWeeksRaces) {
  const Rec ra1 = RaceRec("RA", "2", "20240524", "20240526", "05", "01");
  const Rec ra2 = RaceRec("RA", "2", "20240524", "20240526", "05", "02");
  const Rec se = SeRec("2", "20240524");
  // Two scripted files: one holding two RA records and one holding one SE record, so two files are
  // read and two downloaded.
  link.QueueOpen("RACE", ScriptedSession::Files(
                             {{"RAFILE", {ra1.Bytes(), ra2.Bytes()}}, {"SEFILE", {se.Bytes()}}}));
  EXPECT_TRUE(Tok("RACE"));
  // Each stored file is named from the record's key fields: type RA, date 20240526, course 05 and
  // race 01 give RA202405260501.txt in the day folder.
  EXPECT_EQ(ReadBytes(box.DenDay() / "RA202405260501.txt"), ra1.Bytes());
  EXPECT_EQ(ReadBytes(box.DenDay() / "RA202405260502.txt"), ra2.Bytes());
  EXPECT_EQ(ReadBytes(box.DenDay() / "SE20240526051107.txt"), se.Bytes());
  // For the RACE dataspec, only the two RA records enter the race list; the SE record adds none.
  ASSERT_EQ(weekRaces.size(), 2u);
  EXPECT_EQ(weekRaces[1].RaceKey(), "202405260502");
  EXPECT_EQ(link.openCalls[0].fromtime, "20240101000000");
  EXPECT_EQ(link.openCalls[0].option, 2);
  // The session is closed exactly once, and a successful run shows no message box.
  EXPECT_EQ(link.closeCount, 1);
  EXPECT_TRUE(window.messages.empty());

  EXPECT_EQ(Labels(0).front(), "ダウンロード");
  EXPECT_EQ(Labels(1).front(), "RACE");
  EXPECT_TRUE(Shown(0, "JvOpen正常終了:0"));
  EXPECT_TRUE(Shown(1, "Read: 2 , Download: 2"));
  EXPECT_TRUE(Shown(1, "ダウンロード中．．．(2/2)"));
  // Reading progress counts files, showing (0/2) before the first file and (1/2) before the
  // second.
  EXPECT_TRUE(Shown(0, "データ読込み中．．．(0/2)"));
  EXPECT_TRUE(Shown(0, "データ読込み中．．．(1/2)"));
  EXPECT_TRUE(Shown(1, "RA20240526東京01R"));
  // The closing text keeps the last index shown, 1 of 2; label 1 ends with the end-of-file result
  // 0.
  EXPECT_EQ(window.labels[0], "データ読込み終了．．．(1/2)");
  EXPECT_EQ(window.labels[1], "JvRead EndOfFile :0");
}

TEST_F(StoredDownloadTest, OtherDataspecsLeaveTheRaceListEmpty) {
  // The pre-seeded entry shows that a non-RACE dataspec clears the list, rather than merely
  // leaving it untouched.
  weekRaces.push_back({"20240526", "05", "11"});
  link.QueueOpen("TOKU",
                 ScriptedSession::Files({{"TK", {RaceRec("TK", "1", "20240520").Bytes()}},
                                         {"RA", {RaceRec("RA", "2", "20240524").Bytes()}}}));
  EXPECT_TRUE(Tok("TOKU"));
  EXPECT_TRUE(weekRaces.empty());
  // The TK record is still stored, with its name built from the default key fields 20240526, 05
  // and 11.
  EXPECT_TRUE(fs::exists(box.DenDay() / "TK202405260511.txt"));
}

// JVRead hands over its length; the record is that many bytes, CR LF or not.
TEST_F(StoredDownloadTest, TheRecordIsTheLengthJvReadReturns) {
  const Rec ra = RaceRec("RA", "2", "20240524");
  ScriptedSession s;
  // Line() gives the record without its CR LF, and "F" names the file the read belongs to; the
  // stored bytes must still equal the full record.
  s.reads.push_back(ScriptedRead::Record(ra.Line(), "F"));  // no CR LF
  link.QueueOpen("RACE", s);
  EXPECT_TRUE(Tok("RACE"));
  EXPECT_EQ(ReadBytes(box.DenDay() / "RA202405260511.txt"), ra.Bytes());
}

TEST_F(StoredDownloadTest, StillDownloadingPausesASecondEachTime) {
  ScriptedSession s;
  // Five reads returning -3 come before the record. Each adds a 1000 ms pause, 5000 ms in all, and
  // the record after them is still stored.
  for (int i = 0; i < 5; ++i) s.reads.push_back(ScriptedRead::Code(-3));
  s.reads.push_back(ScriptedRead::Record(RaceRec("RA", "2", "20240524").Bytes()));
  link.QueueOpen("RACE", s);
  EXPECT_TRUE(Tok("RACE"));
  EXPECT_EQ(window.pausedMs, 5 * 1000);
  EXPECT_TRUE(fs::exists(box.DenDay() / "RA202405260511.txt"));
}

TEST_F(StoredDownloadTest, DamagedFileIsDeletedReportedAndEndsTheReading) {
  // Both codes take the same path. Each round gets its own window so that message counts start at
  // zero. The link is shared, so closeCount reaches 2 after the two opens.
  for (int code : {-402, -403}) {
    RecordingWindow w;
    ScriptedSession s;
    s.reads.push_back(ScriptedRead::Code(code, "BAD.txt"));
    s.reads.push_back(ScriptedRead::Record(RaceRec("RA", "2", "20240524").Bytes()));
    link.QueueOpen("RACE", s);
    ExTOKU tok(link, box.settings, w, weekRaces);
    EXPECT_FALSE(tok.JvOpen("20240101000000", "RACE", 2));
    EXPECT_TRUE(tok.Failed());
    // The file named by the failing read is deleted through the link. The record queued after it
    // is never read, which is why the store stays empty.
    EXPECT_EQ(link.deletedFiles.back(), "BAD.txt");
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0].text,
              "JvReadエラー:" + std::to_string(code) + " BAD.txt 異常ファイルを削除");
    EXPECT_EQ(w.messages[0].icon, MessageIcon::Critical);
  }
  EXPECT_TRUE(box.Files().empty());
  EXPECT_EQ(link.closeCount, 2);
}

TEST_F(StoredDownloadTest, OtherReadErrorsShowTheResultText) {
  ScriptedSession s;
  s.reads.push_back(ScriptedRead::Code(-502));
  s.reads.push_back(ScriptedRead::Record(RaceRec("RA", "2", "20240524").Bytes()));
  link.QueueOpen("RACE", s);
  EXPECT_FALSE(Tok("RACE"));
  ASSERT_EQ(window.messages.size(), 1u);
  // Any other read error is reported with the link's result text, and nothing is deleted or
  // stored.
  EXPECT_EQ(window.messages[0].text, "JvReadエラー:" + JvResultMessage(-502));
  EXPECT_TRUE(box.Files().empty());
  EXPECT_EQ(link.closeCount, 1);
}

TEST_F(StoredDownloadTest, StoreFailureRaisesTheStopFlag) {
  // The injected fault makes creating the first record's file fail as if the path were a
  // directory.
  testing::FileFaultScope fault(box.DenDay() / "RA202405260501.txt", FileStep::Create,
                                std::errc::is_a_directory);  // blocks the first write
  link.QueueOpen("RACE", ScriptedSession::Files(
                             {{"RA",
                               {RaceRec("RA", "2", "20240524", "20240526", "05", "01").Bytes(),
                                RaceRec("RA", "2", "20240524", "20240526", "05", "02").Bytes()}}}));
  EXPECT_FALSE(Tok("RACE"));
  // A failed store stops the loop before the next JVRead, so the second record is never written,
  // yet the session is still closed once.
  EXPECT_EQ(link.readCount, 1);  // no JVRead after the failing record
  EXPECT_FALSE(fs::exists(box.DenDay() / "RA202405260502.txt"));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(link.closeCount, 1);
}

TEST_F(StoredDownloadTest, OpenFailureClosesAndReports) {
  link.QueueOpen("RACE", ScriptedSession::Failing(-111));
  EXPECT_FALSE(Tok("RACE"));
  // A failed open still calls JVClose. Label 0 shows the code, and label 1 and a single message
  // box show its result text.
  EXPECT_EQ(link.calls, (std::vector<std::string>{"JVOpen RACE", "JVClose"}));
  EXPECT_EQ(window.labels[0], "JvOpenエラー:-111");
  EXPECT_EQ(window.labels[1], JvResultMessage(-111));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, JvResultMessage(-111));
}

TEST_F(StoredDownloadTest, StatusFailureSkipsTheReading) {
  ScriptedSession s = ScriptedSession::Files({{"A", {RaceRec("RA", "2", "20240524").Bytes()}}});
  s.downloadCount = 3;
  // Status polls return 1 and then -502. The error ends polling before any read, and it appears
  // only in label 1, with no message box.
  s.status = {1, -502};
  link.QueueOpen("RACE", s);
  EXPECT_FALSE(Tok("RACE"));
  EXPECT_EQ(link.readCount, 0);
  EXPECT_EQ(window.labels[1], "JVStatusエラー:-502");
  EXPECT_EQ(link.closeCount, 1);
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(StoredDownloadTest, StatusPollWaitsOnlyWhileNothingMoves) {
  ScriptedSession s = ScriptedSession::Files({{"A", {RaceRec("RA", "2", "20240524").Bytes()}}});
  s.downloadCount = 2;
  // Five polls reach downloadCount 2, with two pauses expected. That fits a pause after each poll
  // that repeats the previous value: the second and third zeros.
  s.status = {0, 0, 0, 1, 2};
  link.QueueOpen("RACE", s);
  EXPECT_TRUE(Tok("RACE"));
  EXPECT_EQ(link.statusCount, 5);
  EXPECT_EQ(window.pausedMs, 2 * kStatusPollPauseMs);
}

TEST_F(StoredDownloadTest, NothingToDownloadGoesStraightToReading) {
  ScriptedSession s = ScriptedSession::Files({{"A", {RaceRec("RA", "2", "20240524").Bytes()}}});
  // With nothing to download, status is never polled and reading starts at once.
  s.downloadCount = 0;
  link.QueueOpen("RACE", s);
  EXPECT_TRUE(Tok("RACE"));
  EXPECT_EQ(link.statusCount, 0);
  EXPECT_TRUE(fs::exists(box.DenDay() / "RA202405260511.txt"));
}

TEST_F(StoredDownloadTest, StaffDownloadStoresOnlyStaffIntoTheStaffFolder) {
  link.QueueOpen("RCVN",
                 ScriptedSession::Files(
                     {{"KS", {Rec("KS").Kubun("1").Made("20240520").At(12, "01234").Bytes()}},
                      {"UM", {Rec("UM").Kubun("1").At(12, "2021105678").Bytes()}},
                      {"RA", {RaceRec("RA", "2", "20240524").Bytes()}}}));
  // ExSTAFF keeps only the KS record. The code written at byte 12 names the file under
  // store/STAFF/KS, while the UM and RA records are dropped.
  ExSTAFF staff(link, box.settings, window, weekRaces);
  EXPECT_TRUE(staff.JvOpen("20240101000000", "RCVN", 2));
  EXPECT_EQ(box.Files(), std::set<std::string>{"store/STAFF/KS/KS01234.txt"});
  // Label 1 shows the record type followed by its made date.
  EXPECT_TRUE(Shown(1, "KS20240520"));
}

TEST_F(StoredDownloadTest, RaceListDownloadSkipsFilesWithoutRacesAndStoresNothing) {
  const Rec ra = RaceRec("RA", "2", "20240524", "20240525", "06", "01");
  link.QueueOpen("RACE",
                 ScriptedSession::Files(
                     {{"RA1", {ra.Bytes(), RaceRec("RA", "2", "20240524").Bytes()}},
                      {"SE", {SeRec("2", "20240524").Bytes(), SeRec("2", "20240524").Bytes()}},
                      {"RA2", {ra.Bytes()}}}));
  // ExRACE takes no settings and writes no files. Its argument is a day, from which the from-time
  // 20240101000000 is derived.
  ExRACE race(link, window, weekRaces);
  EXPECT_TRUE(race.JvOpen("20240525"));
  EXPECT_TRUE(box.Files().empty());
  // The list holds both RA records of RA1 and the one of RA2. The 20240525 race appears at indexes
  // 0 and 2.
  ASSERT_EQ(weekRaces.size(), 3u);  // the race repeated in two files counts twice
  EXPECT_EQ(weekRaces[0].RaceKey(), "202405250601");
  EXPECT_EQ(weekRaces[2].RaceKey(), "202405250601");
  // Only the SE file, which holds no RA record, is skipped through the link.
  EXPECT_EQ(link.skipCount, 1);
  EXPECT_EQ(link.openCalls[0].dataspec, "RACE");
  EXPECT_EQ(link.openCalls[0].fromtime, "20240101000000");
  // ExRACE shows download progress in label 0, counting the three files.
  EXPECT_TRUE(Shown(0, "ダウンロード中．．．(3/3)"));  // progress of the race list in label 0
  EXPECT_EQ(Labels(1).front(), "RACE");
}

TEST(FromTime, JanuaryRuleOnlyForTheRaceList) {
  // The race list's from-time reaches back to the previous year's January 1 for January 1 to 3,
  // and uses the current year from January 4. The stored from-time is always January 1 of the
  // day's own year.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"20250101", "20240101000000", "20250101000000"},
      {"20250102", "20240101000000", "20250101000000"},
      {"20250103", "20240101000000", "20250101000000"},
      {"20250104", "20250101000000", "20250101000000"},
      {"20241231", "20240101000000", "20240101000000"},
  };
  for (const auto& [today, race, stored] : cases) {
    EXPECT_EQ(RaceFromTime(today), race) << today;
    EXPECT_EQ(StoredFromTime(today), stored) << today;
  }
}

}  // namespace
}  // namespace corvane
