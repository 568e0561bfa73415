/*
 * Checks JvResultMessage's code-to-text mapping and ScriptedJvLink, which plays queued sessions
 * through the JvLink calls. QueueOpen queues a session per dataspec and SetRealtime registers one
 * per spec and key. JVOpen or JVRTOpen takes that session, JVStatus steps through its status
 * values, and JVRead returns record lengths or scripted codes. Every call is logged in openCalls,
 * realtimeCalls, closeCount, openWhileOpen and deletedFiles, which the tests inspect after
 * JVClose.
 */
#include "jvlink/scripted_jv_link.h"

#include <gtest/gtest.h>

#include "acquire/jv_link.h"

namespace corvane {
namespace {

// A known code gives the code, a space and its text; 0, the unlisted -113 and the positive 7 give
// the code alone.
TEST(JvResultMessage, CodeBlankTextOrCodeAlone) {
  EXPECT_EQ(JvResultMessage(-1), "-1 ファイル切り替わり");
  EXPECT_EQ(JvResultMessage(-103), "-103 sidが不正（ sidの１桁目がスペース）");
  EXPECT_EQ(JvResultMessage(-202),
            "-202 前回のJVOpen/JVRTOpenに対してJVCloseが呼ばれていない (オープン中)");
  EXPECT_EQ(JvResultMessage(-504), "-504 サーバーがメンテナンス中です。");
  EXPECT_EQ(JvResultMessage(0), "0");
  EXPECT_EQ(JvResultMessage(-113), "-113");
  EXPECT_EQ(JvResultMessage(7), "7");
}

// Files builds a session from named files; reads and downloads both come out as the file count, 2,
// and JVStatus climbs by one per call and then stays at 2.
TEST(ScriptedJvLink, PlaysFilesWithSwitchesAndCountsStatus) {
  ScriptedJvLink link;
  link.QueueOpen("RACE", ScriptedSession::Files({{"RA1.txt", {"RA1", "RA2"}}, {"SE1.txt", {"SE1"}}}));
  int reads = 0, downloads = 0;
  std::string last;
  ASSERT_EQ(link.JVOpen("RACE", "20240101000000", 2, reads, downloads, last), 0);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(downloads, 2);
  EXPECT_EQ(link.JVStatus(), 1);
  EXPECT_EQ(link.JVStatus(), 2);
  EXPECT_EQ(link.JVStatus(), 2);

  std::string buffer(JvLink::kReadBufferSize, '\0'), file;
  // Five bytes, "RA1" plus CR and LF, since each scripted line is delivered with a line break
  // added.
  EXPECT_EQ(link.JVRead(buffer, buffer.size(), file), 5);
  EXPECT_EQ(buffer.substr(0, 5), "RA1\r\n");
  EXPECT_EQ(file, "RA1.txt");
  EXPECT_EQ(link.JVRead(buffer, buffer.size(), file), 5);
  // -1 sits between RA1.txt and SE1.txt, and 0 follows the last record.
  EXPECT_EQ(link.JVRead(buffer, buffer.size(), file), -1);
  EXPECT_EQ(link.JVRead(buffer, buffer.size(), file), 5);
  EXPECT_EQ(buffer.substr(0, 5), "SE1\r\n");
  EXPECT_EQ(file, "SE1.txt");
  EXPECT_EQ(link.JVRead(buffer, buffer.size(), file), 0);
  EXPECT_GE(buffer.size(), JvLink::kReadBufferSize);
  link.JVClose();
  EXPECT_EQ(link.closeCount, 1);
  ASSERT_EQ(link.openCalls.size(), 1u);
  EXPECT_EQ(link.openCalls[0].fromtime, "20240101000000");
  EXPECT_EQ(link.openCalls[0].option, 2);
}

TEST(ScriptedJvLink, ScriptedCodesSkipAndDelete) {
  ScriptedJvLink link;
  ScriptedSession s;
  // Status values are returned in the order given, including the -502 error code.
  s.status = {0, 1, -502};
  s.reads = {ScriptedRead::Code(-3), ScriptedRead::Record("TK1\r\n", "a"),
             ScriptedRead::Record("TK2\r\n", "a"), ScriptedRead::Code(-1, "a"),
             ScriptedRead::Record("TK3\r\n", "b"), ScriptedRead::Code(-403, "b")};
  link.QueueOpen("TOKU", s);
  int reads = 0, downloads = 0;
  std::string last, buffer, file;
  ASSERT_EQ(link.JVOpen("TOKU", "x", 2, reads, downloads, last), 0);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(link.JVStatus(), 0);
  EXPECT_EQ(link.JVStatus(), 1);
  EXPECT_EQ(link.JVStatus(), -502);
  // The size argument is 0, yet the record still arrives in the buffer, so JVRead fills the buffer
  // whatever size is passed.
  EXPECT_EQ(link.JVRead(buffer, 0, file), -3);
  EXPECT_EQ(link.JVRead(buffer, 0, file), 5);
  link.JVSkip();  // skips TK2 and the switch
  EXPECT_EQ(link.JVRead(buffer, 0, file), 5);
  EXPECT_EQ(buffer.substr(0, 3), "TK3");
  EXPECT_EQ(link.JVRead(buffer, 0, file), -403);
  EXPECT_EQ(file, "b");
  link.JVFiledelete(file);
  EXPECT_EQ(link.deletedFiles, std::vector<std::string>{"b"});

  // A second open before closing is refused as JV-Link refuses it.
  EXPECT_EQ(link.JVOpen("TOKU", "x", 2, reads, downloads, last), -202);
  // A refused open is counted here and leaves the first session open until JVClose.
  EXPECT_EQ(link.openWhileOpen, 1);
  link.JVClose();
  // The queue is used up: the default session opens with no files.
  EXPECT_EQ(link.JVOpen("TOKU", "x", 2, reads, downloads, last), 0);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(link.JVRead(buffer, 0, file), 0);
  link.JVClose();
}

TEST(ScriptedJvLink, RealtimePerKeyAndFailingOpen) {
  ScriptedJvLink link;
  link.SetRealtime("0B30", "202405260511", ScriptedSession::Files({{"o", {"O1x"}}}));
  link.QueueOpen("RCVN", ScriptedSession::Failing(-504));
  // The realtime session is found by spec and key, so key 202405260512 finds nothing and returns
  // -1.
  EXPECT_EQ(link.JVRTOpen("0B30", "202405260512"), -1);
  link.JVClose();
  EXPECT_EQ(link.JVRTOpen("0B30", "202405260511"), 0);
  std::string buffer, file;
  EXPECT_EQ(link.JVRead(buffer, 0, file), 5);
  link.JVClose();
  int reads = 0, downloads = 0;
  std::string last;
  // Failing(-504) makes JVOpen return that code and leave the link closed.
  EXPECT_EQ(link.JVOpen("RCVN", "x", 2, reads, downloads, last), -504);
  EXPECT_FALSE(link.IsOpen());
  link.JVClose();
  // Three closes are counted even though two followed opens that failed.
  EXPECT_EQ(link.closeCount, 3);
  ASSERT_EQ(link.realtimeCalls.size(), 2u);
  EXPECT_EQ(link.realtimeCalls[1].second, "202405260511");
}

}  // namespace
}  // namespace corvane
