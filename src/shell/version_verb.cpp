/*
 * Prints the version line and returns 0; with any argument, prints usage to err and returns 2.
 */
#include <ostream>

#include "corvane_version.h"
#include "shell/command_line.h"

namespace corvane {

int VersionVerb(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  if (!cl.args.empty()) {
    err << "usage: corvane --version\n";
    return 2;
  }
  out << "corvane " << CORVANE_VERSION << '\n';
  return 0;
}

}  // namespace corvane
