// Fault injection for tests of failing disks and interrupted runs. Every file the program
// replaces (record files of the store, workbooks) asks this hook before each step of the
// replacement with the file it is about to replace; an error the hook returns is what that
// step fails with. Unset (the default), nothing is asked and nothing costs more than a test
// of an empty function. Both the store and the workbook engine go through the one hook, so a
// test can count every write of a whole download or export and fail (or end) it at any one.
#pragma once

#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

namespace corvane {

// Creating the temporary file, writing to it, and renaming it over the target.
enum class FileStep { Create, Write, Commit };
using FileFault = std::function<std::error_code(const std::filesystem::path& target, FileStep step)>;

inline FileFault& InjectedFileFault() {
  static FileFault fault;
  return fault;
}

inline void SetFileFaultForTesting(FileFault fault) { InjectedFileFault() = std::move(fault); }

// What the hook says about `step` of replacing `target`; no error when no hook is set.
inline std::error_code AskFileFault(const std::filesystem::path& target, FileStep step) {
  const FileFault& fault = InjectedFileFault();
  return fault ? fault(target, step) : std::error_code();
}

}  // namespace corvane
