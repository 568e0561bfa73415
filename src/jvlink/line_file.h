// A record file read line by line through one reusable buffer: JV-Data files can be large,
// so nothing ever holds a whole file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

// fopen for a path on every platform (wide names on Windows).
std::FILE* OpenFileForReading(const std::filesystem::path& path);

class LineFile {
 public:
  LineFile() = default;
  ~LineFile() { Close(); }
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // The next line with its line break ("\n", normally "\r\n") into `line`; a last line without
  // a break comes as it is. A line longer than the limit (its break included) comes cut to the
  // limit, so without its break, and the rest of it is passed over unheld. False at the end of
  // the file.
  bool Next(std::string& line);

  // The longest line Next holds whole (no limit unless set).
  void LimitLineLength(std::size_t limit) { limit_ = limit; }

 private:
  std::FILE* file_ = nullptr;
  std::vector<char> chunk_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t limit_ = static_cast<std::size_t>(-1);
};

}  // namespace corvane
