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
  // The largest a part of a workbook may inflate to when an export opens it, in MB.
  int MaxPartMB = 256;

  std::filesystem::path ProgramDir;    // folder of the executable
  std::filesystem::path SettingsPath;  // ProgramDir / "Corvane2.ini"
  std::string VersionText;
};

// A folder value as a filesystem path (UTF-8 text on every platform).
inline std::filesystem::path FolderPath(const std::string& folder) {
  return std::filesystem::path(std::u8string(folder.begin(), folder.end()));
}

}  // namespace corvane
