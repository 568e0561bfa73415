/*
 * Gives positioned reads over a record file or a byte buffer. ReadAt copies from memory when the
 * buffer constructor was used; otherwise it reads at an absolute offset, through an unbuffered
 * stdio stream on Windows and through pread elsewhere. The path constructors set the size and the
 * regular flag only for a regular file; any other file stays open with neither set.
 */
#include "records/record_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace corvane {

// Only the pointer is kept, so the bytes must outlive this object.
RecordFile::RecordFile(std::string_view bytes)
    : regular_(true), size_(bytes.size()), memory_(bytes.data()) {}

namespace {

std::size_t CopyFromMemory(const char* memory, std::uint64_t size, std::uint64_t offset, char* out,
                           std::size_t length) {
  // An offset at or past the end reads nothing; otherwise the length is clipped: size 100, offset
  // 90, length 20 copies 10 bytes.
  if (offset >= size) return 0;
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length, size - offset));
  std::memcpy(out, memory + offset, n);
  return n;
}

}  // namespace

#ifdef _WIN32

RecordFile::RecordFile(const std::filesystem::path& path) {
  std::FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return;
  // With no stdio buffer, each fread after a seek goes straight to the file.
  std::setvbuf(f, nullptr, _IONBF, 0);
  file_ = f;
  struct _stat64 info;
  // A directory or device keeps the handle open but sets neither size_ nor regular_.
  if (_fstat64(_fileno(f), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return;
  size_ = static_cast<std::uint64_t>(info.st_size);
  regular_ = true;
}

RecordFile::~RecordFile() {
  if (file_) std::fclose(static_cast<std::FILE*>(file_));
}

std::size_t RecordFile::ReadAt(std::uint64_t offset, char* out, std::size_t length) const {
  if (memory_) return CopyFromMemory(memory_, size_, offset, out, length);
  std::FILE* f = static_cast<std::FILE*>(file_);
  // fseek takes a long, 32 bits on Windows: a slot past 2 GB needs the 64-bit seek.
  if (!f || _fseeki64(f, static_cast<__int64>(offset), SEEK_SET) != 0) return 0;
  // Near the end of the file, fread returns fewer bytes than asked.
  return std::fread(out, 1, length, f);
}

#else

RecordFile::RecordFile(const std::filesystem::path& path) {
  // O_CLOEXEC keeps the descriptor from passing to programs started with exec.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;
  struct stat info;
  // The same as on Windows: a non-regular file stays open without its size.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return;
  size_ = static_cast<std::uint64_t>(info.st_size);
  regular_ = true;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t RecordFile::ReadAt(std::uint64_t offset, char* out, std::size_t length) const {
  if (memory_) return CopyFromMemory(memory_, size_, offset, out, length);
  if (fd_ < 0) return 0;
  std::size_t total = 0;
  // pread may return fewer bytes than asked (a signal, a large read): go on until the end.
  while (total < length) {
    const ssize_t n = ::pread(fd_, out + total, length - total, static_cast<off_t>(offset + total));
    // An interrupted call is retried; 0 (end of file) or any other error stops with the bytes read
    // so far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
  }
  return total;
}

#endif

}  // namespace corvane
