// `--version` of the built programs prints the version the build was configured with.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "corvane_version.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace corvane {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// Suffix that turns a program name into its file name on each platform.
constexpr const char* kExe = ".exe";
#else
constexpr const char* kExe = "";
#endif

struct ProgramRun {
  // Stays -1 when the program could not be started or, on POSIX, did not exit normally.
  int status = -1;
  std::string out;
};

ProgramRun RunProgram(const std::string& name, const std::string& arguments) {
  // The built programs are looked up in the bin folder under the configured build directory.
  const fs::path program = fs::path(CORVANE_BINARY_DIR) / "bin" / (name + kExe);
  const std::string command = "\"" + program.string() + "\" " + arguments;
  ProgramRun run;
#ifdef _WIN32
  // cmd.exe strips the outermost quotes of a command line that starts with one, so the whole line
  // is wrapped once more to keep the quoted program path intact.
  FILE* pipe = _popen(("\"" + command + "\"").c_str(), "r");
#else
  FILE* pipe = popen(command.c_str(), "r");
#endif
  if (pipe == nullptr) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
#ifdef _WIN32
  run.status = _pclose(pipe);
#else
  const int status = pclose(pipe);
  // pclose returns a wait status, and only a normal exit yields an exit code.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return run;
}

TEST(VersionOption, EachProgramPrintsItsNameAndTheBuildVersion) {
  const struct {
    const char* program;
    const char* expected;
  } cases[] = {
      {"corvane", "corvane " CORVANE_VERSION "\n"},
      {"corvane-jvhost", "corvane-jvhost " CORVANE_VERSION "\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.program, "--version");
    EXPECT_EQ(run.status, 0) << c.program;
    EXPECT_EQ(run.out, c.expected) << c.program;
  }
}

TEST(VersionOption, TheVersionHasThreeNumbers) {
  // The window title, the settings file and JV-Link's software id all show it as x.y.z.
  const std::string version = CORVANE_VERSION;
  // The version string must equal the three configured numbers joined by dots.
  EXPECT_EQ(version, std::to_string(CORVANE_VERSION_MAJOR) + "." +
                         std::to_string(CORVANE_VERSION_MINOR) + "." +
                         std::to_string(CORVANE_VERSION_PATCH));
}

TEST(VersionOption, ExtraArgumentsAreRefused) {
  // The shell applies the redirection, which sends the refusal message into the captured output
  // instead of the test log; the program must end with status 2.
  EXPECT_EQ(RunProgram("corvane", "--version now 2>&1").status, 2);
}

}  // namespace
}  // namespace corvane
