#include "acquire/record_file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvane {
namespace {

namespace fs = std::filesystem;

std::error_code LastErrno() {
  const int e = errno;
  return std::error_code(e != 0 ? e : EIO, std::generic_category());
}

// Closes a file and reports what a buffered write may only now reveal (a full disk).
std::error_code CloseFile(std::FILE*& file) {
  std::error_code ec;
  errno = 0;
  if (std::fflush(file) != 0) ec = LastErrno();
  if (std::fclose(file) != 0 && !ec) ec = LastErrno();
  file = nullptr;
  return ec;
}

std::error_code WriteBytes(std::FILE* file, std::string_view bytes) {
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    return LastErrno();
  return {};
}

constexpr std::string_view kLineEnd = "\r\n";

// Asked once: the process does not change while it writes, and a system call per record adds up.
unsigned long ProcessId() {
#ifdef _WIN32
  static const unsigned long id = static_cast<unsigned long>(_getpid());
#else
  static const unsigned long id = static_cast<unsigned long>(::getpid());
#endif
  return id;
}

}  // namespace

std::FILE* OpenFile(const fs::path& file, const char* mode) {
  errno = 0;
#ifdef _WIN32
  std::wstring wmode;
  for (const char* m = mode; *m; ++m) wmode.push_back(static_cast<wchar_t>(*m));
  return _wfopen(file.c_str(), wmode.c_str());
#else
  return std::fopen(file.c_str(), mode);
#endif
}

std::error_code ReadWholeFile(const fs::path& file, std::string& content, bool& exists,
                              std::size_t limit, bool& overLimit) {
  content.clear();
  overLimit = false;
  std::FILE* f = OpenFile(file, "rb");
  if (f == nullptr) {
    exists = false;
    if (errno == ENOENT) return {};
    return LastErrno();
  }
  exists = true;
  // Read straight into the chunk: a stream buffer of its own would first ask the file's size.
  std::setvbuf(f, nullptr, _IONBF, 0);
  char chunk[8192];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (got > limit - content.size()) {
      content.append(chunk, limit - content.size());
      overLimit = true;
      break;
    }
    content.append(chunk, got);
  }
  const bool failed = std::ferror(f) != 0;
  const std::error_code ec = failed ? LastErrno() : std::error_code();
  std::fclose(f);
  return ec;
}

std::error_code ForEachLine(const fs::path& file, bool& exists, std::size_t maxLine,
                            const std::function<std::error_code(std::string_view)>& onLine) {
  std::FILE* f = OpenFile(file, "rb");
  if (f == nullptr) {
    exists = false;
    if (errno == ENOENT) return {};
    return LastErrno();
  }
  exists = true;
  std::setvbuf(f, nullptr, _IONBF, 0);  // read in whole chunks, as in ReadWholeFile
  std::string line;
  bool overlong = false;  // the current line has passed maxLine: dropped up to its LF
  char chunk[16384];
  std::error_code ec;
  // A CR may still follow the longest allowed line.
  auto append = [&](std::string_view piece) {
    if (overlong) return;
    if (line.size() + piece.size() > maxLine + 1) {
      overlong = true;
      line.clear();
      return;
    }
    line.append(piece);
  };
  auto emit = [&]() {
    if (line.ends_with('\r')) line.pop_back();
    if (!overlong && line.size() <= maxLine) ec = onLine(line);
    line.clear();
    overlong = false;
  };
  std::size_t got = 0;
  while (!ec && (got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    std::string_view rest(chunk, got);
    for (std::size_t lf; !ec && (lf = rest.find('\n')) != std::string_view::npos;) {
      append(rest.substr(0, lf));
      rest.remove_prefix(lf + 1);
      emit();
    }
    if (!ec) append(rest);
  }
  if (!ec && std::ferror(f) != 0) ec = LastErrno();
  if (!ec && (overlong || !line.empty())) emit();
  std::fclose(f);
  return ec;
}

std::string_view LastLine(std::string_view content) {
  if (content.ends_with('\n')) content.remove_suffix(1);
  if (content.ends_with('\r')) content.remove_suffix(1);
  const std::size_t lf = content.rfind('\n');
  std::string_view line = lf == std::string_view::npos ? content : content.substr(lf + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

fs::path TemporaryPathFor(const fs::path& target) {
  // Unique per process and per file, so two writers never share a temporary file.
  static std::atomic<unsigned> counter{0};
  // ".<process>-<n>.tmp", built in place: this runs once per stored record.
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".%lu-%u.tmp", ProcessId(), ++counter);
  fs::path temp = target;
  temp += suffix;
  return temp;
}

bool IsTemporaryName(std::string_view name) {
  constexpr std::string_view kSuffix = ".tmp";
  if (!name.ends_with(kSuffix)) return false;
  name.remove_suffix(kSuffix.size());
  // <counter>, then '-', then <process id>, then the '.' that ends the target's own name.
  auto digitsBefore = [&name](char mark) {
    std::size_t n = 0;
    while (n < name.size() && name[name.size() - 1 - n] >= '0' && name[name.size() - 1 - n] <= '9') ++n;
    if (n == 0 || n == name.size() || name[name.size() - 1 - n] != mark) return false;
    name.remove_suffix(n + 1);
    return true;
  };
  return digitsBefore('-') && digitsBefore('.') && !name.empty();
}

std::size_t RemoveLeftoverTemporaryFiles(const std::vector<fs::path>& folders) {
  std::size_t removed = 0;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) continue;
    // Folders may repeat (staff inside the master folder): a second pass finds nothing.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!IsTemporaryName(it->path().filename().string())) continue;
      std::error_code kind;
      if (it->is_regular_file(kind) && fs::remove(it->path(), kind)) ++removed;
    }
  }
  return removed;
}

void SyncStoredFiles(const std::vector<fs::path>& folders) {
#if defined(__linux__)
  std::vector<dev_t> synced;
  for (const fs::path& folder : folders) {
    if (folder.empty()) continue;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 &&
        std::find(synced.begin(), synced.end(), st.st_dev) == synced.end()) {
      synced.push_back(st.st_dev);
      ::syncfs(fd);
    }
    ::close(fd);
  }
#elif !defined(_WIN32)
  // No per-file-system sync here: the whole system's.
  if (!folders.empty()) ::sync();
#else
  (void)folders;
#endif
}

std::error_code ReplaceWithLine(const fs::path& file, std::string_view line) {
  ReplacementFile out;
  if (std::error_code ec = out.Begin(file)) return ec;
  if (std::error_code ec = out.WriteLine(line)) return ec;
  return out.Commit();
}

std::error_code RemoveIfExists(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  return ec;
}

std::error_code ReplacementFile::Begin(const fs::path& target) {
  Discard();
  target_ = target;
  temp_ = TemporaryPathFor(target);
  if (std::error_code ec = AskFileFault(target_, FileStep::Create)) return ec;
  file_ = OpenFile(temp_, "wb");
  if (file_ == nullptr) return LastErrno();
  // Our own buffer: the stream's first write would otherwise ask the system for the file's size.
  std::setvbuf(file_, buffer_, _IOFBF, sizeof buffer_);
  return {};
}

std::error_code ReplacementFile::WriteLine(std::string_view line) {
  if (file_ == nullptr) return std::make_error_code(std::errc::bad_file_descriptor);
  if (std::error_code ec = AskFileFault(target_, FileStep::Write)) return ec;
  if (std::error_code ec = WriteBytes(file_, line)) return ec;
  return WriteBytes(file_, kLineEnd);
}

std::error_code ReplacementFile::Commit() {
  if (file_ == nullptr) return std::make_error_code(std::errc::bad_file_descriptor);
  std::error_code ec = CloseFile(file_);
  if (!ec) ec = AskFileFault(target_, FileStep::Commit);
  if (!ec) fs::rename(temp_, target_, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp_, ignored);
  }
  temp_.clear();
  return ec;
}

void ReplacementFile::Discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ignored;
  fs::remove(temp_, ignored);
  temp_.clear();
}

}  // namespace corvane
