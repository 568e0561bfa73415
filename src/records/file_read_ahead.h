// Reads a list of small files on a thread of its own, ahead of their use, so that the system's
// work of finding, opening and reading each file overlaps the caller's work on the ones before
// (a table of two thousand master files spends a quarter of its time in those calls, more on
// Windows). Files come back in list order. A file that is missing, not a regular file, larger
// than the limit or unreadable is not held: the caller reads it itself, as it would have
// without this, so every error is met where it was before.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace corvane {

class FileReadAhead {
 public:
  // How many files are read ahead at most.
  static constexpr std::size_t kAhead = 64;

  FileReadAhead(std::vector<std::filesystem::path> files, std::size_t limit);
  ~FileReadAhead();
  FileReadAhead(const FileReadAhead&) = delete;
  FileReadAhead& operator=(const FileReadAhead&) = delete;

  const std::vector<std::filesystem::path>& Files() const { return files_; }
  // The bytes of the next file of the list, or null when it is not held (or the list is at its
  // end). They stay valid until the next call.
  const std::string* Next();

 private:
  struct Slot {
    std::string bytes;
    bool held = false;
  };
  void ReadAll();
  bool ReadOne(const std::filesystem::path& file, std::string& bytes) const;

  std::vector<std::filesystem::path> files_;
  std::size_t limit_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t read_ = 0;   // files the thread has finished
  std::size_t taken_ = 0;  // files handed out by Next
  bool stop_ = false;
  bool reading_ = false;   // false when no thread could be started: nothing is held
  std::thread thread_;
};

}  // namespace corvane
