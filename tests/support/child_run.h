// Runs a program as a child process with its output streams sent to files, and says how it
// ended: for the tests that kill a run (the system's SIGKILL, as a power cut would) or read
// what a program printed. POSIX only.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace corvane::testing {

struct ChildOutcome {
  bool killed = false;  // ended by SIGKILL
  int exitCode = -1;    // when it exited
};

// args[0] is the program's path. With `killAfter` not negative, the child is killed after
// that long.
inline ChildOutcome RunChild(std::vector<std::string> args, const std::filesystem::path& outFile,
                             const std::filesystem::path& errFile,
                             std::chrono::microseconds killAfter = std::chrono::microseconds(-1)) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = errFile == outFile ? out : ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (killAfter.count() >= 0) {
    std::this_thread::sleep_for(killAfter);
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ChildOutcome o;
  o.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

}  // namespace corvane::testing
#endif
