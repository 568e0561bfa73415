// The settings file Corvane2.ini (beside the program, or in the user's configuration folder
// when the program folder is not writable), read and written the way Windows'
// private-profile routines do (CP932 text, CR LF lines, sections and keys matched without
// regard to case), and the folder routines used wherever the program makes folders.
//
// Folders: the file keeps the text the user sees in the settings tab (native separators; a
// file written on the other platform is read too: "\" and "/" both separate). `Settings` holds
// the folder resolved to an absolute path ending in the native separator; a relative value
// (the defaults are relative: "C\Keiba\JRA-VAN\RACE\" on Windows, "C/Keiba/JRA-VAN/RACE/" on
// Linux) resolves against the folder the program writes to (the program folder when it is
// writable), so the data lands in one place however the program is started. On Linux a backslash in a folder value is therefore always a separator.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/user_folder.h"
#include "corvane_version.h"
#include "jvlink/program_directory.h"

namespace corvane {

struct CommandLine;

// The build's version (project() in the top CMakeLists.txt).
inline constexpr std::string_view kVersionText = CORVANE_VERSION;
inline constexpr std::string_view kTitleText = "Corvane for JRA-VAN";
// Handed to JVInit: two issuer codes, the product word and the version.
inline constexpr std::string_view kSoftwareId = "CV01/JV01/Corvane/Ver." CORVANE_VERSION;
inline constexpr std::string_view kSettingsFileName = "Corvane2.ini";

#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// ---- The INI file -------------------------------------------------------------------------

// An INI file held as its lines (CP932 bytes, without line ends), edited in memory and saved
// atomically, so a batch of writes costs one file replacement.
class IniFile {
 public:
  // A missing or unreadable file gives an empty one.
  static IniFile Load(const std::filesystem::path& file);
  static IniFile FromLines(std::vector<std::string> lines) {
    IniFile ini;
    ini.lines_ = std::move(lines);
    return ini;
  }

  // The value (UTF-8) of the first matching key of the first matching section, blanks around
  // it removed and one pair of enclosing quotes dropped; "" when there is none. Values longer
  // than 254 bytes come back cut to 254 (never inside a double-byte character).
  std::string Get(std::string_view section, std::string_view key) const;
  // Replaces the key's line, or adds it at the end of its section, or adds the section at the
  // end of the file. Line breaks inside the value are dropped (they would forge other keys).
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // Writes CP932 text with CR LF line ends through a temporary file and a rename; the old file
  // stays as it was when anything fails. A file loaded with a UTF-8 mark keeps it.
  bool Save(const std::filesystem::path& file) const;

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  bool utf8Mark_ = false;
};

// One read / one write of the file (ReadIniValue cuts values at 254 bytes).
std::string ReadIniValue(const std::filesystem::path& file, std::string_view section,
                         std::string_view key);
bool WriteIniValue(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, std::string_view value);

// An integer key's text: its leading decimal number rounded with halves to even; text without
// a number reads 0. Held to the 16-bit range.
int IniInteger(std::string_view text);

// Creates the file with its five empty sections when it does not exist.
bool EnsureSettingsFile(const std::filesystem::path& file);

// ---- Loading and saving the settings ------------------------------------------------------

// Creates the file when missing, then reads every folder and option. Relative folders resolve
// against `userDir` (where the program writes: the program folder, or the user's
// configuration folder when the program folder is not writable); option values beyond what
// their controls can show are held to that range. When `userDir` is not the program folder
// and holds no template yet, the program's Corvane.xlsm is copied there: the template
// writers rewrite it in place.
Settings LoadSettings(const std::filesystem::path& settingsPath,
                      const std::filesystem::path& programDir,
                      const std::filesystem::path& userDir);
// The same with userDir = UserFolder(programDir).
Settings LoadSettings(const std::filesystem::path& settingsPath,
                      const std::filesystem::path& programDir);

// Corvane2.ini in UserFolder(programDir): beside a writable program, else the user's
// configuration folder.
std::filesystem::path DefaultSettingsPath(const std::filesystem::path& programDir);

// The settings a verb runs on: --settings FILE, or DefaultSettingsPath.
Settings SettingsForCommandLine(const CommandLine& cl);

// The INI keys of the five folders, in folder order (DirDen, DirUma, DirStf, DirOdz, DirXls).
inline constexpr std::array<std::string_view, 5> kFolderKeys = {"DirDen", "DirUma", "DirStf",
                                                                "DirOdz", "DirXls"};
std::string& FolderField(Settings& settings, int index);
const std::string& FolderField(const Settings& settings, int index);

// The default text of folder `index` (relative, native separators).
std::string DefaultFolderText(int index);
// A folder as typed or stored: half-width blanks trimmed, separators made native, a separator
// appended; a text that is then only a separator becomes "".
std::string FolderText(std::string_view raw);
// The folder texts as the settings tab shows them: what the file holds, or the default.
std::array<std::string, 5> LoadFolderTexts(const std::filesystem::path& settingsPath);
// A folder text made absolute against `baseDir` (WritableFolder of the settings), ending in the
// native separator; "" stays "".
std::string ResolveFolder(std::string_view text, const std::filesystem::path& baseDir);

// What the settings tab's save button does with its five texts and the staff-data box. For
// each text: a missing folder is offered for creation through `askCreate(text)` (declined:
// the folder is stored empty); a folder that still does not exist after creation is reported
// through `reportFailure(message)` and neither stored nor written. Returns the texts stored.
std::array<std::string, 5> SaveFolderSettings(
    Settings& settings, const std::array<std::string, 5>& texts, int staffDir,
    const std::function<bool(const std::string& question)>& askCreate,
    const std::function<void(const std::string& message)>& reportFailure);

// The question asked for a missing folder.
std::string CreateFolderQuestion(const std::string& text);

// The window position as the file keeps it, in twips.
struct WindowPosition {
  int topTwips = 0;
  int leftTwips = 0;
};
WindowPosition ReadWindowPosition(const std::filesystem::path& settingsPath);

// The save run when the window closes: position (only when given, i.e. the window is in its
// normal state), odds options, version, the other options. Folders and StaffDir are left alone.
bool SaveOnExit(const Settings& settings, std::optional<WindowPosition> position);

// ---- Folder routines ----------------------------------------------------------------------

// Trailing half-width blanks removed; the native separator appended unless the text ends in
// "\" or "/".
std::string AddTrailingSeparator(std::string_view path);
// The root of a Windows path ("c:\", "\\server\share\"), lower case, or none.
std::optional<std::string> WindowsPathRoot(std::string_view path);
// The root of a native path: WindowsPathRoot on Windows, "/" for an absolute Linux path.
std::optional<std::string> PathRoot(std::string_view path);
// True when the text names an existing folder; any error reads as false.
bool IsFolder(std::string_view path);
// Creates every missing folder along the path (never the root or a share); failures are
// passed over: the caller sees them when it writes. Always true.
bool CreateFolderPath(std::string_view path);

}  // namespace corvane
