// The one error type of the workbook engine. Every message names the file it is about, so
// what the user sees says which workbook failed and why.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace corvane::xlsx {

class Error : public std::runtime_error {
 public:
  Error(const std::filesystem::path& file, const std::string& reason);

  const std::filesystem::path& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path file_;
  std::string reason_;
};

// A path as UTF-8 text, for messages.
std::string PathText(const std::filesystem::path& path);

}  // namespace corvane::xlsx
