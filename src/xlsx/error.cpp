/*
 * Converts paths to UTF-8 text and builds Error, whose message is the path, a colon and the
 * reason.
 */
#include "xlsx/error.h"

namespace corvane::xlsx {

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

Error::Error(const std::filesystem::path& file, const std::string& reason)
    : std::runtime_error(PathText(file) + ": " + reason), file_(file), reason_(reason) {}

}  // namespace corvane::xlsx
