/*
 * Reads a file line by line through one 64 KiB chunk that is reused across Open calls. begin_ and
 * end_ mark the unread part of the chunk. Next copies bytes up to the next newline, refilling the
 * chunk whenever it runs out.
 */
#include "jvlink/line_file.h"

#include <cstring>

namespace corvane {

std::FILE* OpenFileForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  // The native wide path is passed, so names outside the ANSI code page open too.
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

bool LineFile::Open(const std::filesystem::path& path) {
  Close();
  file_ = OpenFileForReading(path);
  if (!file_) return false;
  // The buffer is allocated on the first open only and kept for later files.
  if (chunk_.empty()) chunk_.resize(1 << 16);
  begin_ = end_ = 0;
  return true;
}

void LineFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  begin_ = end_ = 0;
}

bool LineFile::Next(std::string& line) {
  line.clear();
  if (!file_) return false;
  bool cut = false;
  for (;;) {
    if (begin_ == end_) {
      end_ = std::fread(chunk_.data(), 1, chunk_.size(), file_);
      begin_ = 0;
      // At end of file, a last line without a break still returns true; the following call returns
      // false.
      if (end_ == 0) return !line.empty();
    }
    const char* start = chunk_.data() + begin_;
    const void* lf = std::memchr(start, '\n', end_ - begin_);
    // n counts the newline itself when one was found, else every byte left in the chunk.
    const std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start + 1) : end_ - begin_;
    begin_ += n;
    if (!cut) {
      // Past the limit the line is damaged: keep only enough of it to tell.
      const std::size_t room = limit_ - line.size();
      line.append(start, std::min(n, room));
      cut = n > room;
    }
    if (lf) return true;
  }
}

}  // namespace corvane
