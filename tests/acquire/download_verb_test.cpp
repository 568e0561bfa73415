// `corvane download N` end to end: the program copied into a folder of its own with a
// jvlink.ini that names an archive built here, run as a separate process on a settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "acquire_fixture.h"
#include "shell/console_window.h"
#include "tools/sample_archive.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::OddsRec;
using testing::RaceRec;
using testing::ReadBytes;
using testing::Rec;
using testing::Sandbox;
using testing::SeRec;
using testing::WriteBytes;

#ifdef _WIN32
// The built program's name, copied in SetUp from the build's bin folder.
constexpr const char* kProgram = "corvane.exe";
#else
constexpr const char* kProgram = "corvane";
#endif

// Each record gets CR LF, the form in which the archive delivers records.
std::string Lines(std::initializer_list<std::string> records) {
  std::string text;
  for (const std::string& r : records) text += r + "\r\n";
  return text;
}

class DownloadVerbTest : public ::testing::Test {
 protected:
  // SavePath names an archive folder that is not made here, so a test storing nothing sees it
  // missing. The settings file points at the sandbox folders, each ending in a separator, with
  // StaffDir=1.
  void SetUp() override {
    program = box.Root() / "program";
    archive = box.Root() / "archive";
    fs::create_directories(program);
    fs::copy_file(fs::path(CORVANE_BINARY_DIR) / "bin" / kProgram, program / kProgram);
    WriteBytes(program / "jvlink.ini", "[JVLink]\r\nSavePath=" + archive.string() + "\r\n");
    settingsFile = box.Root() / "Corvane2.ini";
    std::string ini = "[Dir Directory]\r\n";
    ini += "DirDen=" + box.settings.DirDen + "\r\nDirUma=" + box.settings.DirUma + "\r\n";
    ini += "DirStf=" + box.settings.DirStf + "\r\nDirOdz=" + box.settings.DirOdz + "\r\n";
    ini += "DirXls=" + box.settings.DirXls + "\r\n[Option]\r\nStaffDir=1\r\n";
    WriteBytes(settingsFile, ini);
  }

  void Stored(const std::string& dataspec, const std::string& name, const std::string& text) {
    // Stored parts go to archive/stored/<dataspec>/, named with a fixed timestamp prefix and the
    // record name.
    WriteBytes(archive / "stored" / dataspec / ("20240524120000_" + name + ".txt"), text);
  }
  void Realtime(const std::string& dataspec, const std::string& key, const std::string& text) {
    // Real-time parts go to archive/realtime/<dataspec>/<key>.txt, the key being a date or a race
    // key.
    WriteBytes(archive / "realtime" / dataspec / (key + ".txt"), text);
  }

  // Runs `corvane download N`; the exit code, the error stream in `log`.
  int Download(int button, const std::string& today = "20240526") {
    // The error stream is redirected into this file, which each run overwrites, so log holds only
    // the last run's output.
    const fs::path logFile = box.Root() / "log.txt";
    const std::string command = "\"" + (program / kProgram).string() + "\" download " +
                                std::to_string(button) + " --today " + today + " --settings \"" +
                                settingsFile.string() + "\" 2> \"" + logFile.string() + "\"";
#ifdef _WIN32
    // cmd /c drops the first and last quote of a line that starts with one.
    const int status = std::system(("\"" + command + "\"").c_str());
#else
    const int status = std::system(command.c_str());
#endif
    log = ReadBytes(logFile);
#ifdef _WIN32
    // The program's error stream is in text mode there: lines end in CR LF.
    for (std::size_t at = 0; (at = log.find("\r\n", at)) != std::string::npos;) log.erase(at, 1);
    return status;
#else
    // On POSIX system returns a wait status: the exit code when the process exited, -1 when it
    // ended some other way.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  }

  Sandbox box;
  fs::path program, archive, settingsFile;
  std::string log;
};

TEST_F(DownloadVerbTest, AMissingArchiveFolderIsNamed) {
  // jvlink.ini names an archive that was never made: not just "JvOpenエラー:-1".
  EXPECT_EQ(Download(0), 1);
  EXPECT_NE(log.find("JV-Link の保存フォルダ " + archive.string() + " がありません"), std::string::npos)
      << log;
}

TEST_F(DownloadVerbTest, ButtonsZeroToNineFillAnEmptyStore) {
  const Rec ra = RaceRec("RA", "2", "20240524", "20240526", "05", "11");
  Stored("TOKU", "TK", Lines({RaceRec("TK", "1", "20240520", "20240602", "05", "11")}));
  Stored("TCVN", "UM", Lines({Rec("UM").Kubun("1").Made("20240520").At(12, "2021105678")}));
  Stored("TCVN", "SE", Lines({SeRec("7", "20240520", "03", "2021105678", "20240519")}));
  Stored("TCVN", "BR", Lines({Rec("BR").Kubun("1").Made("20240520").At(12, "12345678")}));
  Stored("RACE", "RA", Lines({ra, RaceRec("RA", "2", "20240524", "20240525", "08", "01")}));
  Stored("RACE", "SE", Lines({SeRec("2", "20240524")}));
  Stored("RCVN", "KS", Lines({Rec("KS").Kubun("1").Made("20240520").At(12, "01234")}));
  Stored("RCVN", "CH", Lines({Rec("CH").Kubun("1").Made("20240520").At(12, "05678")}));
  Realtime("0B13", "20240526", Lines({RaceRec("DM", "2", "20240526")}));
  Realtime("0B11", "20240526", Lines({RaceRec("WH", "1", "20240526")}));
  Realtime("0B12", "20240525", Lines({RaceRec("HR", "1", "20240525", "20240525", "08", "01")}));
  Realtime("0B14", "20240526",
           Lines({RaceRec("WE", "1", "20240526").At(28, "05260900"),
                  RaceRec("AV", "1", "20240526").At(36, "04")}));
  Realtime("0B30", "202405260511",
           Lines({OddsRec("O1", "1", "05261000"), OddsRec("O3", "1", "05261000")}));

  const fs::path breeder = box.Stf() / "BR" / "BR12345678.txt";
  // One store through buttons 0 to 9 in order; the checks after the loop see the combined result.
  for (int button = 0; button <= 9; ++button) {
    EXPECT_EQ(Download(button), 0) << "button " << button << "\n" << log;
    // Horse data brings the breeder; buttons 2 and 3 clear the breeder folder again.
    if (button == 1) {
      EXPECT_TRUE(fs::exists(breeder));
    }
  }
  // Gone at the end: a later button cleared the breeder folder again.
  EXPECT_FALSE(fs::exists(breeder));
  // log holds only button 9's run; its lines follow the order of the stored RA records, so
  // 20240526 comes before 20240525.
  EXPECT_NE(log.find("[情報]\n東京20240526        \n京都20240525        \n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("ダウンロード終了"), std::string::npos);

  const std::set<std::string> files = box.Files();
  // The SE record of horse 03 on 20240519 is stored twice: under its race day and under the
  // horse's pedigree folder.
  for (const char* expected : {
           "store/RACE/2024/20240602/TK202406020511.txt",
           "store/MASTER/UM/2021/2021105678/UM2021105678.txt",
           "store/MASTER/UM/2021/2021105678/SE202110567820240519051103.txt",
           "store/RACE/2024/20240519/SE20240519051103.txt",
           "store/RACE/2024/20240526/RA202405260511.txt",
           "store/RACE/2024/20240526/SE20240526051107.txt",
           "store/STAFF/KS/KS01234.txt",
           "store/STAFF/CH/CH05678.txt",
           "store/ODDS/2024/20240526/DM202405260511.txt",
           "store/ODDS/2024/20240526/WH202405260511.txt",
           "store/ODDS/2024/20240525/HR202405250801.txt",
           "store/ODDS/2024/20240526/WE2024052605.txt",
           "store/ODDS/2024/20240526/AV20240526051104.txt",
           "store/ODDS/2024/20240526/ZO202405260511.odz",
           "store/ODDS/2024/20240526/WO202405260511.odz",
       })
    EXPECT_TRUE(files.contains(expected)) << expected;
  // The race file holds the record byte for byte as read from the archive.
  EXPECT_EQ(ReadBytes(box.DenDay() / "RA202405260511.txt"), ra.Bytes());
}

TEST_F(DownloadVerbTest, AFailedStepMakesTheExitCodeNonZero) {
  // A record too short for its type makes the read fail: exit code 1 and the read error in log.
  Stored("TOKU", "TK", "TK1 too short\r\n");  // a damaged file
  EXPECT_EQ(Download(0), 1) << log;
  EXPECT_NE(log.find("[エラー]\nJvReadエラー:-403"), std::string::npos) << log;
  // An unknown button gives exit code 2 and the usage text.
  EXPECT_EQ(Download(42), 2);
  EXPECT_NE(log.find("usage: corvane download N"), std::string::npos);
}

// Files of a folder whose names begin with `prefix` and end with `extension`.
int CountFiles(const fs::path& folder, const std::string& prefix, const std::string& extension) {
  int n = 0;
  std::error_code ec;
  // With the error_code overload a missing folder ends the loop at once, so the count is 0.
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    n += name.starts_with(prefix) && name.ends_with(extension);
  }
  return n;
}

int CountFilesBelow(const fs::path& folder, const std::string& prefix) {
  int n = 0;
  std::error_code ec;
  // Same count through subfolders, regular files only.
  for (const auto& e : fs::recursive_directory_iterator(folder, ec))
    n += e.is_regular_file() && e.path().filename().string().starts_with(prefix);
  return n;
}

TEST_F(DownloadVerbTest, SampleArchiveWeekDownloadsIntoAnEmptyStore) {
  // Builds a week's archive around 20240522; the checks below rely on its Saturday being 20240525.
  const SampleSummary sample = WriteSampleArchive({archive, "20240522", std::nullopt});
  ASSERT_EQ(sample.saturday, "20240525");
  for (int button = 0; button <= 9; ++button)
    ASSERT_EQ(Download(button, "20240522"), 0) << "button " << button << "\n" << log;

  // Button 9's summary: one line per course and day of the week.
  const std::size_t summary = log.find("[情報]\n");
  ASSERT_NE(summary, std::string::npos) << log;
  // The slice runs from the header to the first blank line, so its newlines are the header's plus
  // one after each summary line but the last: six means six lines.
  const std::string lines = log.substr(summary, log.find("\n\n", summary) - summary);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 6) << lines;

  int races = 0, odds = 0;
  for (const char* day : {"20240525", "20240526"}) {
    const fs::path den = box.Den() / "2024" / day, odz = box.Odz() / "2024" / day;
    races += CountFiles(den, "RA", ".txt");
    odds += CountFiles(odz, "ZO", ".odz");
    for (const char* prefix : {"SE", "HR", "HY", "HQ", "ZO", "UO", "WO", "SO", "YO", "QO"})
      EXPECT_GT(CountFiles(den, prefix, ".txt"), 0) << day << " " << prefix;
    for (const char* prefix : {"RA", "SE", "HR", "WH", "DM"})
      EXPECT_GT(CountFiles(odz, prefix, ".txt"), 0) << day << " " << prefix;
    EXPECT_EQ(CountFiles(odz, "WE", ".txt"), 3) << day;
  }
  // Both days together: one ZO odds file for each race file, 72 each.
  EXPECT_EQ(races, 72);
  EXPECT_EQ(odds, 72);
  EXPECT_GT(CountFilesBelow(box.Den() / "2024" / "20240601", "TK"), 0);
  EXPECT_GT(CountFilesBelow(box.Uma() / "UM", "UM"), 0);
  EXPECT_GT(CountFilesBelow(box.Uma() / "UM", "SE"), 0);  // the per-horse copies
  EXPECT_GT(CountFilesBelow(box.Uma() / "RC", "RC"), 0);
  for (const char* staff : {"KS", "CH", "BR", "BN"})
    EXPECT_GT(CountFiles(box.Stf() / staff, staff, ".txt"), 0) << staff;
  // No temporary file is left after all ten runs.
  for (const std::string& file : box.Files()) EXPECT_FALSE(file.ends_with(".tmp")) << file;
}

// Label 0 lines are printed flush left and label 1 lines indented by two spaces; of 1000 detail
// updates only the last, TK 999, is printed, when label 0 next changes.
TEST(ConsoleWindow, PrintsLabelsMessagesAndTheLastDetail) {
  std::ostringstream err;
  {
    ConsoleWindow window(err);
    window.SetDownloadLabel(0, "ダウンロード");
    window.SetDownloadLabel(1, "TOKU");
    for (int i = 0; i < 1000; ++i) window.SetDownloadLabel(1, "TK " + std::to_string(i));
    window.SetDownloadLabel(0, "ダウンロード終了");
    window.ShowMessage("JvInitエラー", MessageIcon::Critical, "");
    window.SetDownloadLabel(1, "速報データ読込みエラー 1 件");
    // Console detail updates keep no history, so memory does not grow with the record count.
    EXPECT_TRUE(window.labelHistory[1].empty());  // nothing piles up per record
  }
  const std::string text = err.str();
  EXPECT_TRUE(text.starts_with("ダウンロード\n  TOKU\n  TK 999\nダウンロード終了\n")) << text;
  EXPECT_NE(text.find("[エラー]\nJvInitエラー\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("  速報データ読込みエラー 1 件\n")) << text;
  // An intermediate detail never reaches the stream.
  EXPECT_EQ(text.find("TK 5\n"), std::string::npos);
}

}  // namespace
}  // namespace corvane
