// The program's verbs with a write fault injected, for the tests of interrupted runs:
//
//   corvane_fault_runner --kill-at N VERB ...   the process kills itself (SIGKILL) at the Nth
//                                               step of any file replacement (store or workbook)
//   corvane_fault_runner --count VERB ...       runs the verb and prints "write steps: N" last
//
// The rest of the arguments are those of `corvane`. A kill by the system is what a power
// cut or a killed process does to a download or an export: nothing runs after it.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/file_fault.h"
#include "shell/command_line.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: corvane_fault_runner (--kill-at N | --count) VERB ...\n";
    return 2;
  }
  const std::string mode = argv[1];
  long killAt = 0;
  int skip = 2;
  if (mode == "--kill-at" && argc > 3) {
    killAt = std::strtol(argv[2], nullptr, 10);
    skip = 3;
  } else if (mode != "--count") {
    std::cerr << "corvane_fault_runner: unknown mode " << mode << "\n";
    return 2;
  }
  static long steps = 0;
  corvane::SetFileFaultForTesting([killAt](const std::filesystem::path&, corvane::FileStep) {
    if (++steps == killAt) std::raise(SIGKILL);
    return std::error_code();
  });
  // argv without the runner's own options: the program name, then the verb and its arguments.
  std::vector<char*> args = {argv[0]};
  for (int i = skip; i < argc; ++i) args.push_back(argv[i]);
  const corvane::CommandLine cl = corvane::ParseCommandLine(static_cast<int>(args.size()), args.data());
  const int code = corvane::RunVerb(cl, std::cout, std::cerr);
  std::cerr << "write steps: " << steps << "\n";
  return code;
}
