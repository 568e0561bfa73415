// A record file opened for reading at offsets: its size from the open file and reads at a
// position without moving a stream. Exports open thousands of one-record files in a row, so
// an open costs as few system calls as the platform allows (on POSIX: open, fstat, pread,
// close), and the name is opened wide on Windows (the narrow one is in the system code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace corvane {

class RecordFile {
 public:
  explicit RecordFile(const std::filesystem::path& path);
  // A file a thread reading ahead has already read whole: reads come from `bytes`, which must
  // outlive this object.
  explicit RecordFile(std::string_view bytes);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Open and a regular file (not a folder, not a device).
  bool Ok() const { return regular_; }
  std::uint64_t Size() const { return size_; }
  // Up to `length` bytes from `offset` into `out`; the count read (0 at the end or on error).
  std::size_t ReadAt(std::uint64_t offset, char* out, std::size_t length) const;

 private:
#ifdef _WIN32
  void* file_ = nullptr;  // FILE*
#else
  int fd_ = -1;
#endif
  bool regular_ = false;
  std::uint64_t size_ = 0;
  const char* memory_ = nullptr;  // the bytes of a file already read, or null
};

}  // namespace corvane
