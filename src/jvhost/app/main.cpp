// corvane-jvhost: the JV-Link host program.
#include <iostream>
#include <string>
#include <vector>

#include "jvhost/jvhost_main.h"

int main(int argc, char** argv) {
  // Drops the program name, since RunJvHost takes only the arguments after it.
  const std::vector<std::string> args(argv + 1, argv + argc);
  return corvane::RunJvHost(args, std::cout, std::cerr);
}
