// Errors as the download messages show them: "Err ", a number and a description. The
// numbers are those users of the original program know from its runtime (53 file not found,
// 61 disk full, 76 path not found, ...).
#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace corvane {

struct ErrorInfo {
  int number = 0;
  std::string description;
};

ErrorInfo DescribeError(const std::error_code& code);
// A system error by its code; anything else as an internal error with its text.
ErrorInfo DescribeException(const std::exception& error);

// "Err " + number + " " + description.
std::string ErrorLine(const ErrorInfo& error);

// The message of a failed file operation: the file, a line break, the error line, `cause` on
// a line of its own when given (why the error happened, when the error alone hides it), and
// for errors that point at the disk, four lines of advice.
std::string FileErrorMessage(const std::string& fileName, const ErrorInfo& error,
                             const std::string& cause = {});

// Why `folder` could not be created, in words a user can act on: the file that stands where a
// folder should be, the folder without write permission, a read-only or full disk.
// `error` is what creating it returned.
std::string FolderCreationCause(const std::filesystem::path& folder, const std::error_code& error);

}  // namespace corvane
