// The local record store: writes each downloaded record into its file under the four data
// folders, by the rules of the stored-data, staff and real-time downloads. Files are replaced
// through a temporary file; a record whose naming pieces fail the check is turned away and
// counted; a file error is shown to the user and returned as Failed, on which the download
// raises its stop flag.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "acquire/fresh_folders.h"
#include "acquire/store_paths.h"
#include "core/app_window.h"
#include "core/settings.h"

namespace corvane {

enum class StoreOutcome {
  Written,    // the file was created or rewritten
  Unchanged,  // the stored record is as new or newer
  Deleted,    // data kubun "0" (also when there was nothing to delete)
  NotStored,  // a type or kubun the store does not keep
  Rejected,   // a naming piece failed the check; nothing was written
  Failed,     // a file error, already shown to the user
};

// A path as the messages show it (UTF-8).
std::string PathText(const std::filesystem::path& path);

// Shows the message of a failed file operation (critical icon).
void ShowFileError(AppWindow& window, const std::string& fileName, const std::error_code& error);

class LocalRecordStore {
 public:
  LocalRecordStore(const Settings& settings, AppWindow& window);

  // A record of a stored-data download (without CR LF) and the download's dataspec.
  StoreOutcome StoreRecord(std::string_view record, std::string_view dataspec);
  // KS, CH, BR, BN into the staff folder; other types are NotStored.
  StoreOutcome StoreStaffRecord(std::string_view record);
  // A single-record file of the real-time store.
  StoreOutcome StoreRealtimeRecord(std::string_view record);

  // Makes the folder of `file` (and those above it) unless it was the last one made; failures
  // show up when the file is written, with the reason the folder could not be made.
  void MakeFolderFor(const std::filesystem::path& file);
  // Shows the message of a failed file operation on `file` (critical icon); when its folder
  // could not be made, the message says why.
  void ReportFileError(const std::filesystem::path& file, const std::error_code& error);
  // True once a file operation of this store failed (and was shown): the disk or the folder
  // is at fault, so the downloads that share the store stop instead of failing once more
  // per race.
  bool FileFailed() const { return fileFailed_; }

  // Counts a record turned away by the path check.
  void CountRejected(std::string_view record, const std::string& badPiece);
  int RejectedCount() const { return rejected_; }
  // Shows how many records were turned away since the last report, if any; true when it did.
  bool ReportRejected();

  const StoreFolders& Folders() const { return folders_; }
  AppWindow& Window() { return window_; }

 private:
  enum class Replace { WhenLater, WhenNotEarlier };

  StoreOutcome Put(const std::filesystem::path& file, std::string_view record, Replace rule);
  StoreOutcome Delete(const std::filesystem::path& file);
  StoreOutcome Reject(std::string_view record, const StorePath& path);

  StoreFolders folders_;
  AppWindow& window_;
  std::filesystem::path lastFolder_;
  FreshFolders freshFolders_;  // folders made in this run: their absent files need no look
  std::filesystem::path failedFolder_;  // the last folder that could not be made
  std::string failedFolderCause_;
  bool fileFailed_ = false;
  std::string content_;  // the current file's content, reused between records
  int rejected_ = 0;
  std::string firstRejected_;
};

}  // namespace corvane
