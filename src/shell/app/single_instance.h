// Refuses a second copy of the program: a lock file per program folder in the temporary
// folder, held for the life of the process (a crashed copy's stale lock is taken over).
#pragma once

#include <QLockFile>

#include <filesystem>
#include <memory>

namespace corvane {

class SingleInstance {
 public:
  explicit SingleInstance(const std::filesystem::path& programDir);
  // True when no other copy holds the lock (this one holds it from now on).
  bool Acquire();

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace corvane
