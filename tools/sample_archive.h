// Writes the sample archive: the files the archive-backed JV-Link serves (stored files by
// dataspec and timestamp, real-time files by dataspec and key) for the racing week around a
// date, and optionally the files the companion program leaves in the master data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

struct SampleOptions {
  std::filesystem::path archive;
  std::string today;                               // yyyymmdd
  std::optional<std::filesystem::path> companion;  // master data folder for HS, HY, YS
  std::optional<std::filesystem::path> series = {};  // real-time folder for delivered ".jra" series
};

struct SampleSummary {
  int files = 0;
  long long records = 0;
  long long bytes = 0;
  std::string saturday;  // the week's first meeting day
};

// Writes the archive (replacing its "stored" and "realtime" folders; nothing else in the
// folder is touched). Throws std::runtime_error when a file cannot be written and
// std::invalid_argument for a bad date.
SampleSummary WriteSampleArchive(const SampleOptions& options);

}  // namespace corvane
