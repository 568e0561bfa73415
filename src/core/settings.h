// The process-wide settings: the five working folders and the export options. Plain data;
// the settings file and the window fill and save it.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace corvane {

struct Settings {
  // Folders end in the native separator, or are empty.
  std::string DirDen;  // race data
  std::string DirUma;  // master data
  std::string DirStf;  // staff data
  std::string DirOdz;  // real-time data
  std::string DirXls;  // Excel output

  int StaffDir = 0;
  int ExcelView = 0;
  std::array<int, 5> ExcelSiki{};  // 馬連, ワイド, 馬単, ３連複, ３連単
  int OdzTime = 0;                 // 0 最新, 1 指定時間, 2 発走
  int OdzHour = 0;                 // index into "07".."16"
  int OdzMinute = 0;               // index into "00".."55"
  int OdzStart = 0;                // index into "00 分前".."90 分前"
  int OdzTosu = 0;
  int HoseSijyo = 0;
  int HoseYurai = 0;
  int RaceBatai = 0;
  int RaceZogen = 0;

  // Open the saved workbook with the desktop's spreadsheet program after a window export.
  int OpenAfterExport = 1;
  // The language of the toolkit's own texts (dialog buttons, the folder picker): "ja" shows
  // them in Japanese whatever the system's language; anything else follows the system.
  std::string Language = "ja";
  // The largest a part of a workbook may inflate to when an export opens it, in MB.
  int MaxPartMB = 256;

  std::filesystem::path ProgramDir;    // folder of the executable
  // Where the program writes (core/user_folder.h): empty or ProgramDir for a portable folder,
  // the user's configuration folder for an installed copy.
  std::filesystem::path UserDir;
  std::filesystem::path SettingsPath;  // UserDir / "Corvane2.ini", or --settings FILE
  std::string VersionText;
};

// The folder relative data folders count from, and where the template the export writers
// rewrite lives.
inline const std::filesystem::path& WritableFolder(const Settings& settings) {
  return settings.UserDir.empty() ? settings.ProgramDir : settings.UserDir;
}

// A folder value as a filesystem path (UTF-8 text on every platform).
inline std::filesystem::path FolderPath(const std::string& folder) {
  return std::filesystem::path(std::u8string(folder.begin(), folder.end()));
}

}  // namespace corvane
