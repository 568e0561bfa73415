/*
 * Keeps the settings in an INI file: IniFile holds the file as CP932 lines, Get and Set find the
 * first section and key that match without regard to ASCII case, and Save replaces the file
 * through a temporary copy. LoadSettings makes sure the file exists, loads it once, resolves the
 * five folders against WritableFolder and holds each option to its range. SaveFolderSettings and
 * SaveOnExit each load the file afresh, apply their Sets and save once, so keys they do not touch
 * keep their lines. The folder routines find a path's root and create each folder after it in
 * turn.
 */
#include "shell/settings_file.h"

#ifdef _WIN32
#ifndef NOMINMAX  // libstdc++ of mingw-w64 already defines it
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "records/sjis.h"
#include "records/text_routines.h"
#include "shell/command_line.h"

namespace corvane {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kValueLimit = 254;  // a 255-character buffer less its NUL

// The path's u8string bytes are copied as they are, so the result is UTF-8 whatever the locale.
std::string ToUtf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only half-width spaces and tabs are trimmed; a CR never reaches here because Load strips it.
std::string_view TrimSpaceTab(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Only ASCII A-Z are folded, by adding 32, so "Dir Directory" matches "dir directory"; every other
// byte must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// "[name]" lines: the name, else none.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimSpaceTab(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimSpaceTab(line.substr(1, close - 1));
}

// "key=value" lines: the key, else none.
std::optional<std::string_view> KeyName(std::string_view line) {
  // Any line holding "=" counts: the key is the text before the first "=", trimmed, so " ExcelView
  // = 1" gives "ExcelView".
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return TrimSpaceTab(line.substr(0, eq));
}

// Cuts CP932 bytes to at most `limit` without splitting a double-byte character.
std::string_view CutCp932(std::string_view bytes, std::size_t limit) {
  // Walks whole characters and stops before one that would cross the limit: with a limit of 254
  // and a lead byte at index 253, the step of 2 would reach 255, so 253 bytes are kept.
  if (bytes.size() <= limit) return bytes;
  std::size_t i = 0;
  while (i < limit) {
    const std::size_t step = IsCp932LeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return bytes.substr(0, i);
}

// Half-open line range [begin, end) of a section's body, or none.
struct SectionRange {
  std::size_t header, begin, end;
};

// Only the first matching header counts, so Get and Set both ignore a repeated section; the body
// runs to the next line that parses as a header, or to the end of the file.
std::optional<SectionRange> FindSection(const std::vector<std::string>& lines,
                                        std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name || !EqualNoCase(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end])) ++end;
    return SectionRange{i, i + 1, end};
  }
  return std::nullopt;
}

// NUL is dropped as well, because Get ends a value at its first NUL.
std::string StripLineBreaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '\r' && c != '\n' && c != '\0') out += c;
  return out;
}

std::string Replace(std::string s, char from, char to) {
  std::replace(s.begin(), s.end(), from, to);
  return s;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// FolderText turns this separator into the native one, so a file written on the other platform is
// read too.
constexpr char kOtherSeparator = kSeparator == '/' ? '\\' : '/';

int Clamp(int value, int low, int high) { return std::clamp(value, low, high); }

}  // namespace

// ---- IniFile ------------------------------------------------------------------------------

IniFile IniFile::Load(const fs::path& file) {
  IniFile ini;
  std::ifstream in(file, std::ios::binary);
  // An empty IniFile still works: Set builds its lines and Save creates the file.
  if (!in) return ini;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An editor's UTF-8 mark would otherwise hide the first section's name.
  // Written back on save: dropped, a second mark behind it would become the first and a
  // line hidden by it would come to life.
  ini.utf8Mark_ = text.starts_with(kUtf8Mark);
  std::size_t start = ini.utf8Mark_ ? kUtf8Mark.size() : 0;
  // Splits on LF and drops one trailing CR per line, so "a\r\nb\r\n" and "a\r\nb" both give the
  // lines "a" and "b"; a file ending in a line break adds no empty last line.
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    const bool last = nl == std::string::npos;
    if (last) nl = text.size();
    std::string line = text.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ini.lines_.push_back(std::move(line));
    start = nl + 1;
  }
  return ini;
}

std::string IniFile::Get(std::string_view section, std::string_view key) const {
  const auto range = FindSection(lines_, section);
  if (!range) return {};
  for (std::size_t i = range->begin; i < range->end; ++i) {
    const auto name = KeyName(lines_[i]);
    if (!name || !EqualNoCase(*name, key)) continue;
    std::string_view value = lines_[i];
    // The value starts after the first "=", so "A=b=c" reads "b=c".
    value = value.substr(value.find('=') + 1);
    // A profile read ends a value at its first NUL.
    value = value.substr(0, value.find('\0'));
    value = TrimSpaceTab(value);
    // The value is trimmed first, so blanks inside quotes survive; the quotes go only when both
    // ends hold the same quote character, so "'x\"" keeps both.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // The cut is made on the unquoted CP932 bytes, before the conversion to UTF-8.
    return Cp932ToUtf8(CutCp932(value, kValueLimit));
  }
  return {};
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string line =
      StripLineBreaks(Utf8ToCp932(key)) + "=" + StripLineBreaks(Utf8ToCp932(value));
  const auto range = FindSection(lines_, section);
  if (!range) {
    // A blank line is put in front of the new section unless the file is empty or already ends in
    // a blank line.
    if (!lines_.empty() && !TrimSpaceTab(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + StripLineBreaks(Utf8ToCp932(section)) + "]");
    lines_.push_back(line);
    return;
  }
  // insertAt follows the last non-blank line of the section, so a new key lands before the blank
  // lines that separate it from the next section: with "[Excel]", "A=1", "", "[Option]", B=2 goes
  // in at index 2, between "A=1" and the blank line.
  std::size_t insertAt = range->begin;
  for (std::size_t i = range->begin; i < range->end; ++i) {
    const auto name = KeyName(lines_[i]);
    if (name && EqualNoCase(*name, key)) {
      lines_[i] = line;
      return;
    }
    if (!TrimSpaceTab(lines_[i]).empty()) insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
}

bool IniFile::Save(const fs::path& file) const {
  // A mark read by Load is written back in front of the first line.
  std::string text(utf8Mark_ ? kUtf8Mark : std::string_view());
  for (const std::string& line : lines_) {
    text += line;
    // Every line, the last included, ends in CR LF.
    text += "\r\n";
  }
  fs::path temp = file;
  temp += ".tmp";
#ifndef _WIN32
  // The process id keeps two processes saving the same file from sharing one temporary name.
  temp += std::to_string(::getpid());
#endif
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    // A failed write removes the partial temporary file; the settings file itself is not touched.
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  // When the rename fails the temporary file is removed and the old file stays as it was.
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// Each call loads the whole file; WriteIniValue also rewrites it in full, so several keys are
// better set on one IniFile.
std::string ReadIniValue(const fs::path& file, std::string_view section, std::string_view key) {
  return IniFile::Load(file).Get(section, key);
}

bool WriteIniValue(const fs::path& file, std::string_view section, std::string_view key,
                   std::string_view value) {
  IniFile ini = IniFile::Load(file);
  ini.Set(section, key, value);
  return ini.Save(file);
}

namespace {

// The leading number of a value rounded with halves to even (nearbyint does so under the
// default rounding mode), held to [low, high].
int RoundedNumber(std::string_view text, double low, double high) {
  // The number is taken as LeadingNumber gives it; strtod reads text without one as 0. Clamping
  // before the rounding keeps the int conversion in range: "2.5" gives 2, "3.5" gives 4.
  const std::string number = LeadingNumber(TrimSpaceTab(text));
  const double value = std::strtod(number.c_str(), nullptr);
  return static_cast<int>(std::nearbyint(std::clamp(value, low, high)));
}

}  // namespace

// "70000" gives 32767, "abc" gives 0.
int IniInteger(std::string_view text) { return RoundedNumber(text, -32768.0, 32767.0); }

bool EnsureSettingsFile(const fs::path& file) {
  std::error_code ec;
  // An error from exists reads as false, so creation is attempted and Save's result decides.
  if (fs::exists(file, ec)) return true;
  // Five empty sections with a blank line between them.
  return IniFile::FromLines({"[Corvane]", "", "[Dir Directory]", "", "[Excel]", "", "[Option]",
                             "", "[Preview Window]"})
      .Save(file);
}

// ---- Folders in the settings --------------------------------------------------------------

std::string& FolderField(Settings& s, int index) {
  // The order follows kFolderKeys; every index outside 0-3, negative ones included, selects
  // DirXls.
  switch (index) {
    case 0: return s.DirDen;
    case 1: return s.DirUma;
    case 2: return s.DirStf;
    case 3: return s.DirOdz;
    default: return s.DirXls;
  }
}

const std::string& FolderField(const Settings& s, int index) {
  // Reuses the non-const switch; the reference it returns is only read through.
  return FolderField(const_cast<Settings&>(s), index);
}

std::string DefaultFolderText(int index) {
  static constexpr std::string_view kNames[] = {"RACE", "MASTER", "STAFF", "ODDS"};
  const std::string sep(1, kSeparator);
  if (index >= 0 && index < 4)
    return "C" + sep + "Keiba" + sep + "JRA-VAN" + sep + std::string(kNames[index]) + sep;
  return "C" + sep + "Keiba" + sep + "XLS" + sep;
}

std::string FolderText(std::string_view raw) {
  std::string text = Replace(std::string(TrimBlanks(raw)), kOtherSeparator, kSeparator);
  if (text.empty() || text.back() != kSeparator) text += kSeparator;
  // An empty text and a bare separator both end up as one separator here and are returned as "",
  // so on Windows " D:/data " becomes "D:\data\" while "" and "/" become "".
  if (text.size() == 1) return {};
  return text;
}

std::array<std::string, 5> LoadFolderTexts(const fs::path& settingsPath) {
  const IniFile ini = IniFile::Load(settingsPath);
  std::array<std::string, 5> texts;
  for (int i = 0; i < 5; ++i) {
    // Unlike LoadSettings, the texts are returned unresolved, as the settings tab shows them.
    texts[i] = FolderText(ini.Get("Dir Directory", kFolderKeys[i]));
    if (texts[i].empty()) texts[i] = DefaultFolderText(i);
  }
  return texts;
}

std::string ResolveFolder(std::string_view text, const fs::path& baseDir) {
  if (text.empty()) return {};
  fs::path p = FolderPath(std::string(text));
  // A relative text joins baseDir: "C/Keiba/XLS/" against "/opt/corvane" gives
  // "/opt/corvane/C/Keiba/XLS/".
  if (p.is_relative()) p = baseDir / p;
  std::string out = ToUtf8(p);
  if (out.empty() || out.back() != kSeparator) out += kSeparator;
  return out;
}

// ---- Loading ------------------------------------------------------------------------------

namespace {

// An installed program's template is read-only for its users; each works on a copy of it.
void CopyTemplateToUserFolder(const fs::path& programDir, const fs::path& userDir) {
  std::error_code ec;
  // An error from equivalent, such as a folder that does not exist, reads as false, and the copy
  // is tried.
  if (fs::equivalent(programDir, userDir, ec)) return;
  const fs::path source = programDir / "Corvane.xlsm";
  const fs::path copy = userDir / "Corvane.xlsm";
  // A copy already in the user folder is kept as the user changed it.
  if (fs::exists(copy, ec) || !fs::is_regular_file(source, ec)) return;
  // Through a temporary name, so an interrupted copy never passes for the template.
  fs::path temp = copy;
  temp += ".tmp";
  if (fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec))
    fs::rename(temp, copy, ec);
  // The error of copy_file or of the rename removes the temporary file, and the next start tries
  // again.
  if (ec) fs::remove(temp, ec);
}

}  // namespace

Settings LoadSettings(const fs::path& settingsPath, const fs::path& programDir) {
  return LoadSettings(settingsPath, programDir, UserFolder(programDir));
}

Settings LoadSettings(const fs::path& settingsPath, const fs::path& programDir,
                      const fs::path& userDir) {
  // The result is not checked: a file that cannot be created loads as empty, and every value then
  // takes its default.
  EnsureSettingsFile(settingsPath);
  const IniFile ini = IniFile::Load(settingsPath);

  Settings s;
  s.ProgramDir = programDir;
  s.UserDir = userDir;
  s.SettingsPath = settingsPath;
  s.VersionText = std::string(kVersionText);
  CopyTemplateToUserFolder(programDir, userDir);

  for (int i = 0; i < 5; ++i) {
    std::string text = FolderText(ini.Get("Dir Directory", kFolderKeys[i]));
    if (text.empty()) text = DefaultFolderText(i);
    // WritableFolder receives s after its ProgramDir and UserDir are set above, so relative
    // folders resolve against the right base.
    FolderField(s, i) = ResolveFolder(text, WritableFolder(s));
  }

  // A missing key reads "", which IniInteger turns into 0.
  auto integer = [&](std::string_view section, std::string_view key) {
    return IniInteger(ini.Get(section, key));
  };
  // Values a hand-edited file may hold beyond what the controls show are held to their range.
  auto flag = [&](std::string_view section, std::string_view key) {
    return Clamp(integer(section, key), 0, 1);
  };

  s.ExcelView = flag("Excel", "ExcelView");
  for (int i = 0; i < 5; ++i) s.ExcelSiki[i] = flag("Excel", "ExcelSiki" + std::to_string(i));
  const std::string openAfter = ini.Get("Excel", "OpenAfterExport");
  // Unlike the flags, a missing or empty OpenAfterExport defaults to 1; "5" is held to 1.
  s.OpenAfterExport = openAfter.empty() ? 1 : Clamp(IniInteger(openAfter), 0, 1);
  const std::string maxPart = ini.Get("Excel", "MaxPartMB");
  // A missing value means 256; "0" becomes 1 and "9999" becomes 4096.
  s.MaxPartMB = maxPart.empty() ? 256 : Clamp(IniInteger(maxPart), 1, 4096);

  s.StaffDir = flag("Option", "StaffDir");
  s.RaceBatai = flag("Option", "RaceBatai");
  s.RaceZogen = flag("Option", "RaceZogen");
  s.OdzTosu = flag("Option", "OdzTosu");
  s.OdzTime = Clamp(integer("Option", "OdzTime"), 0, 2);
  s.OdzHour = Clamp(integer("Option", "OdzHour"), 0, 9);
  // Each option is held to the range its control shows: OdzMinute "15" reads 11.
  s.OdzMinute = Clamp(integer("Option", "OdzMinute"), 0, 11);
  s.OdzStart = Clamp(integer("Option", "OdzStart"), 0, 18);
  s.HoseSijyo = flag("Option", "HoseSijyo");
  s.HoseYurai = flag("Option", "HoseYurai");
  const std::string language = ini.Get("Option", "Language");
  // An empty value leaves the Language default that Settings starts with.
  if (!language.empty()) s.Language = language;
  return s;
}

fs::path DefaultSettingsPath(const fs::path& programDir) {
  return UserFolder(programDir) / kSettingsFileName;
}

Settings SettingsForCommandLine(const CommandLine& cl) {
  const fs::path programDir = ProgramDirectory();
  const fs::path file = cl.settingsFile ? *cl.settingsFile : DefaultSettingsPath(programDir);
  return LoadSettings(file, programDir);
}

// ---- The settings tab's save button -------------------------------------------------------

std::string CreateFolderQuestion(const std::string& text) {
  return text + "フォルダが見つかりません\n" + text + "フォルダを作成しますか";
}

std::array<std::string, 5> SaveFolderSettings(
    Settings& settings, const std::array<std::string, 5>& texts, int staffDir,
    const std::function<bool(const std::string&)>& askCreate,
    const std::function<void(const std::string&)>& reportFailure) {
  IniFile ini = IniFile::Load(settings.SettingsPath);
  std::array<std::string, 5> stored;
  for (int i = 0; i < 5; ++i) {
    std::string text = FolderText(texts[i]);
    // Empty texts are stored empty without a folder check.
    std::string resolved = ResolveFolder(text, WritableFolder(settings));
    if (!text.empty() && !IsFolder(resolved)) {
      if (askCreate(CreateFolderQuestion(text))) {
        CreateFolderPath(resolved);
        if (!IsFolder(resolved)) {
          // Storing a folder that could not be made would only move the failure to the
          // first download or export; say so now and keep the previous value.
          reportFailure(text + "フォルダを作成できませんでした");
          // The failed folder keeps its previous value in settings and in the file; stored holds
          // the text as typed, not normalized.
          stored[i] = texts[i];
          continue;
        }
      } else {
        // A declined folder is stored empty in settings and in the file.
        text.clear();
        resolved.clear();
      }
    }
    FolderField(settings, i) = resolved;
    ini.Set("Dir Directory", kFolderKeys[i], text);
    stored[i] = text;
  }
  settings.StaffDir = staffDir != 0 ? 1 : 0;
  ini.Set("Option", "StaffDir", std::to_string(settings.StaffDir));
  // Save's result is not checked; settings have already been changed in memory.
  ini.Save(settings.SettingsPath);
  return stored;
}

// ---- Window position and the exit save ----------------------------------------------------

WindowPosition ReadWindowPosition(const fs::path& settingsPath) {
  // Missing keys read 0. The limit of 1e9 fits an int, where IniInteger would cut at 16 bits.
  const IniFile ini = IniFile::Load(settingsPath);
  // Twips of a wide desktop exceed the 16-bit range of the option keys.
  constexpr double kLimit = 1e9;
  return {RoundedNumber(ini.Get("Preview Window", "MainTop"), -kLimit, kLimit),
          RoundedNumber(ini.Get("Preview Window", "MainLeft"), -kLimit, kLimit)};
}

bool SaveOnExit(const Settings& s, std::optional<WindowPosition> position) {
  // One load, one Set per key and one Save: keys already present are replaced in place, new ones
  // are appended to their section.
  IniFile ini = IniFile::Load(s.SettingsPath);
  if (position) {
    ini.Set("Preview Window", "MainTop", std::to_string(position->topTwips));
    ini.Set("Preview Window", "MainLeft", std::to_string(position->leftTwips));
  }
  for (int i = 0; i < 5; ++i)
    ini.Set("Excel", "ExcelSiki" + std::to_string(i), std::to_string(s.ExcelSiki[i]));
  ini.Set("Excel", "ExcelView", std::to_string(s.ExcelView));
  ini.Set("Excel", "OpenAfterExport", std::to_string(s.OpenAfterExport));
  ini.Set("Corvane", "Version", s.VersionText);
  ini.Set("Option", "OdzHour", std::to_string(s.OdzHour));
  ini.Set("Option", "OdzMinute", std::to_string(s.OdzMinute));
  ini.Set("Option", "OdzStart", std::to_string(s.OdzStart));
  ini.Set("Option", "OdzTime", std::to_string(s.OdzTime));
  ini.Set("Option", "OdzTosu", std::to_string(s.OdzTosu));
  ini.Set("Option", "HoseSijyo", std::to_string(s.HoseSijyo));
  ini.Set("Option", "HoseYurai", std::to_string(s.HoseYurai));
  ini.Set("Option", "RaceBatai", std::to_string(s.RaceBatai));
  ini.Set("Option", "RaceZogen", std::to_string(s.RaceZogen));
  ini.Set("Option", "Language", s.Language);
  return ini.Save(s.SettingsPath);
}

// ---- Folder routines ----------------------------------------------------------------------

std::string AddTrailingSeparator(std::string_view path) {
  std::string out(path);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.empty() || (out.back() != '\\' && out.back() != '/')) out += kSeparator;
  return out;
}

std::optional<std::string> WindowsPathRoot(std::string_view path) {
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
  };
  // Positions below are 1-based like the text they describe; 0 means "not found".
  auto find = [&](std::size_t from) -> std::size_t {
    if (from < 1 || from > path.size()) return 0;
    const std::size_t p = path.find('\\', from - 1);
    return p == std::string_view::npos ? 0 : p + 1;
  };
  // The position of the first "\" decides the case: at 3, "c:\x" gives "c:\"; at 2, a
  // one-character folder such as "a\b" has no root; at 1, only "\\server\share" forms qualify.
  const std::size_t first = find(1);
  if (first == 3) {
    if (path[1] == ':') return lower(std::string(path.substr(0, 3)));
    return std::nullopt;
  }
  if (first == 2) return std::nullopt;
  if (first == 1) {
    if (path.size() < 2 || path[1] != '\\') return std::nullopt;
    const std::size_t server = find(3);
    // A server name must be present and followed by more text, so "\\\x" and "\\srv\" have no
    // root.
    if (server < 4 || server >= path.size()) return std::nullopt;
    const std::size_t share = find(server + 2);
    // "\\srv\share\dir" gives "\\srv\share\"; without a "\" after the share, "\\srv\share" gets
    // one appended.
    if (share != 0) return lower(std::string(path.substr(0, share)));
    return lower(std::string(path) + "\\");
  }
  // No "\" among the first three characters.
  if (path.size() == 1) return lower(std::string(path) + ":\\");
  if (path.size() >= 2 && path[1] == ':') return lower(std::string(path.substr(0, 2)) + "\\");
  return std::nullopt;
}

std::optional<std::string> PathRoot(std::string_view path) {
#ifdef _WIN32
  // Forward slashes are made backslashes first, so "C:/x" also gives "c:\".
  return WindowsPathRoot(Replace(std::string(path), '/', '\\'));
#else
  // Only an absolute path has a root on Linux; a relative one gives none.
  if (!path.empty() && path.front() == '/') return std::string("/");
  return std::nullopt;
#endif
}

bool IsFolder(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(FolderPath(std::string(path)), ec);
}

bool CreateFolderPath(std::string_view path) {
  // The trailing separator makes the last folder a prefix too, since the loop creates only the
  // text before each separator.
  std::string text = AddTrailingSeparator(path);
#ifdef _WIN32
  text = Replace(std::move(text), '/', '\\');
#endif
  const auto root = PathRoot(text);
  // Starting after the root keeps the root, and a share's "\\server\share\", from being created:
  // for "/a/b/" the prefixes are "/a" and "/a/b".
  std::size_t scan = root ? root->size() : 0;  // characters already taken by the root
  for (;;) {
    const std::size_t sep = text.find(kSeparator, scan);
    if (sep == std::string::npos) break;
    // Without a root a leading separator, as in "\x" on Windows, would give an empty prefix.
    if (sep > 0) {
      const std::string prefix = text.substr(0, sep);
      if (!IsFolder(prefix)) {
        std::error_code ec;
        // Errors are ignored; a folder that could not be made shows up in the next IsFolder or
        // write.
        fs::create_directory(FolderPath(prefix), ec);
      }
    }
    scan = sep + 1;
  }
  return true;
}

}  // namespace corvane
