// One download per store at a time. Two downloads writing the same record files would
// replace each other's work half-way; the second one is refused while the first holds the
// lock. The lock is the operating system's, so a download that dies gives it back.
#pragma once

#include <filesystem>
#include <string>

namespace corvane {

class StoreLock {
 public:
  StoreLock() = default;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock() { Release(); }

  // Takes the lock of the store whose race data folder is `folder` (the lock file lives
  // there; the folder is created when missing). False, with the reason, when another
  // download holds it or the lock file cannot be made.
  bool Acquire(const std::filesystem::path& folder, std::string& error);
  void Release();

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// The name of the lock file in the race data folder.
inline constexpr const char* kStoreLockName = ".corvane-download.lock";

}  // namespace corvane
