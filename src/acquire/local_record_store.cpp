/*
 * Decides which file each downloaded record belongs in, then writes, replaces or deletes that file
 * and reports failures to the window. Each Store method gets a StorePath, turns away records whose
 * path could not be built, makes the folder, and then calls Delete for kubun "0" or Put otherwise.
 * Put compares the record's creation date with the last line of the stored file and writes only
 * when its rule allows. FreshFolders spares that read for files known not to exist yet. A failed
 * folder creation is remembered so the later file error can name its cause.
 */
#include "acquire/local_record_store.h"

#include "acquire/error_info.h"
#include "acquire/record_file_io.h"
#include "records/jv_hyo3.h"
#include "records/sjis.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Positions count from 1, as the record type read at 1, 2 shows: the kubun is byte 3 and the
// creation date bytes 4 to 11.
std::string_view Kubun(std::string_view record) { return RecordBytes(record, 3, 1); }
std::string_view CreationDate(std::string_view record) { return RecordBytes(record, 4, 8); }

// Data kubuns whose SE record is also kept in the horse's folder: final results, cancelled,
// local and overseas races.
bool KeepsHorseCopy(std::string_view kubun) {
  // Kubun "0" also takes the copy path, but StoreRecord checks it on its own and deletes the copy
  // instead.
  return kubun == "7" || kubun == "9" || kubun == "A" || kubun == "B";
}

}  // namespace

std::string PathText(const fs::path& path) {
  // Copied byte by byte so the messages get UTF-8 whatever the native encoding.
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

LocalRecordStore::LocalRecordStore(const Settings& settings, AppWindow& window)
    : folders_(StoreFolders::From(settings)), window_(window) {}

void LocalRecordStore::MakeFolderFor(const fs::path& file) {
  fs::path folder = file.parent_path();
  // Consecutive records in one folder cost a single create_directories call; an empty parent needs
  // no folder.
  if (folder.empty() || folder == lastFolder_) return;
  std::error_code ec;
  // True only when something was created; an existing folder gives false with no error, so only
  // new folders reach freshFolders_.
  const bool made = fs::create_directories(folder, ec);
  if (!ec) {
    if (made) freshFolders_.Made(folder);
    lastFolder_ = std::move(folder);
    return;
  }
  // No error is returned here: the write that follows fails, and ReportFileError adds this cause.
  // lastFolder_ stays unchanged, so the next record tries again.
  failedFolderCause_ = FolderCreationCause(folder, ec);
  failedFolder_ = std::move(folder);
}

void ShowFileError(AppWindow& window, const std::string& fileName, const std::error_code& error) {
  window.ShowMessage(FileErrorMessage(fileName, DescribeError(error)), MessageIcon::Critical);
}

void LocalRecordStore::ReportFileError(const fs::path& file, const std::error_code& error) {
  // Set before the message, so FileFailed is true from this call on.
  fileFailed_ = true;
  // "Path not found" alone hides why: say what kept the folder from being made.
  const bool folderMissing = !failedFolder_.empty() && file.parent_path() == failedFolder_;
  window_.ShowMessage(FileErrorMessage(PathText(file), DescribeError(error),
                                       folderMissing ? failedFolderCause_ : std::string()),
                      MessageIcon::Critical);
}

void LocalRecordStore::CountRejected(std::string_view record, const std::string& badPiece) {
  // The post-increment makes only the first record since the last report fill firstRejected_: its
  // type, converted from CP932, joined to the failing piece.
  if (rejected_++ == 0) firstRejected_ = Cp932ToUtf8(RecordBytes(record, 1, 2)) + " の" + badPiece;
}

bool LocalRecordStore::ReportRejected() {
  if (rejected_ == 0) return false;
  window_.ShowMessage("保存先の名前に使えない値を含むレコード " + std::to_string(rejected_) +
                          " 件を保存しませんでした。\n（最初のレコード: " + firstRejected_ + "）",
                      MessageIcon::Critical);
  // Cleared so the next report counts afresh.
  rejected_ = 0;
  firstRejected_.clear();
  return true;
}

StoreOutcome LocalRecordStore::Reject(std::string_view record, const StorePath& path) {
  CountRejected(record, path.badPiece);
  return StoreOutcome::Rejected;
}

StoreOutcome LocalRecordStore::Put(const fs::path& file, std::string_view record, Replace rule) {
  bool exists = false;
  bool overLimit = false;
  // A record file holds one record; one longer than any record is damaged and gets replaced,
  // without being read whole.
  if (freshFolders_.KnownAbsent(file)) {
    // Nothing to compare with: the folder is new and this name was not written into it.
  } else if (std::error_code ec =
                 ReadWholeFile(file, content_, exists, JvHyo3::kLength + 2, overLimit)) {
    // The limit is the longest record plus CR LF; a longer file sets overLimit and is not
    // compared.
    ReportFileError(file, ec);
    return StoreOutcome::Failed;
  }
  // A missing or over-long file is always rewritten. With equal creation dates, WhenLater returns
  // Unchanged and WhenNotEarlier rewrites.
  if (exists && !overLimit) {
    const std::string_view stored = CreationDate(LastLine(content_));
    const std::string_view incoming = CreationDate(record);
    // Byte-wise text comparison of the 8-byte dates.
    const bool replace = rule == Replace::WhenLater ? incoming > stored : incoming >= stored;
    if (!replace) return StoreOutcome::Unchanged;
  }
  if (std::error_code ec = ReplaceWithLine(file, record)) {
    ReportFileError(file, ec);
    return StoreOutcome::Failed;
  }
  // Recorded only after a successful write, so the next Put of this name in the run reads the
  // file.
  freshFolders_.Written(file);
  return StoreOutcome::Written;
}

StoreOutcome LocalRecordStore::Delete(const fs::path& file) {
  // A missing file raises no error, so Deleted also means nothing was there.
  if (std::error_code ec = RemoveIfExists(file)) {
    ReportFileError(file, ec);
    return StoreOutcome::Failed;
  }
  return StoreOutcome::Deleted;
}

StoreOutcome LocalRecordStore::StoreRecord(std::string_view record, std::string_view dataspec) {
  const StorePath path = StoredRecordPath(record, folders_);
  if (path.status == StorePath::Status::NotStored) return StoreOutcome::NotStored;

  const std::string_view type = RecordBytes(record, 1, 2);
  const std::string_view kubun = Kubun(record);
  // Downloads of horse data also file each runner's entry under the horse.
  const bool copyApplies = type == "SE" && (dataspec == "TCVN" || dataspec == "RCVN") &&
                           (KeepsHorseCopy(kubun) || kubun == "0");
  // The copy's path is built before any check, so a bad piece in either path rejects the record
  // before anything is written.
  const StorePath copy = copyApplies ? HorseEntryCopyPath(record, folders_) : StorePath();
  if (!path.Built()) return Reject(record, path);
  if (copyApplies && !copy.Built()) return Reject(record, copy);

  // The folder is made even for kubun "1" records, of which nothing is written.
  MakeFolderFor(path.file);
  StoreOutcome outcome = StoreOutcome::NotStored;
  if ((type == "RA" || type == "SE") && kubun == "1") {
    // Thursday's runner names only: the entries of Friday replace them anyway.
  } else if (kubun == "0") {
    outcome = Delete(path.file);
  } else {
    outcome = Put(path.file, record, Replace::WhenLater);
  }
  // A failed main file leaves the copy alone; kubun "1" never reaches the copy, because
  // copyApplies excludes it.
  if (outcome == StoreOutcome::Failed || !copyApplies) return outcome;

  StoreOutcome copied;
  if (kubun == "0") {
    // Deleting needs no folder, so none is made.
    copied = Delete(copy.file);
  } else {
    MakeFolderFor(copy.file);
    copied = Put(copy.file, record, Replace::WhenLater);
  }
  // The copy's outcome shows only when it failed: a main Unchanged with a copy Written returns
  // Unchanged.
  return copied == StoreOutcome::Failed ? copied : outcome;
}

StoreOutcome LocalRecordStore::StoreStaffRecord(std::string_view record) {
  const StorePath path = StaffRecordPath(record, folders_.stf);
  if (path.status == StorePath::Status::NotStored) return StoreOutcome::NotStored;
  if (!path.Built()) return Reject(record, path);
  MakeFolderFor(path.file);
  // Staff records follow the same delete-or-replace rule as stored data.
  if (Kubun(record) == "0") return Delete(path.file);
  return Put(path.file, record, Replace::WhenLater);
}

StoreOutcome LocalRecordStore::StoreRealtimeRecord(std::string_view record) {
  const StorePath path = RealtimeRecordPath(record, folders_);
  if (path.status == StorePath::Status::NotStored) return StoreOutcome::NotStored;
  if (!path.Built()) return Reject(record, path);
  MakeFolderFor(path.file);
  if (Kubun(record) == "0") return Delete(path.file);
  // A real-time record of the same creation time is the later word on the race.
  return Put(path.file, record, Replace::WhenNotEarlier);
}

}  // namespace corvane
