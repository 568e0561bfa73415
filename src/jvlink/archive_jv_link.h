// The JV-Link stand-in that serves JV-Data from a folder (its save path):
//
//   ARCHIVE/stored/DATASPEC/TIMESTAMP_NAME.txt   one JV-Link file, served by JVOpen
//   ARCHIVE/realtime/DATASPEC/KEY.txt            what JVRTOpen(DATASPEC, KEY) delivers
//
// Files are CP932 records, one per line ending in CR LF. TIMESTAMP is 14 digits; JVOpen serves
// the files of its dataspecs whose TIMESTAMP is later than fromtime, in name order. Files are
// streamed line by line; a file with a line of the wrong length for its record type is
// reported damaged (-403) before any of its records is handed out.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquire/jv_link.h"
#include "jvlink/line_file.h"

namespace corvane {

class ArchiveJvLink : public JvLink {
 public:
  // Serves the archive at `archive`; settings changes are not saved anywhere.
  explicit ArchiveJvLink(std::filesystem::path archive);
  // The archive named by jvlink.ini in `programDir` (the sample archive by default); the
  // settings dialog saves its choice there.
  static std::unique_ptr<ArchiveJvLink> FromProgramDir(const std::filesystem::path& programDir);

  // The settings dialog the window provides: shown with the current folder text, true when the
  // user chose a folder (written back into `folder`). JVSetUIProperties calls it.
  std::function<bool(std::string& folder)> settingsDialog;
  // Told once per JVInit when the archive folder is missing or holds no JV-Data: every open
  // would otherwise only answer "no data" (-1) and leave the user guessing.
  std::function<void(const std::string& message)> onFailure;

  const std::filesystem::path& Archive() const { return archive_; }
  void SetArchive(std::filesystem::path archive) { archive_ = std::move(archive); }

  int JVInit(const std::string& sid) override;
  int JVSetUIProperties() override;
  std::string SavePath() const override;
  int JVOpen(const std::string& dataspec, const std::string& fromtime, int option,
             int& readCount, int& downloadCount, std::string& lastFileTimestamp) override;
  int JVStatus() override;
  int JVRead(std::string& buffer, std::size_t size, std::string& fileName) override;
  int JVSkip() override;
  int JVFiledelete(const std::string& fileName) override;
  int JVRTOpen(const std::string& dataspec, const std::string& key) override;
  int JVClose() override;
  bool FailureTold() const override { return archiveProblemTold_; }

 private:
  // Result of checking a whole file before it is served.
  enum class FileCheck { Good, Empty, Damaged, Missing };
  static FileCheck CheckFile(const std::filesystem::path& path, std::string& line);
  // False (after telling onFailure, once per JVInit) when the archive cannot serve anything.
  bool ArchiveUsable();
  // Opens file `index` of the current request for reading; a JVRead result when it fails.
  int StartFile(std::size_t index, std::string& fileName);

  std::filesystem::path archive_;
  std::filesystem::path programDir_;  // empty: no settings file
  bool initialized_ = false;
  bool archiveProblemTold_ = false;
  bool open_ = false;

  std::vector<std::filesystem::path> files_;  // the current request's files, in serving order
  std::size_t downloaded_ = 0;                // what JVStatus has counted so far
  std::size_t current_ = 0;                   // index of the file being read
  bool started_ = false;                      // current_ has been opened
  LineFile reader_;
  std::string line_;                          // reused for every record
};

}  // namespace corvane
