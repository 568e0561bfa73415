/*
 * Serves the JvLink calls from files in a folder tree: JVInit only checks the id and re-arms the
 * one-time archive message, JVOpen and JVRTOpen pick the files of a request, and JVRead hands them
 * out one line at a time. JVRead, JVSkip, JVStatus, JVFiledelete and JVClose share the request
 * state (files_, current_, started_, downloaded_, reader_). An open must therefore come before
 * reading, and a second open answers -202 until JVClose. CheckFile reads each file whole when it
 * is started, before any of its records is handed out, so a bad file gives one error code and
 * reading goes on with the next file.
 */
#include "jvlink/archive_jv_link.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string_view>
#include <system_error>

#include "jvlink/jvlink_settings.h"
#include "jvlink/record_lengths.h"
#include "records/text_routines.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Dataspecs JVOpen knows, and those "this week's data" (option 2) serves. The week's
// dataspecs exist only for option 2.
constexpr std::string_view kStoredSpecs[] = {
    "TOKU", "RACE", "DIFF", "DIFN", "BLOD", "BLDN", "SNAP", "SNPN", "SLOP", "WOOD", "YSCH",
    "HOSE", "HOSN", "HOYU", "COMM", "MING", "TCOV", "TCVN", "RCOV", "RCVN"};
// Option 2 accepts only these dataspecs, and the four in kWeekOnlySpecs are refused under any
// other option: "RACE" fits options 1 to 4, while "TCOV" with option 1 gives -116.
constexpr std::string_view kWeekSpecs[] = {"TOKU", "RACE", "TCOV", "TCVN", "RCOV", "RCVN"};
constexpr std::string_view kWeekOnlySpecs[] = {"TCOV", "TCVN", "RCOV", "RCVN"};
// JVRTOpen matches its whole dataspec against this list; it is not split into four-character
// codes.
constexpr std::string_view kRealtimeSpecs[] = {
    "0B11", "0B12", "0B13", "0B14", "0B15", "0B16", "0B17", "0B20", "0B30", "0B31",
    "0B32", "0B33", "0B34", "0B35", "0B36", "0B41", "0B42", "0B51"};

// The array size is deduced from the reference, so a list can grow without a separate count.
template <std::size_t N>
bool Among(const std::string_view (&list)[N], std::string_view value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

bool AllDigits(std::string_view s) {
  // An empty string is false, so an empty stamp or key never passes.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// yyyymmddhhmmss with a real date and time.
bool ValidStamp(std::string_view s) {
  // Length and digits are checked first so the substrings and two() below never read past the end
  // or meet a non-digit.
  if (s.size() != 14 || !AllDigits(s)) return false;
  long days = 0;
  if (!DaysFromDate(s.substr(0, 8), days)) return false;
  const auto two = [&](std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
  // Hours, minutes and seconds are digit pairs at offsets 8, 10 and 12: a time part of 235959
  // passes, 240000 fails.
  return two(8) < 24 && two(10) < 60 && two(12) < 60;
}

// The 14-digit timestamp of an archive file name "TIMESTAMP_NAME.txt"; empty when the name
// does not have that form.
std::string_view NameStamp(std::string_view name) {
  // At least 20 characters: 14 digits, '_', one name character and ".txt". A name with nothing
  // between '_' and ".txt" (19 characters) is refused. The returned view points into `name`.
  if (name.size() < 20 || name[14] != '_' || name.substr(name.size() - 4) != ".txt") return {};
  std::string_view stamp = name.substr(0, 14);
  // Only digits are required here, not ValidStamp, so names are compared purely as text.
  return AllDigits(stamp) ? stamp : std::string_view();
}

// A file name JVFiledelete may act on: one plain name, nothing that could reach elsewhere.
bool PlainFileName(std::string_view name) {
  // Only letters, digits, '_', '-' and '.' are allowed, so no separator can take the name out of
  // the folder it is joined to; "." and ".." would pass the character test and are refused first.
  if (name.empty() || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           c == '_' || c == '-' || c == '.';
  });
}

std::string NameOf(const fs::path& p) { return p.filename().string(); }

}  // namespace

// programDir_ stays empty, so JVSetUIProperties changes archive_ without writing a settings file.
ArchiveJvLink::ArchiveJvLink(fs::path archive) : archive_(std::move(archive)) {}

std::unique_ptr<ArchiveJvLink> ArchiveJvLink::FromProgramDir(const fs::path& programDir) {
  // Keeping programDir_ lets a folder chosen in the settings dialog be written back to the same
  // settings.
  auto link = std::make_unique<ArchiveJvLink>(
      ResolveSavePath(programDir, ReadSavePathSetting(programDir)));
  link->programDir_ = programDir;
  return link;
}

int ArchiveJvLink::JVInit(const std::string& sid) {
  // Checked in order: "" gives -101, 65 characters give -102, a leading space gives -103.
  if (sid.empty()) return -101;
  if (sid.size() > 64) return -102;
  if (sid.front() == ' ') return -103;
  initialized_ = true;
  // Each JVInit lets ArchiveUsable report an archive problem once more.
  archiveProblemTold_ = false;
  return 0;
}

bool ArchiveJvLink::ArchiveUsable() {
  std::error_code ec;
  std::string problem;
  if (!fs::is_directory(archive_, ec)) {
    problem = "JV-Link の保存フォルダ " + SavePath() + " がありません (jvlink.ini の SavePath を確かめてください)";
  } else if (!fs::is_directory(archive_ / "stored", ec) && !fs::is_directory(archive_ / "realtime", ec)) {
    problem = "JV-Link の保存フォルダ " + SavePath() +
              " に JV-Data がありません (stored, realtime のどちらのフォルダもありません。jvlink.ini の SavePath を確かめてください)";
  }
  if (problem.empty()) return true;
  // The flag is set even with no onFailure, so FailureTold still reports that a problem was met.
  if (!archiveProblemTold_ && onFailure) onFailure(problem);
  archiveProblemTold_ = true;
  return false;
}

int ArchiveJvLink::JVSetUIProperties() {
  if (!settingsDialog) return 0;
  std::string folder = SavePath();
  // No dialog, a cancel or an empty folder leaves everything unchanged and still answers 0.
  if (!settingsDialog(folder) || folder.empty()) return 0;
  if (!programDir_.empty()) {
    archive_ = ResolveSavePath(programDir_, folder);
    // archive_ has already switched when writing the setting fails and -100 comes back.
    if (!WriteSavePathSetting(programDir_, folder)) return -100;
  } else {
    // The UTF-8 bytes go in as a u8string so the path is built from UTF-8, whatever the narrow
    // encoding.
    archive_ = fs::path(std::u8string(folder.begin(), folder.end()));
  }
  return 0;
}

std::string ArchiveJvLink::SavePath() const {
  const std::u8string s = archive_.u8string();
  // Bytes are copied back unchanged, so the caller gets UTF-8.
  return std::string(s.begin(), s.end());
}

int ArchiveJvLink::JVOpen(const std::string& dataspec, const std::string& fromtime, int option,
                          int& readCount, int& downloadCount, std::string& lastFileTimestamp) {
  if (!initialized_) return -201;
  if (open_) return -202;

  std::vector<std::string_view> requested;
  // The dataspec is a run of four-character codes: "RACEDIFF" asks for RACE and DIFF; six
  // characters give -111.
  if (dataspec.empty() || dataspec.size() % 4 != 0) return -111;
  for (std::size_t i = 0; i < dataspec.size(); i += 4) {
    std::string_view wanted = std::string_view(dataspec).substr(i, 4);
    if (!Among(kStoredSpecs, wanted)) return -111;
    requested.push_back(wanted);
  }

  std::string_view from = fromtime, to;
  // A 29-character "FROM-TO" gives a range; anything else is taken whole as FROM and fails unless
  // it is 14 digits.
  if (fromtime.size() == 29 && fromtime[14] == '-') {
    from = std::string_view(fromtime).substr(0, 14);
    to = std::string_view(fromtime).substr(15);
  }
  if (!ValidStamp(from)) return -112;
  // Text comparison matches time order because both stamps are 14 digits.
  if (!to.empty() && (!ValidStamp(to) || to < from)) return -113;

  if (option < 1 || option > 4) return -115;
  for (std::string_view wanted : requested) {
    const bool week = Among(kWeekSpecs, wanted), weekOnly = Among(kWeekOnlySpecs, wanted);
    if ((option == 2 && !week) || (option != 2 && weekOnly)) return -116;
  }

  // No archive and no matching files both answer -1.
  if (!ArchiveUsable()) return -1;
  // The files to serve: later than fromtime (and not later than the end), in name order.
  std::vector<std::pair<std::string, fs::path>> found;
  std::set<std::string_view> seen;
  for (std::string_view wanted : requested) {
    // A repeated dataspec such as "RACERACE" is scanned once, so no file is served twice.
    if (!seen.insert(wanted).second) continue;
    std::error_code ec;
    const fs::path folder = archive_ / "stored" / std::string(wanted);
    // A missing or unreadable folder just ends the scan of that dataspec.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string name = NameOf(it->path());
      const std::string_view stamp = NameStamp(name);
      // A file whose stamp equals fromtime is not served; one equal to the end stamp is.
      if (stamp.empty() || stamp <= from || (!to.empty() && stamp > to)) continue;
      found.emplace_back(name, it->path());
    }
  }
  if (found.empty()) return -1;
  // Pairs sort by file name first, so files of all dataspecs come in timestamp order.
  std::sort(found.begin(), found.end());

  files_.clear();
  for (auto& f : found) files_.push_back(std::move(f.second));
  downloaded_ = 0;
  current_ = 0;
  started_ = false;
  reader_.Close();
  open_ = true;
  readCount = downloadCount = static_cast<int>(files_.size());
  // found.back().first is still whole here because only the paths were moved out above.
  lastFileTimestamp = std::string(NameStamp(found.back().first));
  return 0;
}

int ArchiveJvLink::JVStatus() {
  if (!open_) return -203;
  // Each call counts one more file, up to the request's file count.
  if (downloaded_ < files_.size()) ++downloaded_;
  return static_cast<int>(downloaded_);
}

// The whole file is read before serving. Each line must be at least 4 bytes, end in CR LF, and
// have a length RecordLengthFits accepts for the record type in its first two bytes; the first bad
// line ends the check. A file without lines is Empty.
ArchiveJvLink::FileCheck ArchiveJvLink::CheckFile(const fs::path& path, std::string& line) {
  LineFile file;
  if (!file.Open(path)) return FileCheck::Missing;
  // A line longer than any record is damaged, and is never held whole.
  file.LimitLineLength(LongestRecordLength());
  bool any = false;
  while (file.Next(line)) {
    any = true;
    const std::size_t n = line.size();
    if (n < 4 || line[n - 2] != '\r' || line[n - 1] != '\n') return FileCheck::Damaged;
    if (!RecordLengthFits(std::string_view(line).substr(0, 2), n)) return FileCheck::Damaged;
  }
  return any ? FileCheck::Good : FileCheck::Empty;
}

int ArchiveJvLink::StartFile(std::size_t index, std::string& fileName) {
  const fs::path& path = files_[index];
  fileName = NameOf(path);
  // JVStatus never reports fewer files than have been started.
  downloaded_ = std::max(downloaded_, index + 1);
  switch (CheckFile(path, line_)) {
    case FileCheck::Missing: return -503;
    case FileCheck::Empty: return -402;
    case FileCheck::Damaged: return -403;
    case FileCheck::Good: break;
  }
  // The file is opened a second time for streaming, only after the whole check passed.
  if (!reader_.Open(path)) return -503;
  reader_.LimitLineLength(LongestRecordLength());
  started_ = true;
  return 0;
}

int ArchiveJvLink::JVRead(std::string& buffer, std::size_t size, std::string& fileName) {
  if (!open_) return -203;
  for (;;) {
    // Answers 0 at the end of all files.
    if (current_ >= files_.size()) return 0;
    if (!started_) {
      if (const int r = StartFile(current_, fileName); r != 0) {
        ++current_;  // a bad file is reported once; reading goes on with the next one
        return r;
      }
    }
    // Set on every call, so the name is reported even in the middle of a file.
    fileName = NameOf(files_[current_]);
    if (reader_.Next(line_)) {
      // The buffer only grows, to the largest of `size`, kReadBufferSize and the record plus its
      // NUL; a 1000-byte record gives at least 1001 bytes.
      const std::size_t want = std::max({size, kReadBufferSize, line_.size() + 1});
      if (buffer.size() < want) buffer.resize(want, '\0');
      std::memcpy(buffer.data(), line_.data(), line_.size());
      buffer[line_.size()] = '\0';
      // The count excludes the NUL and includes the CR LF.
      return static_cast<int>(line_.size());
    }
    reader_.Close();
    started_ = false;
    ++current_;
    // -1 marks the end of one file when another follows; after the last file the loop comes back
    // to answer 0.
    if (current_ < files_.size()) return -1;
  }
}

int ArchiveJvLink::JVSkip() {
  if (!open_) return -203;
  // Before a file is started there is nothing to leave, so the call does nothing and answers 0.
  if (started_) {
    reader_.Close();
    started_ = false;
    ++current_;
  }
  return 0;
}

int ArchiveJvLink::JVFiledelete(const std::string& fileName) {
  if (!PlainFileName(fileName)) return -100;
  // The damaged file is renamed out of the served pattern so it is neither served nor lost.
  auto setAside = [&](const fs::path& damaged) {
    std::error_code fe;
    fs::path renamed = damaged;
    renamed += ".damaged";
    fs::remove(renamed, fe);
    fs::rename(damaged, renamed, fe);
    // When the file being read is set aside, reading moves on to the next file.
    if (reader_.IsOpen() && current_ < files_.size() && files_[current_] == damaged) {
      reader_.Close();
      started_ = false;
      ++current_;
    }
    return fe ? -401 : 0;
  };
  // The file of this request that was read last: real-time files of different dataspecs
  // share their names, so a name alone does not say which one is damaged.
  const std::size_t last = std::min(current_ + 1, files_.size());
  for (std::size_t i = last; i-- > 0;) {
    std::error_code fe;
    if (NameOf(files_[i]) == fileName && fs::is_regular_file(files_[i], fe)) return setAside(files_[i]);
  }
  // Outside a request only a stored file can be named for sure (its name holds its time).
  std::error_code ec;
  // Otherwise the first dataspec folder under stored that holds this name, in directory order.
  for (fs::directory_iterator it(archive_ / "stored", ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path candidate = it->path() / fileName;
    std::error_code fe;
    if (fs::is_regular_file(candidate, fe)) return setAside(candidate);
  }
  return -503;
}

int ArchiveJvLink::JVRTOpen(const std::string& dataspec, const std::string& key) {
  if (!initialized_) return -201;
  if (open_) return -202;
  if (!Among(kRealtimeSpecs, dataspec)) return -111;
  // The key must be 8, 12 or 16 digits.
  if (!AllDigits(key) || (key.size() != 8 && key.size() != 12 && key.size() != 16)) return -114;
  if (!ArchiveUsable()) return -1;
  const fs::path path = archive_ / "realtime" / dataspec / (key + ".txt");
  std::error_code ec;
  // A missing key file answers -1, the same as no data.
  if (!fs::is_regular_file(path, ec)) return -1;
  // One file per request; downloaded_ is 1 at once, so JVStatus reports it done.
  files_.assign(1, path);
  downloaded_ = 1;
  current_ = 0;
  started_ = false;
  reader_.Close();
  open_ = true;
  return 0;
}

// Answers 0 even when nothing is open; initialized_ stays set, so a new open needs no JVInit.
int ArchiveJvLink::JVClose() {
  reader_.Close();
  files_.clear();
  started_ = false;
  open_ = false;
  return 0;
}

}  // namespace corvane
