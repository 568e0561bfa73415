/*
 * Reads the arguments as flag–value pairs in any order; when a flag is repeated, its last value
 * wins.
 */
#include "jvhost/jvhost_options.h"

namespace corvane {

bool ParseJvHostOptions(const std::vector<std::string>& args, JvHostOptions& options,
                        std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a != "--archive" && a != "--listen" && a != "--token-file") {
      error = "unknown argument '" + a + "'";
      return false;
    }
    // An empty value counts as missing, so --archive "" is refused.
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = a + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    // The value's bytes are taken as UTF-8 when made into a path, whatever the platform's narrow
    // encoding.
    const std::filesystem::path path(std::u8string(value.begin(), value.end()));
    if (a == "--archive") options.archive = path;
    else if (a == "--listen") options.listen = value;
    else options.tokenFile = path;
  }
  if (options.listen && !options.tokenFile) {
    error = "--listen needs --token-file: a client on the network must present a token";
    return false;
  }
  return true;
}

}  // namespace corvane
