/*
 * Tests ExODDS real-time downloads. JvOpen asks the ScriptedJvLink for a dataspec and key, reads
 * the records it delivers and stores them under the odz day folder. Odds records go to .odz series
 * files, where a new snapshot drops the lines it supersedes. Weather goes to one file per course
 * and day, .jra time series are replaced by each download, and single records are replaced by
 * creation date. The tests check file lines, window labels and messages, failed-request counts and
 * how often the link is closed.
 */
#include "acquire/realtime_download.h"

#include <gtest/gtest.h>

#include "acquire_fixture.h"
#include "jvlink/scripted_jv_link.h"
#include "core/recording_window.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::FileLines;
using testing::OddsRec;
using testing::RaceRec;
using testing::ReadBytes;
using testing::Rec;
using testing::Sandbox;
using testing::WriteBytes;

// Ends every line with CRLF, the way series files are written, so fixture files look like stored
// ones.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// Request scripts one session on the link and then calls JvOpen. Odz() is the O1 series file for
// race 202405260511, whose prefix is ZO.
class RealtimeTest : public ::testing::Test {
 protected:
  // One request of `dataspec` for `key` delivering `files`.
  bool Request(const std::string& dataspec, const std::string& key,
               const std::vector<std::pair<std::string, std::vector<std::string>>>& files) {
    link.SetRealtime(dataspec, key, ScriptedSession::Files(files));
    return odds.JvOpen(dataspec, key);
  }
  fs::path Odz() const { return box.OdzDay() / "ZO202405260511.odz"; }

  Sandbox box;
  ScriptedJvLink link;
  RecordingWindow window;
  // odds is declared last because its initializer reads link, box.settings and window, and members
  // are initialized in declaration order.
  ExODDS odds{link, box.settings, window};
};

// The new 10:30 snapshot drops the lines at its own time and later (10:30, 11:00), keeps 10:00 and
// is appended after it.
TEST_F(RealtimeTest, NewSnapshotDropsItsOwnTimeAndLaterOnes) {
  const std::string at1000 = OddsRec("O1", "1", "05261000"),
                    at1030 = OddsRec("O1", "1", "05261030"),
                    at1100 = OddsRec("O1", "1", "05261100");
  WriteBytes(Odz(), Lines({at1000, at1030, at1100}));
  const std::string again = OddsRec("O1", "1", "05261030").At(50, "NEW");
  EXPECT_TRUE(Request("0B30", "202405260511", {{"F", {again}}}));
  EXPECT_EQ(FileLines(Odz()), (std::vector<std::string>{at1000, again}));
}

// A kubun 4 final keeps the timed kubun 1 lines and the kubun 3 line. It drops the existing kubun
// 4 and 5 lines and the kubun 0 line.
TEST_F(RealtimeTest, FinalOddsKeepIntermediatesAndDropEarlierFinals) {
  const std::string i1 = OddsRec("O1", "1", "05261000"), i2 = OddsRec("O1", "1", "05261030"),
                    last = OddsRec("O1", "3", "00000000"), f4 = OddsRec("O1", "4", "00000000"),
                    f5 = OddsRec("O1", "5", "00000000"), gone = OddsRec("O1", "0", "00000000");
  WriteBytes(Odz(), Lines({i1, i2, last, f4, gone, f5}));
  const std::string final4 = OddsRec("O1", "4", "00000000").At(50, "NEW");
  EXPECT_TRUE(Request("0B30", "202405260511", {{"F", {final4}}}));
  EXPECT_EQ(FileLines(Odz()), (std::vector<std::string>{i1, i2, last, final4}));
}

// b (10:00) does not drop a (11:00): within one delivered file, records of the same key are
// appended in arrival order. O2 goes to its own UO file.
TEST_F(RealtimeTest, RecordsOfOneKeyInOneDownloadAreAppendedInOrder) {
  const std::string a = OddsRec("O1", "1", "05261100"), b = OddsRec("O1", "1", "05261000"),
                    other = OddsRec("O2", "1", "05261000");
  EXPECT_TRUE(Request("0B30", "202405260511", {{"F", {a, b, other}}}));
  EXPECT_EQ(FileLines(Odz()), (std::vector<std::string>{a, b}));
  EXPECT_EQ(FileLines(box.OdzDay() / "UO202405260511.odz"), (std::vector<std::string>{other}));
  for (const std::string& file : box.Files()) EXPECT_FALSE(file.ends_with(".tmp")) << file;
}

// The kubun 0 record empties the series file and is not written itself. The O2 record with "0" at
// offset 40 creates no file.
TEST_F(RealtimeTest, KubunZeroIsNotWrittenAndNoSalesAreNotStored) {
  WriteBytes(Odz(), Lines({OddsRec("O1", "1", "05261000")}));
  const std::string drop = OddsRec("O1", "0", "00000000");
  EXPECT_TRUE(
      Request("0B30", "202405260511", {{"F", {drop, OddsRec("O2", "1", "05261000").At(40, "0")}}}));
  // "0" compares below every time and every kubun: nothing older survives, nothing is added.
  EXPECT_EQ(ReadBytes(Odz()), "");
  EXPECT_FALSE(fs::exists(box.OdzDay() / "UO202405260511.odz"));
}

// Unlike the one-file case, the record in F2 rereads the series file, so the 10:30 line from F1 is
// dropped.
TEST_F(RealtimeTest, ANewFileStartsTheSeriesAnew) {
  const std::string late = OddsRec("O1", "1", "05261030"), early = OddsRec("O1", "1", "05261000");
  EXPECT_TRUE(Request("0B30", "202405260511", {{"F1", {late}}, {"F2", {early}}}));
  // After the file switch the series file is read again and the 10:30 line is superseded.
  EXPECT_EQ(FileLines(Odz()), (std::vector<std::string>{early}));
}

// All 10050 older lines are carried over and the new one ends the file, so a series of more than
// ten thousand lines is kept whole.
TEST_F(RealtimeTest, EveryKeptSnapshotSurvivesALongSeries) {
  std::string text;
  const std::string old = OddsRec("O1", "1", "05250900");
  for (int i = 0; i < 10050; ++i) text += old + "\r\n";
  WriteBytes(Odz(), text);
  const std::string now = OddsRec("O1", "1", "05261000");
  EXPECT_TRUE(Request("0B30", "202405260511", {{"F", {now}}}));
  const std::vector<std::string> lines = FileLines(Odz());
  ASSERT_EQ(lines.size(), 10051u);
  EXPECT_EQ(lines.back(), now);
}

// The loop also covers a damaged line with no line end at the end of the file. Both damaged lines
// are 200003 bytes long.
TEST_F(RealtimeTest, ADamagedLineLongerThanAnyOddsRecordIsNotCarriedOver) {
  const std::string before = OddsRec("O1", "1", "05250900"), after = OddsRec("O1", "1", "05250930");
  // Longer than any odds record, with and without a line end of its own; read as a record,
  // its announcement time would be earlier than the new one's and it would be kept.
  for (const std::string& tail : {std::string("\r\n"), std::string()}) {
    WriteBytes(Odz(), Lines({before}) + "O11" + std::string(200000, '0') + "\r\n" + Lines({after}) +
                          "O11" + std::string(200000, '0') + tail);
    const std::string now = OddsRec("O1", "1", "05261000");
    EXPECT_TRUE(Request("0B30", "202405260511", {{"F", {now}}}));
    EXPECT_EQ(FileLines(Odz()), (std::vector<std::string>{before, after, now}));
  }
}

// 0B41 writes the .jra file. The old line is gone and a and b stay in delivered order, even though
// b is earlier.
TEST_F(RealtimeTest, TimeSeriesFilesAreReplacedByEachDownload) {
  const std::string a = OddsRec("O1", "1", "05261000"), b = OddsRec("O1", "1", "05260900");
  const fs::path jra = box.OdzDay() / "ZO202405260511.jra";
  WriteBytes(jra, Lines({OddsRec("O1", "1", "05250900")}));
  EXPECT_TRUE(Request("0B41", "202405260511", {{"F", {a, b}}}));
  EXPECT_EQ(FileLines(jra), (std::vector<std::string>{a, b}));
}

// we2 joins we1 although an AV record arrives between them. The next download, of key 20240527,
// names the same course and day file and replaces it with we3 alone.
TEST_F(RealtimeTest, WeatherOfOneCourseAndDayIsOneFileReplacedByTheNextDownload) {
  const std::string we1 = RaceRec("WE", "1", "20240526").At(28, "05260900");
  const std::string we2 = RaceRec("WE", "1", "20240526").At(28, "05261200");
  const std::string av = RaceRec("AV", "1", "20240526").At(36, "03");
  EXPECT_TRUE(Request("0B14", "20240526", {{"F", {we1, av, we2}}}));
  const fs::path weather = box.OdzDay() / "WE2024052605.txt";
  // Other records of the request go to their own files and leave the series open.
  EXPECT_EQ(FileLines(weather), (std::vector<std::string>{we1, we2}));
  EXPECT_TRUE(fs::exists(box.OdzDay() / "AV20240526051103.txt"));
  const std::string we3 = RaceRec("WE", "1", "20240526").At(28, "05261500");
  link.SetRealtime("0B14", "20240527", ScriptedSession::Files({{"F", {we3}}}));
  EXPECT_TRUE(odds.JvOpen("0B14", "20240527"));
  EXPECT_EQ(FileLines(weather), (std::vector<std::string>{we3}));
}

// The real-time store replaces a record of equal creation date. For this request both labels name
// only the date and course.
TEST_F(RealtimeTest, SingleRecordsOfEqualCreationDateReplace) {
  const fs::path file = box.OdzDay() / "RA202405260511.txt";
  WriteBytes(file, RaceRec("RA", "2", "20240526").At(40, "OLD").Bytes());
  const Rec ra = RaceRec("RA", "3", "20240526").At(40, "NEW");
  EXPECT_TRUE(Request("0B12", "20240526", {{"F", {ra.Bytes()}}}));
  EXPECT_EQ(ReadBytes(file), ra.Bytes());
  EXPECT_EQ(window.labels[0], "20240526東京");
  EXPECT_EQ(window.labels[1], "20240526東京");
}

// For odds the second label adds the race number 11. A weather request clears it.
TEST_F(RealtimeTest, LabelsNameTheRaceOfOddsAndNothingForWeather) {
  EXPECT_TRUE(Request("0B30", "202405260511", {{"F", {OddsRec("O1", "1", "05261000")}}}));
  EXPECT_EQ(window.labels[0], "20240526東京");
  EXPECT_EQ(window.labels[1], "20240526東京11");
  EXPECT_TRUE(Request("0B14", "20240526", {{"F", {RaceRec("WE", "1", "20240526").Line()}}}));
  EXPECT_EQ(window.labels[1], "");
}

// With nothing scripted, -1 still counts as success: its text is the label, the link is closed
// once and no failure is counted. -114 returns false and counts one.
TEST_F(RealtimeTest, NoDataLeavesOnlyTheResultText) {
  EXPECT_TRUE(odds.JvOpen("0B13", "20240526"));  // nothing scripted: -1
  EXPECT_EQ(window.labels[0], JvResultMessage(-1));
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(link.closeCount, 1);
  EXPECT_EQ(odds.FailedRequests(), 0);
  link.SetRealtime("0B13", "2024", ScriptedSession::Failing(-114));
  EXPECT_FALSE(odds.JvOpen("0B13", "2024"));
  EXPECT_EQ(window.labels[0], JvResultMessage(-114));
  EXPECT_EQ(odds.FailedRequests(), 1);
}

// A -403 read deletes the named file through the link and ends the request, so the WH record after
// it is never stored. The second session records a 1000 ms pause, writes nothing and closes the
// link again.
TEST_F(RealtimeTest, ReadErrorsEndTheRequestAndAreCounted) {
  ScriptedSession damaged;
  damaged.reads = {ScriptedRead::Code(-403, "X.txt"),
                   ScriptedRead::Record(RaceRec("WH", "1", "20240526").Bytes())};
  link.SetRealtime("0B11", "20240526", damaged);
  EXPECT_FALSE(odds.JvOpen("0B11", "20240526"));
  EXPECT_EQ(link.deletedFiles, std::vector<std::string>{"X.txt"});
  EXPECT_EQ(window.labels[0], "異常ファイルを削除しました。");

  ScriptedSession broken;
  broken.reads = {ScriptedRead::Code(-3), ScriptedRead::Code(-502),
                  ScriptedRead::Record(RaceRec("WH", "1", "20240526").Bytes())};
  link.SetRealtime("0B11", "20240527", broken);
  EXPECT_FALSE(odds.JvOpen("0B11", "20240527"));
  EXPECT_EQ(window.pausedMs, 1000);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_TRUE(box.Files().empty());
  EXPECT_EQ(odds.FailedRequests(), 2);
  EXPECT_EQ(link.closeCount, 2);
}

// The failed create keeps the old series file and ends the loop before the O2 record. Here the
// fault shows as Err 58, both in the message and in the label.
TEST_F(RealtimeTest, SeriesFileErrorStopsAndKeepsTheOldFile) {
  const std::string old = Lines({OddsRec("O1", "1", "05261000")});
  WriteBytes(Odz(), old);
  testing::FileFaultScope fault(Odz(), FileStep::Create, std::errc::is_a_directory);
  EXPECT_FALSE(Request("0B30", "202405260511",
                       {{"F", {OddsRec("O1", "1", "05261100"), OddsRec("O2", "1", "05261100")}}}));
  EXPECT_EQ(ReadBytes(Odz()), old);
  EXPECT_FALSE(fs::exists(box.OdzDay() / "UO202405260511.odz"));  // the loop ended
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_TRUE(window.messages[0].text.starts_with(PathText(Odz()) + "\nErr 58 "));
  EXPECT_NE(window.messages[0].text.find("ハードディスクの異常が考えられます"), std::string::npos);
  EXPECT_EQ(window.labels[0], "Err 58 既に同名のファイルが存在しています。");
}

// The unsafe O1 record makes JvOpen return false, and the one-rejection report is shown within the
// request.
TEST_F(RealtimeTest, UnsafeSeriesRecordsAreCountedAndWriteNothing) {
  EXPECT_FALSE(Request("0B30", "202405260511",
                       {{"F", {OddsRec("O1", "1", "05261000").At(12, "../../..")}}}));
  EXPECT_TRUE(box.Files().empty());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].text.find("1 件"), std::string::npos);
}

// Kubun 1 compares by its announcement time, final kubuns by the kubun digit. A line is kept only
// when its value sorts below the new one: 1000 against 1030 is kept, equal is dropped, 3 against 4
// is kept, 5 is dropped.
TEST(OddsComparison, ByTimeForIntermediateOddsAndByKubunOtherwise) {
  EXPECT_EQ(OddsComparisonValue(OddsRec("O1", "1", "05261030")), "05261030");
  EXPECT_EQ(OddsComparisonValue(OddsRec("O1", "4", "00000000")), "4");
  EXPECT_TRUE(KeepsOddsLine(OddsRec("O1", "1", "05261000"), "05261030"));
  EXPECT_FALSE(KeepsOddsLine(OddsRec("O1", "1", "05261030"), "05261030"));
  EXPECT_TRUE(KeepsOddsLine(OddsRec("O1", "3", "00000000"), "4"));
  EXPECT_FALSE(KeepsOddsLine(OddsRec("O1", "5", "00000000"), "4"));
}

}  // namespace
}  // namespace corvane
