/*
 * Exercises ArchiveJvLink, which answers JV-Link calls from a folder of stored files, mostly
 * through the return codes the tests expect. JVInit must succeed before JVOpen or JVRTOpen, only
 * one request may be open until JVClose, and JVRead then walks the matching files record by
 * record. Stored requests choose files under stored/<dataspec> by the timestamp that begins each
 * file name, and real-time requests read realtime/<dataspec>/<key>.txt. The fixture writes files
 * under a temporary root, and Drain turns a whole read into one short string for comparison. The
 * LineFile length limit and the jvlink.ini SavePath setting are covered as well.
 */
#include "jvlink/archive_jv_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "jvlink/jvlink_settings.h"
#include "jvlink/line_file.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A record line of `type` that is `length` bytes long, CR LF included; `tag` marks it.
std::string Line(const std::string& type, std::size_t length, const std::string& tag = "") {
  // Example: Line("RA", 1272, "01") starts with "RA01", is padded with spaces to 1270 bytes and
  // ends in CR LF, 1272 bytes in all; the tag lands in bytes 3-4, where Drain reads it.
  std::string s = type + tag;
  s.resize(length - 2, ' ');
  return s + "\r\n";
}

class ArchiveFixture : public ::testing::Test {
 protected:
  // The lines are joined without separators, so each line must bring its own CR LF; a file given
  // no lines is written empty.
  void Write(const fs::path& relative, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& l : lines) bytes += l;
    ASSERT_TRUE(testing::WriteBytes(root_ / relative, bytes)) << relative;
  }

  // Reads everything until 0 or an error: records as their tag (bytes 3-4), -1 as "|".
  std::string Drain(JvLink& link, int* last = nullptr, std::vector<std::string>* names = nullptr) {
    std::string buffer(JvLink::kReadBufferSize, '\0'), file, out;
    for (;;) {
      // A positive result is a record length, -1 marks a change of file, 0 ends the data, and any
      // other negative value is an error that stops the drain and is passed back through last.
      const int r = link.JVRead(buffer, buffer.size(), file);
      if (r > 0) {
        out += buffer.substr(0, 4) + ",";
        if (names) names->push_back(file);
        continue;
      }
      if (r == -1) {
        out += "|";
        continue;
      }
      if (last) *last = r;
      return out;
    }
  }

  testing::TempFolder folder_;
  const fs::path root_ = folder_.path();
};

// Before JVInit, both kinds of open return -201. The software id is refused when it is empty
// (-101), 65 characters long (-102) or begins with a space (-103); 64 characters are accepted.
TEST_F(ArchiveFixture, InitChecksTheSoftwareId) {
  ArchiveJvLink link(root_);
  int reads = 0, downloads = 0;
  std::string last;
  EXPECT_EQ(link.JVOpen("RACE", "20240101000000", 2, reads, downloads, last), -201);
  EXPECT_EQ(link.JVRTOpen("0B12", "20240526"), -201);
  EXPECT_EQ(link.JVInit(""), -101);
  EXPECT_EQ(link.JVInit(std::string(65, 'A')), -102);
  EXPECT_EQ(link.JVInit(" CORVANE"), -103);
  EXPECT_EQ(link.JVInit(std::string(64, 'A')), 0);
}

TEST_F(ArchiveFixture, OpenArgumentCodes) {
  Write("stored/RACE/20240524120000_RA.txt", {Line("RA", 1272)});
  ArchiveJvLink link(root_);
  ASSERT_EQ(link.JVInit("CORVANE"), 0);
  struct Case {
    const char* dataspec;
    const char* fromtime;
    int option;
    int expected;
  } cases[] = {
      {"RAC", "20240101000000", 2, -111},
      {"RACEXXXX", "20240101000000", 2, -111},
      {"", "20240101000000", 2, -111},
      {"RACE", "2024010100000", 2, -112},
      {"RACE", "20241301000000", 2, -112},
      {"RACE", "20240101250000", 2, -112},
      {"RACE", "2024010100000a", 2, -112},
      {"RACE", "20240101000000-20241232000000", 1, -113},
      {"RACE", "20240101000000", 0, -115},
      {"RACE", "20240101000000", 5, -115},
      {"DIFF", "20240101000000", 2, -116},
      {"RCVN", "20240101000000", 1, -116},
      {"RACEDIFF", "20240101000000", 2, -116},
      {"TOKU", "20240101000000", 2, -1},  // nothing stored for it
      {"RACE", "20240524120000", 2, -1},  // not later than fromtime
  };
  // Each case is followed by JVClose so that no case is judged while an earlier request is still
  // counted as open.
  for (const Case& c : cases) {
    int reads = 0, downloads = 0;
    std::string last;
    EXPECT_EQ(link.JVOpen(c.dataspec, c.fromtime, c.option, reads, downloads, last), c.expected)
        << c.dataspec << " " << c.fromtime << " " << c.option;
    link.JVClose();
  }
}

TEST_F(ArchiveFixture, ServesFilesLaterThanFromtimeInNameOrderAcrossDataspecs) {
  Write("stored/RACE/20240520090000_RAold.txt", {Line("RA", 1272, "00")});
  Write("stored/RACE/20240524120000_RAsat.txt", {Line("RA", 1272, "01"), Line("RA", 1272, "02")});
  Write("stored/RACE/20240525170000_SEsat.txt", {Line("SE", 555, "03")});
  Write("stored/TOKU/20240524130000_TK.txt", {Line("TK", 21657, "04")});
  Write("stored/RACE/notes.txt", {"not a JV-Link file"});
  ArchiveJvLink link(root_);
  ASSERT_EQ(link.JVInit("CORVANE"), 0);
  int reads = 0, downloads = 0;
  std::string last;
  // Three files qualify. The RAold file is not later than fromtime, notes.txt does not match the
  // timestamp naming, and the RACE and TOKU files are pooled.
  ASSERT_EQ(link.JVOpen("RACETOKU", "20240522000000", 2, reads, downloads, last), 0);
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(downloads, 3);
  EXPECT_EQ(last, "20240525170000");
  // A second open before closing is refused.
  int r2 = 0, d2 = 0;
  EXPECT_EQ(link.JVOpen("RACE", "20240522000000", 2, r2, d2, last), -202);
  EXPECT_EQ(link.JVRTOpen("0B12", "20240525"), -202);

  // Each JVStatus call reports one more file as ready until it reaches the three files that were
  // counted.
  EXPECT_EQ(link.JVStatus(), 1);
  EXPECT_EQ(link.JVStatus(), 2);
  EXPECT_EQ(link.JVStatus(), 3);
  EXPECT_EQ(link.JVStatus(), 3);

  int end = 99;
  std::vector<std::string> names;
  // The files are served in the order of their names, not grouped by dataspec: the TK file's stamp
  // falls between the two RACE files. A "|" (the -1 result) is written each time the next file
  // begins.
  EXPECT_EQ(Drain(link, &end, &names), "RA01,RA02,|TK04,|SE03,");
  EXPECT_EQ(end, 0);
  EXPECT_EQ(names, (std::vector<std::string>{"20240524120000_RAsat.txt", "20240524120000_RAsat.txt",
                                             "20240524130000_TK.txt", "20240525170000_SEsat.txt"}));
  link.JVClose();
  std::string buffer, file;
  // Once the request is closed, both reading and status return -203.
  EXPECT_EQ(link.JVRead(buffer, 0, file), -203);
  EXPECT_EQ(link.JVStatus(), -203);

  // The start-end form bounds both sides.
  ASSERT_EQ(link.JVOpen("RACETOKU", "20240520000000-20240524120000", 3, reads, downloads, last), 0);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(Drain(link), "RA00,|RA01,RA02,");
  link.JVClose();
}

TEST_F(ArchiveFixture, RecordBufferHoldsTheRecordWithItsLength) {
  Write("stored/RACE/20240524120000_H6.txt", {Line("H6", 102890, "01")});
  ArchiveJvLink link(root_);
  ASSERT_EQ(link.JVInit("CORVANE"), 0);
  int reads = 0, downloads = 0;
  std::string last, buffer(JvLink::kReadBufferSize, '\0'), file;
  ASSERT_EQ(link.JVOpen("RACE", "20240101000000", 2, reads, downloads, last), 0);
  // A 102890-byte H6 record comes back whole, and its length is the return value.
  ASSERT_EQ(link.JVRead(buffer, buffer.size(), file), 102890);
  EXPECT_EQ(buffer.size(), JvLink::kReadBufferSize);
  // The buffer keeps its full size, the record's CR LF sits at 102888-102889, and a NUL follows it
  // at 102890.
  EXPECT_EQ(buffer.substr(102888, 3), std::string("\r\n\0", 3));
  EXPECT_EQ(link.JVRead(buffer, buffer.size(), file), 0);
}

TEST_F(ArchiveFixture, LengthsOfEveryLayoutAreAccepted) {
  // Current and older layouts of the types that grew, and the types we do not know.
  Write("stored/RCVN/20240524120000_UM.txt",
        {Line("UM", 1609), Line("UM", 1577), Line("BR", 545), Line("BR", 537), Line("HS", 200),
         Line("HS", 196), Line("CK", 6870), Line("CK", 6864), Line("O6", 83285), Line("ZZ", 17)});
  ArchiveJvLink link(root_);
  ASSERT_EQ(link.JVInit("CORVANE"), 0);
  int reads = 0, downloads = 0, end = 1;
  std::string last;
  ASSERT_EQ(link.JVOpen("RCVN", "20240101000000", 2, reads, downloads, last), 0);
  // Ten records of the older and current layouts, plus an unknown type, each drain as four tag
  // characters and a comma: 10 × 5 = 50 characters. No "|" appears because they share one file.
  EXPECT_EQ(Drain(link, &end).size(), 10u * 5);
  EXPECT_EQ(end, 0);
}

TEST_F(ArchiveFixture, DamagedFileIsReportedBeforeItsRecordsAndDeletedOnRequest) {
  Write("stored/RACE/20240524120000_RA.txt", {Line("RA", 1272, "01")});
  // Second line is one byte short: the whole file is damaged.
  Write("stored/RACE/20240524130000_SE.txt", {Line("SE", 555, "02"), Line("SE", 554, "03")});
  Write("stored/RACE/20240524140000_HR.txt", {});
  Write("stored/RACE/20240524150000_O1.txt", {Line("O1", 962, "04"), "O1 no line end"});
  ArchiveJvLink link(root_);
  ASSERT_EQ(link.JVInit("CORVANE"), 0);
  int reads = 0, downloads = 0;
  std::string last, buffer, file;
  ASSERT_EQ(link.JVOpen("RACE", "20240101000000", 2, reads, downloads, last), 0);
  // The RA file's single record comes first, then -1 as the SE file begins.
  ASSERT_GT(link.JVRead(buffer, 0, file), 0);
  EXPECT_EQ(link.JVRead(buffer, 0, file), -1);
  // The SE file is reported as damaged (-403) before any of its records, so its valid first line
  // is never delivered. An empty file gives -402, and a last line without CR LF gives -403.
  EXPECT_EQ(link.JVRead(buffer, 0, file), -403);
  EXPECT_EQ(file, "20240524130000_SE.txt");
  EXPECT_EQ(link.JVRead(buffer, 0, file), -402);
  EXPECT_EQ(file, "20240524140000_HR.txt");
  EXPECT_EQ(link.JVRead(buffer, 0, file), -403);
  EXPECT_EQ(file, "20240524150000_O1.txt");
  EXPECT_EQ(link.JVRead(buffer, 0, file), 0);

  // Deleting a damaged file renames it with a .damaged suffix. A name containing ".." is refused
  // with -100, and naming the same file again gives -503 because it is no longer there.
  EXPECT_EQ(link.JVFiledelete("20240524130000_SE.txt"), 0);
  EXPECT_EQ(link.JVFiledelete("../stored/RACE/20240524120000_RA.txt"), -100);
  EXPECT_EQ(link.JVFiledelete("20240524130000_SE.txt"), -503);
  link.JVClose();
  EXPECT_TRUE(fs::exists(root_ / "stored/RACE/20240524130000_SE.txt.damaged"));
  EXPECT_TRUE(fs::exists(root_ / "stored/RACE/20240524120000_RA.txt"));

  ASSERT_EQ(link.JVOpen("RACE", "20240101000000", 2, reads, downloads, last), 0);
  // On reopening, only three files are counted; the file renamed with .damaged is no longer among
  // them.
  EXPECT_EQ(reads, 3);
  link.JVClose();
}

TEST(LineFileLimit, ALineLongerThanTheLimitComesCutWithoutItsBreakAndIsNeverHeldWhole) {
  testing::TempFolder dir;
  const fs::path path = dir.path() / "lines.txt";
  // Lines exactly at the limit, one byte over it, and far over it across many read chunks.
  const std::string at(98, 'a'), over(99, 'b'), far(3 << 20, 'c');
  ASSERT_TRUE(testing::WriteBytes(path, at + "\r\n" + over + "\r\n" + far + "\r\nlast\r\n" + far));
  LineFile file;
  ASSERT_TRUE(file.Open(path));
  file.LimitLineLength(100);
  std::string line;
  std::vector<std::string> lines;
  std::size_t capacity = 0;
  // The rest of a cut line is skipped up to its break, so "last\r\n" still comes next. The final
  // unbroken line is cut the same way.
  while (file.Next(line)) {
    lines.push_back(line);
    capacity = std::max(capacity, line.capacity());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{at + "\r\n", over + "\r", std::string(100, 'c'), "last\r\n",
                                             std::string(100, 'c')}));
  // Capacity is checked to show a 3 MiB line is never buffered whole; the largest line string
  // stays below 1 MiB.
  EXPECT_LT(capacity, std::size_t{1} << 20);
}

TEST_F(ArchiveFixture, ALineLongerThanAnyRecordMakesItsFileDamaged) {
  // A type the link has no length for: only the length of the longest record tells.
  Write("stored/RACE/20240524120000_ZZ.txt", {"ZZ" + std::string(200000, '1') + "\r\n"});
  Write("stored/RACE/20240524130000_RA.txt", {Line("RA", 1272, "01")});
  ArchiveJvLink link(root_);
  ASSERT_EQ(link.JVInit("CORVANE"), 0);
  int reads = 0, downloads = 0;
  std::string last, buffer, file;
  ASSERT_EQ(link.JVOpen("RACE", "20240101000000", 2, reads, downloads, last), 0);
  // The ZZ line is 200004 bytes. Even without a known length for its type, it exceeds the longest
  // record, so the file counts as damaged while the RA file after it is still served.
  EXPECT_EQ(link.JVRead(buffer, 0, file), -403);
  EXPECT_EQ(file, "20240524120000_ZZ.txt");
  EXPECT_EQ(Drain(link), "RA01,");
  link.JVClose();
}

TEST_F(ArchiveFixture, SkipLeavesTheRestOfTheFile) {
  Write("stored/RACE/20240524120000_SE.txt", {Line("SE", 555, "01"), Line("SE", 555, "02")});
  Write("stored/RACE/20240524130000_RA.txt", {Line("RA", 1272, "03")});
  ArchiveJvLink link(root_);
  ASSERT_EQ(link.JVInit("CORVANE"), 0);
  int reads = 0, downloads = 0;
  std::string last, buffer, file;
  ASSERT_EQ(link.JVOpen("RACE", "20240101000000", 2, reads, downloads, last), 0);
  ASSERT_EQ(link.JVRead(buffer, 0, file), 555);
  // JVSkip drops SE02. The drain then begins directly with RA03, with no -1 before it.
  EXPECT_EQ(link.JVSkip(), 0);
  EXPECT_EQ(Drain(link), "RA03,");
  link.JVClose();
}

TEST_F(ArchiveFixture, RealtimeServesTheKeysFile) {
  Write("realtime/0B12/20240525.txt", {Line("RA", 1272, "01"), Line("SE", 555, "02")});
  Write("realtime/0B30/202405250511.txt", {Line("O1", 962, "03")});
  ArchiveJvLink link(root_);
  ASSERT_EQ(link.JVInit("CORVANE"), 0);
  // A key with no file gives -1, an unknown dataspec gives -111, and a key that is too short or
  // contains path parts gives -114.
  EXPECT_EQ(link.JVRTOpen("0B12", "20240526"), -1);
  EXPECT_EQ(link.JVRTOpen("0B99", "20240525"), -111);
  EXPECT_EQ(link.JVRTOpen("0B12", "2024052"), -114);
  EXPECT_EQ(link.JVRTOpen("0B12", "../0B30/x"), -114);
  ASSERT_EQ(link.JVRTOpen("0B12", "20240525"), 0);
  EXPECT_EQ(Drain(link), "RA01,SE02,");
  link.JVClose();
  // Keys of different lengths are accepted per dataspec: a date for 0B12 and a date plus course
  // and race for 0B30.
  ASSERT_EQ(link.JVRTOpen("0B30", "202405250511"), 0);
  EXPECT_EQ(Drain(link), "O103,");
  link.JVClose();
}

TEST_F(ArchiveFixture, ADamagedRealtimeFileIsSetAsideItselfNotItsNamesakes) {
  // Real-time files of different dataspecs share the day's name.
  Write("realtime/0B11/20240525.txt", {Line("WH", 847, "01")});
  Write("realtime/0B12/20240525.txt", {Line("RA", 1272, "02"), Line("SE", 554, "03")});
  Write("realtime/0B14/20240525.txt", {Line("WE", 42, "04")});
  ArchiveJvLink link(root_);
  ASSERT_EQ(link.JVInit("CORVANE"), 0);
  std::string buffer, file;
  ASSERT_EQ(link.JVRTOpen("0B12", "20240525"), 0);
  EXPECT_EQ(link.JVRead(buffer, 0, file), -403);
  // The name JVRead reported is resolved within the open 0B12 request, so only that dataspec's
  // file is renamed.
  EXPECT_EQ(link.JVFiledelete(file), 0);
  link.JVClose();
  EXPECT_TRUE(fs::exists(root_ / "realtime/0B12/20240525.txt.damaged"));
  EXPECT_TRUE(fs::exists(root_ / "realtime/0B11/20240525.txt"));
  EXPECT_TRUE(fs::exists(root_ / "realtime/0B14/20240525.txt"));
  // Named outside a request, a real-time file is ambiguous and left alone.
  EXPECT_EQ(link.JVFiledelete("20240525.txt"), -503);
  EXPECT_TRUE(fs::exists(root_ / "realtime/0B11/20240525.txt"));
}

TEST_F(ArchiveFixture, AMissingOrWrongArchiveFolderIsNamedOncePerInit) {
  struct Case {
    const char* what;
    fs::path archive;
    std::string says;
  };
  testing::WriteBytes(root_ / "elsewhere" / "notes.txt", "x");
  const std::vector<Case> cases = {
      {"missing", root_ / "no-such-archive", "がありません (jvlink.ini"},
      {"a folder without JV-Data", root_ / "elsewhere", "に JV-Data がありません"},
      {"a file", root_ / "elsewhere" / "notes.txt", "がありません (jvlink.ini"},
  };
  // For each broken archive path, the failure message is expected exactly once per JVInit, even
  // though both kinds of open fail. The message must contain SavePath and the expected phrase.
  for (const Case& c : cases) {
    ArchiveJvLink link(c.archive);
    std::vector<std::string> told;
    link.onFailure = [&](const std::string& message) { told.push_back(message); };
    ASSERT_EQ(link.JVInit("SID"), 0);
    int reads = 0, downloads = 0;
    std::string last;
    EXPECT_EQ(link.JVOpen("RACE", "20240101000000", 2, reads, downloads, last), -1) << c.what;
    link.JVClose();
    EXPECT_EQ(link.JVRTOpen("0B12", "20240526"), -1) << c.what;
    link.JVClose();
    ASSERT_EQ(told.size(), 1u) << c.what;
    EXPECT_NE(told[0].find(link.SavePath()), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(c.says), std::string::npos) << told[0];
    // The next command's JVInit tells again: the user may have fixed nothing yet.
    ASSERT_EQ(link.JVInit("SID"), 0);
    EXPECT_EQ(link.JVRTOpen("0B12", "20240526"), -1);
    EXPECT_EQ(told.size(), 2u) << c.what;
  }
  // An archive with data says nothing, even when a request finds no file.
  Write("realtime/0B12/20240526.txt", {Line("RA", 1272)});
  ArchiveJvLink good(root_);
  std::vector<std::string> told;
  good.onFailure = [&](const std::string& message) { told.push_back(message); };
  ASSERT_EQ(good.JVInit("SID"), 0);
  // When the archive holds data, a request that finds no file returns -1 without calling
  // onFailure.
  EXPECT_EQ(good.JVRTOpen("0B12", "20240527"), -1);
  EXPECT_TRUE(told.empty());
}

TEST_F(ArchiveFixture, SettingsFileNamesTheArchive) {
  const fs::path program = root_ / "bin";
  fs::create_directories(program);
  // With no jvlink.ini, the default save path is used, relative to the program folder.
  EXPECT_EQ(ReadSavePathSetting(program), kDefaultSavePath);
  EXPECT_EQ(ArchiveJvLink::FromProgramDir(program)->Archive(), program / kDefaultSavePath);

  // Only the [JVLink] section's SavePath counts. The spaces around its key and value are dropped,
  // so the path resolves to program/data/archive.
  ASSERT_TRUE(testing::WriteBytes(JvLinkIniPath(program),
                                  "[Other]\r\nSavePath=wrong\r\n[JVLink]\r\nSavePath = data/archive \r\n"));
  EXPECT_EQ(ArchiveJvLink::FromProgramDir(program)->Archive(), program / "data/archive");

  // The dialog's choice is used at once and saved; other sections stay.
  auto link = ArchiveJvLink::FromProgramDir(program);
  std::string shown;
  const std::string chosen = (root_ / "アーカイブ").string();
  // The dialog receives the current folder and may replace it. Returning true applies the new
  // folder at once and writes it to jvlink.ini while the other sections are kept.
  link->settingsDialog = [&](std::string& folder) {
    shown = folder;
    folder = chosen;
    return true;
  };
  link->JVSetUIProperties();
  EXPECT_EQ(shown, (program / "data/archive").string());
  EXPECT_EQ(link->SavePath(), chosen);
  EXPECT_EQ(ReadSavePathSetting(program), chosen);
  const std::string text = testing::ReadBytes(JvLinkIniPath(program));
  EXPECT_NE(text.find("[Other]\r\nSavePath=wrong\r\n"), std::string::npos);

  // A dialog the user cancels changes nothing.
  link->settingsDialog = [](std::string& folder) {
    folder = "ignored";
    return false;
  };
  link->JVSetUIProperties();
  EXPECT_EQ(link->SavePath(), chosen);
}

}  // namespace
}  // namespace corvane
