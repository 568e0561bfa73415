// The JV-Link host program: serves one JvLink to its parent over its standard streams, or
// over TCP to clients that present the token. Plain C++, no window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace corvane {

// Runs corvane-jvhost with `args` (without the program name). `out` gets the one line
// "listening on HOST:PORT" of a TCP host; log lines go to `err`. The exit code: 0 when the
// parent hung up, 1 when serving failed, 2 for bad arguments.
int RunJvHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace corvane
