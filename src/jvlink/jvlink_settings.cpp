/*
 * Reads and rewrites the JVLink section of jvlink.ini with a small line-based INI reader.
 * ReadLines loads the lines, and IsSection and IsKey classify each one using trimmed,
 * case-insensitive names. JvLinkIniPath picks the user folder's copy when it exists, else the one
 * beside the program. Writing edits the lines of whichever file was read. The result always goes
 * to the user folder's file, through a temporary file and a rename.
 */
#include "jvlink/jvlink_settings.h"

#include "core/user_folder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace corvane {
namespace {

std::string TrimSpace(std::string_view s) {
  const auto not_space = [](unsigned char c) { return !std::isspace(c); };
  auto b = std::find_if(s.begin(), s.end(), not_space);
  auto e = std::find_if(s.rbegin(), s.rend(), not_space).base();
  // For an all-space input b lands at the end and e at the start, so the b < e test yields an
  // empty string.
  return b < e ? std::string(b, e) : std::string();
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           // std::tolower folds byte by byte, so only single-byte letters match across case.
           return std::tolower(x) == std::tolower(y);
         });
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The file's lines without their CR; a UTF-8 mark before the first is taken off (and reported
// in `bom`, so a rewrite keeps it: a second mark would otherwise come to the front and change
// what the first line is).
std::vector<std::string> ReadLines(const std::filesystem::path& path, bool* bom = nullptr) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  // A file that cannot be opened leaves the stream failed and yields no lines.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // Only the first line is checked; a mark anywhere else stays as text.
  const bool marked = !lines.empty() && lines[0].starts_with(kBom);
  if (marked) lines[0].erase(0, kBom.size());
  if (bom) *bom = marked;
  return lines;
}

bool IsSection(const std::string& line, std::string* name) {
  const std::string t = TrimSpace(line);
  // The line is trimmed first, so indented headers count; "[]" counts too, with an empty name.
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  if (name) *name = TrimSpace(std::string_view(t).substr(1, t.size() - 2));
  return true;
}

bool IsKey(const std::string& line, std::string_view key, std::string* value) {
  const auto eq = line.find('=');
  // The split is at the first '=', so a value may itself contain '='; lines without one never
  // match.
  if (eq == std::string::npos || !SameName(TrimSpace(std::string_view(line).substr(0, eq)), key))
    return false;
  if (value) *value = TrimSpace(std::string_view(line).substr(eq + 1));
  return true;
}

}  // namespace

std::filesystem::path JvLinkIniPath(const std::filesystem::path& programDir) {
  const std::filesystem::path beside = programDir / "jvlink.ini";
  const std::filesystem::path user = UserFolder(programDir) / "jvlink.ini";
  std::error_code ec;
  // An error from exists counts as not existing, which falls back to the file beside the program.
  return std::filesystem::exists(user, ec) ? user : beside;
}

std::optional<std::string> ReadJvLinkSetting(const std::filesystem::path& programDir,
                                             std::string_view key) {
  bool inSection = false;
  // Keys before any header are ignored, a later [JVLink] header switches matching back on, and the
  // first matching key returns.
  for (const std::string& line : ReadLines(JvLinkIniPath(programDir))) {
    std::string name, value;
    if (IsSection(line, &name)) {
      inSection = SameName(name, "JVLink");
    } else if (inSection && IsKey(line, key, &value)) {
      // Quotes come off only when both ends carry one: "\"a b\"" becomes "a b", while a lone
      // leading quote stays.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      return value;
    }
  }
  return std::nullopt;
}

std::string ReadSavePathSetting(const std::filesystem::path& programDir) {
  const std::optional<std::string> value = ReadJvLinkSetting(programDir, "SavePath");
  // An empty value also falls back to the default.
  return value && !value->empty() ? *value : kDefaultSavePath;
}

std::filesystem::path ResolveSavePath(const std::filesystem::path& programDir,
                                      const std::string& value) {
  // The bytes are taken as UTF-8 through u8string, so a non-ASCII path converts correctly on
  // Windows.
  const std::filesystem::path p(std::u8string(value.begin(), value.end()));
  return p.is_absolute() ? p : programDir / p;
}

bool WriteSavePathSetting(const std::filesystem::path& programDir, const std::string& value) {
  bool bom = false;
  std::vector<std::string> lines = ReadLines(JvLinkIniPath(programDir), &bom);
  // The output target is always the user folder's file, even when the lines were read from the
  // copy beside the program.
  const std::filesystem::path path = UserFolder(programDir) / "jvlink.ini";
  const std::string entry = "SavePath=" + value;
  bool inSection = false, written = false;
  std::size_t sectionEnd = lines.size();
  bool sectionFound = false;
  // The scan ends at the first replaced key or at the header after the first JVLink section; later
  // JVLink sections are not searched.
  for (std::size_t i = 0; i < lines.size() && !written; ++i) {
    std::string name;
    if (IsSection(lines[i], &name)) {
      if (inSection) {
        // The new entry will go just before this next header; if JVLink is the last section,
        // sectionEnd stays lines.size() and the entry goes at the end.
        sectionEnd = i;
        break;
      }
      inSection = SameName(name, "JVLink");
      sectionFound = sectionFound || inSection;
    } else if (inSection && IsKey(lines[i], "SavePath", nullptr)) {
      lines[i] = entry;
      written = true;
    }
  }
  if (!written) {
    if (sectionFound) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    } else {
      lines.push_back("[JVLink]");
      lines.push_back(entry);
    }
  }
  std::ostringstream text;
  if (bom) text << kBom;
  // Every line, the last included, ends with CR LF whatever the file used before.
  for (const std::string& line : lines) text << line << "\r\n";

  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text.str();
    out.close();
    // close flushes, so checking the stream after it also catches errors from the final write.
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  // std::filesystem::rename replaces an existing file at path; on failure the temporary file is
  // removed and the old file stays.
  std::filesystem::rename(temp, path, ec);
  if (!ec) return true;
  std::error_code ignored;
  std::filesystem::remove(temp, ignored);
  return false;
}

}  // namespace corvane
