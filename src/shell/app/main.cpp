#include <iostream>

#include "shell/command_line.h"

int main(int argc, char** argv) {
  const corvane::CommandLine cl = corvane::ParseCommandLine(argc, argv);
  if (cl.verb.empty()) {
    std::cerr << "usage: corvane VERB ... (the window comes with the shell)\n";
    return 2;
  }
  return corvane::RunVerb(cl, std::cout, std::cerr);
}
