// File routines of the store. A file is never rewritten in place: the new content goes to a
// temporary file beside it, which is then renamed over it, so a failed or interrupted write
// leaves the previous file as it was.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/file_fault.h"

namespace corvane {

// fopen with a native path (wide on Windows); errno tells why it failed.
std::FILE* OpenFile(const std::filesystem::path& file, const char* mode);

// Reads a whole file of at most `limit` bytes into `content` (its capacity is reused). A file
// that does not exist is no error: `exists` is false and `content` empty. A bigger file is
// not read on: `overLimit` is true and `content` holds its first `limit` bytes.
std::error_code ReadWholeFile(const std::filesystem::path& file, std::string& content,
                              bool& exists, std::size_t limit, bool& overLimit);

// Calls `onLine` with each line of `file` in order (without its line end; a CR before the LF
// is dropped), holding one chunk and one line at a time. A line longer than `maxLine` is
// skipped without being held: no record is that long. The first error `onLine` returns ends
// the reading and is returned. A missing file is no error: `exists` is false.
std::error_code ForEachLine(const std::filesystem::path& file, bool& exists, std::size_t maxLine,
                            const std::function<std::error_code(std::string_view)>& onLine);

// The last line of `content` (lines end in LF, a CR before it is dropped); a final line
// without its line end counts.
std::string_view LastLine(std::string_view content);

// Replaces `file` by one line: `line` followed by CR LF.
std::error_code ReplaceWithLine(const std::filesystem::path& file, std::string_view line);

// Deletes `file` when it exists; a missing file is no error.
std::error_code RemoveIfExists(const std::filesystem::path& file);

// A file written anew line by line, through a temporary file that Commit renames over the
// target. Until then the old file is untouched; Discard (or destruction) drops the new one.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() { Discard(); }

  std::error_code Begin(const std::filesystem::path& target);
  // `line` followed by CR LF.
  std::error_code WriteLine(std::string_view line);
  std::error_code Commit();
  void Discard();

  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& Target() const { return target_; }

 private:
  std::FILE* file_ = nullptr;
  char buffer_[4096];
  std::filesystem::path target_;
  std::filesystem::path temp_;
};

// A new temporary file name for a replacement of `target`, beside it: unique per process and
// call, so two writers of one store never write into each other's temporary files.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);
// True for a name TemporaryPathFor makes ("<file>.<process>-<n>.tmp").
bool IsTemporaryName(std::string_view name);
// Deletes the temporary files a killed download left under `folders` (only while no download
// can be writing them: under the store's lock); returns how many went.
std::size_t RemoveLeftoverTemporaryFiles(const std::vector<std::filesystem::path>& folders);

// Asks the system to put every renamed record file under `folders` on disk, so a power loss
// after a download step cannot leave renamed but empty files. Once per step: per file it
// would cost minutes. Each file system holding one of the folders is synced once, and no
// other disk of the machine is waited for. Folders not made yet hold nothing and are skipped.
// (Windows writes through its own cache; nothing is asked there.)
void SyncStoredFiles(const std::vector<std::filesystem::path>& folders);

}  // namespace corvane
