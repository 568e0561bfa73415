// One download per store at a time. Two downloads writing the same record files would
// replace each other's work half-way; the second one is refused while the first holds the
// lock. The lock is the operating system's, so a download that dies gives it back.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

  // True when the download that held the lock before did not give it back in order (it was
  // killed or crashed): its temporary files may still lie in the store.
  bool PreviousRunDied() const { return previousRunDied_; }

 private:
  bool previousRunDied_ = false;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// The name of the lock file in the race data folder. While a download runs it holds
// kStoreLockRunning; a download that ends in order empties it again.
inline constexpr const char* kStoreLockName = ".corvane-download.lock";
inline constexpr std::string_view kStoreLockRunning = "running\n";

}  // namespace corvane
