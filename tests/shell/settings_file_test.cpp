/*
 * Exercises the settings layer from several sides: loading the INI into a Settings value with
 * defaults and range limits, the INI reader and writer with their CP932, line-ending, byte-mark
 * and length rules, the folder-path helpers, and the two save paths. Loading creates a skeleton
 * file when none exists and resolves relative folder texts against the program folder, or against
 * the user folder when one is passed. SaveFolderSettings asks before creating each missing folder
 * and reports each one it cannot make. SaveOnExit writes the option values and window position but
 * leaves the folder keys and StaffDir as stored. Each test works in its own TempFolder.
 */
#include "shell/settings_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "records/sjis.h"
#include "shell/export_commands.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The native separator as a one-character string, for building expected paths by concatenation.
const std::string kSep(1, kSeparator);

// Turns every backslash and slash into kSeparator, so one expected text serves both platforms;
// where the separator is a backslash, "C/Keiba/" becomes "C\Keiba\".
std::string Native(std::string text) {
  for (char& c : text)
    if (c == '\\' || c == '/') c = kSeparator;
  return text;
}

TEST(SettingsFile, MissingFileIsCreatedWithTheSkeletonAndEveryValueTakesItsDefault) {
  TempFolder program;
  const fs::path ini = program / "Corvane2.ini";
  // Only the program folder is passed, so relative defaults count from it.
  const Settings s = LoadSettings(ini, program.path());

  // The skeleton holds five empty sections in CRLF form, with a blank line between sections and
  // none after the last.
  EXPECT_EQ(ReadBytes(ini),
            "[Corvane]\r\n\r\n[Dir Directory]\r\n\r\n[Excel]\r\n\r\n[Option]\r\n\r\n"
            "[Preview Window]\r\n");
  // Relative defaults resolve against the program folder, not the current folder.
  EXPECT_EQ(s.DirDen, program.Text() + Native("C/Keiba/JRA-VAN/RACE/"));
  EXPECT_EQ(s.DirUma, program.Text() + Native("C/Keiba/JRA-VAN/MASTER/"));
  EXPECT_EQ(s.DirStf, program.Text() + Native("C/Keiba/JRA-VAN/STAFF/"));
  EXPECT_EQ(s.DirOdz, program.Text() + Native("C/Keiba/JRA-VAN/ODDS/"));
  EXPECT_EQ(s.DirXls, program.Text() + Native("C/Keiba/XLS/"));
  EXPECT_EQ(s.StaffDir, 0);
  EXPECT_EQ(s.OdzHour, 0);
  EXPECT_EQ(s.OpenAfterExport, 1);
  EXPECT_EQ(s.VersionText, CORVANE_VERSION);
  EXPECT_EQ(s.SettingsPath, ini);
  EXPECT_EQ(s.ProgramDir, program.path());
  // Nothing is made on loading.
  EXPECT_FALSE(fs::exists(program / "C"));
}

TEST(SettingsFile, FolderValuesLoadAsTheSettingsTabShowsThem) {
  struct Case {
    std::string stored, text;
  };
  // Each case pairs the stored DirDen text with the text the settings tab should show; the loaded
  // folder is that text prefixed with the program folder.
  const Case cases[] = {
      {"", Native("C/Keiba/JRA-VAN/RACE/")},    // missing: default
      {"\\", Native("C/Keiba/JRA-VAN/RACE/")},  // a lone separator: default
      {"/", Native("C/Keiba/JRA-VAN/RACE/")},
      {"Data\\Race", Native("Data/Race/")},  // a file written on the other platform
      {"Data/Race/", Native("Data/Race/")},
      {"  spaced\\  ", Native("spaced/")},
  };
  for (const Case& c : cases) {
    TempFolder program;
    const fs::path ini = program / "Corvane2.ini";
    WriteBytes(ini, "[Dir Directory]\r\nDirDen=" + c.stored + "\r\n");
    // Index 0 of the five folder texts holds DirDen.
    EXPECT_EQ(LoadFolderTexts(ini)[0], c.text) << c.stored;
    EXPECT_EQ(LoadSettings(ini, program.path()).DirDen, program.Text() + c.text) << c.stored;
  }
}

TEST(SettingsFile, AbsoluteFoldersStayWhereTheyAre) {
  TempFolder program, data;
  const fs::path ini = program / "Corvane2.ini";
  // An absolute stored path is kept as written and only gains a trailing separator, which
  // data.Text() already ends in.
  WriteBytes(ini, "[Dir Directory]\r\nDirOdz=" + data.path().string() + "\r\n");
  EXPECT_EQ(LoadSettings(ini, program.path()).DirOdz, data.Text());
#ifdef _WIN32
  // On Windows a drive-letter path counts as absolute too, and "D:\Data" only gains the final
  // backslash.
  WriteBytes(ini, "[Dir Directory]\r\nDirOdz=D:\\Data\r\n");
  EXPECT_EQ(LoadSettings(ini, program.path()).DirOdz, "D:\\Data\\");
#endif
}

TEST(SettingsFile, AnInstalledProgramKeepsTheUsersDataAndTemplateInTheUsersFolder) {
  // The program folder is read-only for its users: relative folders count from the user's
  // folder, and the template writers work on the user's own copy of the template.
  TempFolder program, user;
  program.Write("Corvane.xlsm", "the installed template");
  const fs::path ini = user / "Corvane2.ini";
  WriteBytes(ini, "[Dir Directory]\r\nDirXls=Books\r\n");
  // The third argument is the user's folder; with it, relative folders and the template copy move
  // there.
  const Settings s = LoadSettings(ini, program.path(), user.path());
  EXPECT_EQ(s.DirDen, user.Text() + Native("C/Keiba/JRA-VAN/RACE/"));
  EXPECT_EQ(s.DirXls, user.Text() + Native("Books/"));
  EXPECT_EQ(WritableFolder(s), user.path());
  // Loading copied the installed template into the user's folder, and TemplateWorkbookPath points
  // at that copy.
  EXPECT_EQ(TemplateWorkbookPath(s), user / "Corvane.xlsm");
  EXPECT_EQ(user.Read("Corvane.xlsm"), "the installed template");

  // The user's copy, once made and written by exports, is never replaced.
  WriteBytes(user / "Corvane.xlsm", "the user's payouts");
  // A second load must find the existing copy and leave its contents as they are.
  LoadSettings(ini, program.path(), user.path());
  EXPECT_EQ(user.Read("Corvane.xlsm"), "the user's payouts");
  EXPECT_EQ(program.Read("Corvane.xlsm"), "the installed template");
}

TEST(SettingsFile, AWritableProgramFolderKeepsTheSettingsBesideIt) {
  TempFolder program;
  // Without a user folder the settings file sits directly in the program folder, and
  // WritableFolder returns that same folder.
  EXPECT_EQ(DefaultSettingsPath(program.path()), program / "Corvane2.ini");
  const Settings s = LoadSettings(program / "Corvane2.ini", program.path());
  EXPECT_EQ(WritableFolder(s), program.path());
}

TEST(SettingsFile, IntegersReadTheirLeadingNumberRoundedHalvesToEven) {
  // Halves round to the even neighbour ("2.5" gives 2, "3.5" gives 4, "-2.5" gives -2), text after
  // the leading number is ignored ("7x" gives 7), text with no number gives 0, and results are
  // clamped to the 16-bit signed range, so "99999" gives 32767.
  const std::pair<std::string, int> cases[] = {
      {"", 0},     {"abc", 0},   {"7", 7},         {"7x", 7},       {" 12 ", 12},
      {"-3", -3},  {"2.5", 2},   {"3.5", 4},       {"0.5", 0},      {"1.51", 2},
      {"-2.5", -2}, {"+4", 4},   {"99999", 32767}, {"-99999", -32768},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(IniInteger(text), value) << text;
}

TEST(SettingsFile, OptionValuesAreHeldToWhatTheControlsCanShow) {
  TempFolder program;
  const fs::path ini = program / "Corvane2.ini";
  WriteBytes(ini,
             "[Excel]\r\nExcelView=5\r\nExcelSiki0=1\r\nExcelSiki3=-1\r\nOpenAfterExport=0\r\n"
             "[Option]\r\nOdzHour=-3\r\nOdzMinute=40\r\nOdzStart=18\r\nOdzTime=2.5\r\n"
             "StaffDir=1\r\nHoseYurai=x\r\nRaceBatai=1\r\nRaceZogen=1\r\n");
  const Settings s = LoadSettings(ini, program.path());
  // A stored ExcelView of 5 comes back as 1.
  EXPECT_EQ(s.ExcelView, 1);
  EXPECT_EQ(s.ExcelSiki[0], 1);
  // A stored -1 is held to 0.
  EXPECT_EQ(s.ExcelSiki[3], 0);
  EXPECT_EQ(s.OpenAfterExport, 0);
  EXPECT_EQ(s.OdzHour, 0);  // negative read times are raised to 0
  // A stored 40 is held to 11.
  EXPECT_EQ(s.OdzMinute, 11);
  EXPECT_EQ(s.OdzStart, 18);
  // A stored 2.5 rounds half to even, to 2.
  EXPECT_EQ(s.OdzTime, 2);
  EXPECT_EQ(s.StaffDir, 1);
  // Text that is not a number reads as 0.
  EXPECT_EQ(s.HoseYurai, 0);
  EXPECT_EQ(s.RaceBatai, 1);
  EXPECT_EQ(s.RaceZogen, 1);
}

TEST(IniFile, ReadsLikePrivateProfileRoutines) {
  TempFolder dir;
  const fs::path ini = dir / "a.ini";
  // The file mixes LF and CRLF endings, a comment line, padded section and key names in another
  // case, a quoted value and a CP932 value; a second section repeats ExcelView to show that
  // lookups stay in the named section.
  WriteBytes(ini, "; comment\n[ excel ]\n  excelview =  1  \nName=\"  quoted  \"\r\n"
                  "Kanji=" + Utf8ToCp932("東京競馬場") + "\r\n[Other]\r\nExcelView=9\r\n");
  // Blanks around names and values are trimmed, and names match in any case.
  EXPECT_EQ(ReadIniValue(ini, "Excel", "ExcelView"), "1");
  // Surrounding quotes are removed, but the blanks inside them are kept.
  EXPECT_EQ(ReadIniValue(ini, "EXCEL", "name"), "  quoted  ");
  // The stored CP932 bytes come back as UTF-8.
  EXPECT_EQ(ReadIniValue(ini, "Excel", "Kanji"), "東京競馬場");
  EXPECT_EQ(ReadIniValue(ini, "Excel", "Missing"), "");
  EXPECT_EQ(ReadIniValue(ini, "Missing", "ExcelView"), "");
  // A missing file reads like a missing key, as an empty string.
  EXPECT_EQ(ReadIniValue(dir / "none.ini", "Excel", "ExcelView"), "");

  // An editor's UTF-8 mark before the first section, and a value that holds a NUL: the read
  // ends there.
  const fs::path marked = dir / "b.ini";
  WriteBytes(marked, std::string("\xEF\xBB\xBF[Dir Directory]\r\nDirDen=C:\\data\\") + '\0' + "junk\r\n");
  // The mark before the first section is skipped, and the value stops at the NUL, dropping the
  // text after it.
  EXPECT_EQ(ReadIniValue(marked, "Dir Directory", "DirDen"), "C:\\data\\");
}

// A write keeps the file as its editor left it, mark included: without it, a second mark behind
// the first would become a mark and bring the section it hides to life.
TEST(IniFile, AWriteKeepsTheUtf8Mark) {
  TempFolder dir;
  const fs::path ini = dir / "a.ini";
  const std::string mark = "\xEF\xBB\xBF";
  // Two marks in a row, of which only the first may be treated as a mark.
  WriteBytes(ini, mark + mark + "[Dir Directory]\r\nDirDen=..\r\n");
  ASSERT_TRUE(WriteIniValue(ini, "Dir Directory", "DirDen", "kept/"));
  EXPECT_EQ(ReadIniValue(ini, "Dir Directory", "DirDen"), "kept/");
  // Both marks must survive the rewrite, so the first six bytes are unchanged.
  EXPECT_EQ(ReadBytes(ini).substr(0, 6), mark + mark);
}

TEST(IniFile, LongValuesComeBackCutTo254Bytes) {
  TempFolder dir;
  const fs::path ini = dir / "a.ini";
  const std::string ascii(300, 'x');
  ASSERT_TRUE(WriteIniValue(ini, "S", "Ascii", ascii));
  // A 300-byte ASCII value is written whole but read back cut to its first 254 bytes.
  EXPECT_EQ(ReadIniValue(ini, "S", "Ascii"), ascii.substr(0, 254));
  // 127 double-byte characters fill 254 bytes exactly; one more starts past the cut.
  std::string kanji;
  for (int i = 0; i < 130; ++i) kanji += "馬";
  ASSERT_TRUE(WriteIniValue(ini, "S", "Kanji", "a" + kanji));
  const std::string back = ReadIniValue(ini, "S", "Kanji");
  // Traced: "a" plus 130 characters is 1 + 260 CP932 bytes; "a" and 126 characters reach 253
  // bytes, and the 127th would end at byte 255, past the cut at 254, so it is dropped whole rather
  // than split.
  EXPECT_EQ(Utf8ToCp932(back).size(), 253u);  // "a" and 126 whole characters
  // Each of these characters takes three bytes in UTF-8, hence 126 * 3.
  EXPECT_EQ(back, "a" + kanji.substr(0, 126 * 3));
}

TEST(IniFile, WritesPlaceKeysInTheirSectionsAsCp932WithCrLf) {
  TempFolder dir;
  const fs::path ini = dir / "Corvane2.ini";
  // Creates the skeleton so that the writes below land inside its sections.
  ASSERT_TRUE(EnsureSettingsFile(ini));
  ASSERT_TRUE(WriteIniValue(ini, "Corvane", "Version", "5.8.1"));
  ASSERT_TRUE(WriteIniValue(ini, "Dir Directory", "DirDen", "D:\\競馬\\"));
  ASSERT_TRUE(WriteIniValue(ini, "Dir Directory", "DirUma", "M\\"));
  // A write whose section and key differ only in case replaces the existing key in place, and the
  // key takes the new spelling.
  ASSERT_TRUE(WriteIniValue(ini, "dir directory", "DIRDEN", "E:\\"));  // replaces, any case
  // An unknown section is appended at the end of the file, after a blank line.
  ASSERT_TRUE(WriteIniValue(ini, "New", "Key", "v"));
  // New keys go at the end of their section, before the blank line that separates it from the next
  // section.
  EXPECT_EQ(ReadBytes(ini), "[Corvane]\r\nVersion=5.8.1\r\n\r\n[Dir Directory]\r\nDIRDEN=E:\\\r\n"
                            "DirUma=M\\\r\n\r\n[Excel]\r\n\r\n[Option]\r\n\r\n"
                            "[Preview Window]\r\n\r\n[New]\r\nKey=v\r\n");
  ASSERT_TRUE(WriteIniValue(ini, "Dir Directory", "DirStf", "競馬"));
  // Values are stored as CP932 bytes, not UTF-8.
  EXPECT_NE(ReadBytes(ini).find("DirStf=" + Utf8ToCp932("競馬") + "\r\n"), std::string::npos);
  // A line break in a value cannot forge a second key.
  ASSERT_TRUE(WriteIniValue(ini, "Option", "OdzTime", "1\r\nStaffDir=1"));
  EXPECT_EQ(ReadIniValue(ini, "Option", "StaffDir"), "");
}

TEST(IniFile, AFailedSaveLeavesThePreviousFile) {
  TempFolder dir;
  const fs::path ini = dir / "Corvane2.ini";
  // The first write creates the file, since none exists yet.
  ASSERT_TRUE(WriteIniValue(ini, "S", "K", "old"));
  // Block the temporary file's name so the write cannot happen.
  fs::path blocker = ini;
  blocker += ".tmp";
#ifndef _WIN32
  // On POSIX the blocked temporary name carries the process id.
  blocker += std::to_string(::getpid());
#endif
  // A non-empty folder at the temporary name cannot be replaced by a file, so the save fails, and
  // the check below shows the real file keeps its value.
  fs::create_directories(blocker / "x");
  EXPECT_FALSE(WriteIniValue(ini, "S", "K", "new"));
  EXPECT_EQ(ReadIniValue(ini, "S", "K"), "old");
}

TEST(FolderRoutines, WindowsPathRoots) {
  // Roots come back lower-cased with a trailing backslash. A lone drive letter, with or without
  // the colon, gets both. A UNC root needs a server and a share and drops the rest of the path.
  // Anything else, including the relative defaults, has no root.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"C:\\Keiba\\", "c:\\"},
      {"C\\Keiba\\", std::nullopt},  // the relative defaults have no root
      {"ab\\c", std::nullopt},
      {"x\\", std::nullopt},
      {"\\\\Server\\Share\\a\\b\\", "\\\\server\\share\\"},
      {"\\\\server\\share", "\\\\server\\share\\"},
      {"\\\\s\\x", "\\\\s\\x\\"},
      {"\\\\\\x\\y", std::nullopt},  // no server name
      {"\\\\server\\", std::nullopt},
      {"\\nothing", std::nullopt},
      {"D", "d:\\"},
      {"D:", "d:\\"},
      {"relative", std::nullopt},
  };
  for (const auto& [path, root] : cases) EXPECT_EQ(WindowsPathRoot(path), root) << path;
}

TEST(FolderRoutines, TrailingSeparatorAndFolderText) {
  // Trailing blanks are trimmed before the separator is added, and an existing separator of either
  // kind is kept.
  EXPECT_EQ(AddTrailingSeparator("a  "), "a" + kSep);
  EXPECT_EQ(AddTrailingSeparator("a\\"), "a\\");
  EXPECT_EQ(AddTrailingSeparator("a/"), "a/");
  // Text made only of blanks and a separator counts as empty, as the lone-separator case does on
  // load.
  EXPECT_EQ(FolderText(" \\ "), "");
  EXPECT_EQ(FolderText(""), "");
  // Separators are made native and a trailing one is added.
  EXPECT_EQ(FolderText("D:\\Data"), Native("D:/Data/"));
}

TEST(FolderRoutines, CreateFolderPathMakesEveryMissingFolderAlongTheWay) {
  TempFolder dir;
  const std::string target = dir.Text() + Native("C/Keiba/JRA-VAN/RACE/");
  // Every missing level from C down to RACE is created in one call.
  EXPECT_TRUE(CreateFolderPath(target));
  EXPECT_TRUE(IsFolder(target));
  EXPECT_TRUE(IsFolder(dir.Text() + "C"));
  // Trailing blanks and a missing final separator are tolerated.
  EXPECT_TRUE(CreateFolderPath(dir.Text() + "x" + kSep + "y  "));
  EXPECT_TRUE(IsFolder(dir.Text() + "x" + kSep + "y"));
  // A failure (a file in the way) is passed over.
  WriteBytes(dir / "file", "x");
  // The call still returns true when a file blocks the path; only IsFolder shows that nothing was
  // made.
  EXPECT_TRUE(CreateFolderPath(dir.Text() + "file" + kSep + "sub" + kSep));
  EXPECT_FALSE(IsFolder(dir.Text() + "file" + kSep + "sub"));
  // Neither an empty text nor a regular file counts as a folder.
  EXPECT_FALSE(IsFolder(""));
  EXPECT_FALSE(IsFolder((dir / "file").string()));
}

TEST(FolderRoutines, RelativePathsAreMadeUnderTheCurrentFolder) {
  TempFolder dir;
  const fs::path before = fs::current_path();
  // Switches to the temporary folder so the relative path lands inside it, and switches back
  // before the check so later tests keep their starting folder.
  fs::current_path(dir.path());
  CreateFolderPath(Native("C/Keiba/JRA-VAN/RACE/"));
  fs::current_path(before);
  EXPECT_TRUE(fs::is_directory(dir / "C/Keiba/JRA-VAN/RACE"));
}

// Loads settings from a fresh program folder, which creates the skeleton file and leaves every
// folder text at its default. questions_ collects each prompt, and report_ appends each failure
// message to failures_.
class SaveFoldersTest : public ::testing::Test {
 protected:
  SaveFoldersTest() {
    ini_ = program_ / "Corvane2.ini";
    settings_ = LoadSettings(ini_, program_.path());
  }
  // Reads back the five folder texts as the settings tab would show them.
  std::array<std::string, 5> Texts() const { return LoadFolderTexts(ini_); }

  TempFolder program_;
  fs::path ini_;
  Settings settings_;
  std::vector<std::string> questions_, failures_;
  std::function<void(const std::string&)> report_ = [this](const std::string& m) {
    failures_.push_back(m);
  };
};

TEST_F(SaveFoldersTest, AMissingFolderIsCreatedWhenTheUserAgrees) {
  auto texts = Texts();
  // The third argument is the StaffDir value to store, as the check on settings_.StaffDir shows.
  const std::array<std::string, 5> stored = SaveFolderSettings(
      settings_, texts, 1,
      [&](const std::string& q) {
        questions_.push_back(q);
        return true;
      },
      report_);
  // None of the five default folders exists yet, so each folder gets one question, DirDen first.
  ASSERT_EQ(questions_.size(), 5u);
  const std::string race = Native("C/Keiba/JRA-VAN/RACE/");
  // The question names the folder by its text, not by the resolved path.
  EXPECT_EQ(questions_[0], race + "フォルダが見つかりません\n" + race + "フォルダを作成しますか");
  EXPECT_TRUE(fs::is_directory(program_ / "C/Keiba/JRA-VAN/RACE"));
  EXPECT_TRUE(fs::is_directory(program_ / "C/Keiba/XLS"));
  EXPECT_TRUE(failures_.empty());
  // The returned array holds the texts that were stored.
  EXPECT_EQ(stored[0], race);
  EXPECT_EQ(settings_.DirDen, program_.Text() + race);
  EXPECT_EQ(settings_.StaffDir, 1);
  // The file keeps the text, not the resolved folder.
  EXPECT_EQ(ReadIniValue(ini_, "Dir Directory", "DirDen"), race);
  EXPECT_EQ(ReadIniValue(ini_, "Option", "StaffDir"), "1");
  // Existing folders are not asked about again.
  questions_.clear();
  // After the first save all five folders exist, so no question is asked.
  SaveFolderSettings(settings_, texts, 0, [&](const std::string& q) {
    questions_.push_back(q);
    return true;
  }, report_);
  EXPECT_TRUE(questions_.empty());
}

TEST_F(SaveFoldersTest, DecliningStoresAnEmptyFolderThatTheNextStartReplacesByTheDefault) {
  auto texts = Texts();
  // Every prompt is declined.
  SaveFolderSettings(settings_, texts, 0, [](const std::string&) { return false; }, report_);
  // A declined folder is stored as empty text, both in memory and in the file, and no folder is
  // created.
  EXPECT_EQ(settings_.DirDen, "");
  EXPECT_EQ(ReadIniValue(ini_, "Dir Directory", "DirDen"), "");
  EXPECT_FALSE(fs::exists(program_ / "C"));
  // Reloading maps the empty text back to the default folder.
  EXPECT_EQ(LoadSettings(ini_, program_.path()).DirDen,
            program_.Text() + Native("C/Keiba/JRA-VAN/RACE/"));
}

TEST_F(SaveFoldersTest, AFolderThatCannotBeMadeIsReportedAndNotStored) {
  // DirDen starts at a stored "Old\" so the test can see that a failed folder keeps its old value.
  WriteBytes(ini_, "[Dir Directory]\r\nDirDen=Old\\\r\n");
  settings_ = LoadSettings(ini_, program_.path());
  WriteBytes(program_ / "blocker", "a file where a folder should go");
  auto texts = Texts();
  // The new DirDen text runs through a regular file, so the folder cannot be created.
  texts[0] = "blocker" + kSep + "RACE";
  SaveFolderSettings(settings_, texts, 0, [](const std::string&) { return true; }, report_);
  ASSERT_EQ(failures_.size(), 1u);
  // The message names the text in native form with a trailing separator.
  EXPECT_EQ(failures_[0], Native("blocker/RACE/") + "フォルダを作成できませんでした");
  // Both the in-memory DirDen and the stored text keep the old value.
  EXPECT_EQ(settings_.DirDen, program_.Text() + Native("Old/"));
  EXPECT_EQ(ReadIniValue(ini_, "Dir Directory", "DirDen"), "Old\\");
  // The other folders were still saved.
  EXPECT_EQ(ReadIniValue(ini_, "Dir Directory", "DirUma"), Native("C/Keiba/JRA-VAN/MASTER/"));
}

TEST(SettingsFile, ExitSaveWritesOptionsAndLeavesFoldersAndStaffDirAlone) {
  TempFolder program;
  const fs::path ini = program / "Corvane2.ini";
  // The file holds non-default folder, StaffDir and window values, so the test can tell which ones
  // SaveOnExit rewrites.
  WriteBytes(ini, "[Dir Directory]\r\nDirDen=X\\\r\n[Option]\r\nStaffDir=1\r\n"
                  "[Preview Window]\r\nMainTop=120\r\nMainLeft=-45\r\n");
  Settings s = LoadSettings(ini, program.path());
  // DirDen and StaffDir are changed in memory only, to show that the exit save does not store
  // them.
  s.DirDen = "/elsewhere/";
  s.StaffDir = 0;
  s.ExcelSiki = {1, 0, 1, 0, 1};
  s.ExcelView = 1;
  s.OdzTime = 2;
  s.OdzHour = 9;
  s.OdzMinute = 11;
  s.OdzStart = 18;
  s.OdzTosu = 1;
  s.HoseSijyo = 1;
  s.RaceBatai = 1;
  s.RaceZogen = 1;

  // Minimised or maximised: no position.
  ASSERT_TRUE(SaveOnExit(s, std::nullopt));
  // With no position given, the stored top and left stay as they were, including a negative left.
  EXPECT_EQ(ReadWindowPosition(ini).topTwips, 120);
  EXPECT_EQ(ReadWindowPosition(ini).leftTwips, -45);

  // WindowPosition takes the top first, then the left, both in twips.
  ASSERT_TRUE(SaveOnExit(s, WindowPosition{300, 45000}));
  const Settings back = LoadSettings(ini, program.path());
  EXPECT_EQ(ReadWindowPosition(ini).topTwips, 300);
  EXPECT_EQ(ReadWindowPosition(ini).leftTwips, 45000);  // a second screen: beyond 16 bits
  // The exit save also writes the build version into the Corvane section.
  EXPECT_EQ(ReadIniValue(ini, "Corvane", "Version"), CORVANE_VERSION);
  EXPECT_EQ(back.ExcelSiki, s.ExcelSiki);
  EXPECT_EQ(back.ExcelView, 1);
  EXPECT_EQ(back.OdzTime, 2);
  EXPECT_EQ(back.OdzHour, 9);
  EXPECT_EQ(back.OdzMinute, 11);
  EXPECT_EQ(back.OdzStart, 18);
  EXPECT_EQ(back.OdzTosu, 1);
  EXPECT_EQ(back.HoseSijyo, 1);
  EXPECT_EQ(back.HoseYurai, 0);
  EXPECT_EQ(back.RaceBatai, 1);
  EXPECT_EQ(back.RaceZogen, 1);
  // OpenAfterExport was never set in this test, so it is written with its loaded default of 1.
  EXPECT_EQ(ReadIniValue(ini, "Excel", "OpenAfterExport"), "1");
  // The folder key and StaffDir keep their stored values despite the changes in memory.
  EXPECT_EQ(ReadIniValue(ini, "Dir Directory", "DirDen"), "X\\");
  EXPECT_EQ(ReadIniValue(ini, "Option", "StaffDir"), "1");
  // Checks that the first line ends in CRLF: the carriage return sits directly before the first
  // line feed.
  EXPECT_EQ(ReadBytes(ini).find('\n') - 1, ReadBytes(ini).find('\r'));
}

}  // namespace
}  // namespace corvane
