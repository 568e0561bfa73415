/*
 * Runs one stored-data download through the link. Run opens it; WaitForDownload polls JVStatus
 * until the announced files have arrived; ReadLoop then pulls records with JVRead and passes each
 * one to the subclass's OnRecord. Once the open has succeeded, CloseOnExit closes the link on
 * every exit. Each run ends by syncing the store and reporting rejected records. ExTOKU stores
 * every record, ExSTAFF stores only staff records, and ExRACE only collects RA records into the
 * week race list.
 */
#include "acquire/stored_download.h"

#include <algorithm>
#include <cstdlib>

#include "acquire/error_info.h"
#include "acquire/record_file_io.h"
#include "acquire/record_label.h"

namespace corvane {
namespace {

std::string Number(int n) { return std::to_string(n); }

// Closes the link when the download ends, however it ends.
class CloseOnExit {
 public:
  explicit CloseOnExit(JvLink& link) : link_(link) {}
  CloseOnExit(const CloseOnExit&) = delete;
  CloseOnExit& operator=(const CloseOnExit&) = delete;
  // This object is made only after JVOpen succeeded. On the failed-open path Run calls JVClose
  // itself.
  ~CloseOnExit() { link_.JVClose(); }

 private:
  JvLink& link_;
};

bool IsStaffType(std::string_view type) {
  return type == "KS" || type == "CH" || type == "BR" || type == "BN";
}

}  // namespace

// A negative length counts as 0, and a length beyond the buffer is cut to its size. A trailing CR
// LF is dropped, so 545 bytes ending in CR LF give a 543-byte record. The view points into the
// buffer and is only valid until the next read.
std::string_view ReadRecord(const std::string& buffer, int length) {
  std::string_view record(buffer.data(),
                          std::min(static_cast<std::size_t>(std::max(length, 0)), buffer.size()));
  if (record.ends_with("\r\n")) record.remove_suffix(2);
  return record;
}

// Example: "20240310" gives "20240101000000".
std::string StoredFromTime(std::string_view today) {
  return std::string(today.substr(0, 4)) + "0101000000";
}

// From January 1 to 3 the range starts a year earlier: "20250102" gives "20240101000000". The
// string comparison works because both sides are four-digit month-day values.
std::string RaceFromTime(std::string_view today) {
  const std::string_view monthDay = today.substr(4, 4);
  if (monthDay >= "0101" && monthDay <= "0103") {
    const int year = std::atoi(std::string(today.substr(0, 4)).c_str());
    return std::to_string(year - 1) + "0101000000";
  }
  return StoredFromTime(today);
}

StoredDownload::StoredDownload(JvLink& link, AppWindow& window, WeekRaceList& weekRaces)
    : link_(link), window_(window), weekRaces_(weekRaces) {}

// By default a loop exception only makes the run fail; ExRACE also shows it.
void StoredDownload::OnLoopFailure(const std::exception&) {}

void StoredDownload::AddWeekRaceIf(std::string_view record) {
  // Only the RACE spec feeds the week race list here.
  if (dataspec_ == "RACE" && record.starts_with("RA"))
    weekRaces_.push_back(WeekRaceFromRecord(record));
}

bool StoredDownload::Run(const std::string& fromtime, const std::string& dataspec, int option,
                         bool progressOnLabel0) {
  // Clearing these flags lets the same object run again. The result returned is !runFailed_.
  stop_ = false;
  runFailed_ = false;
  dataspec_ = dataspec;
  window_.SetDownloadLabel(0, "ダウンロード");
  window_.SetDownloadLabel(1, dataspec);

  // The counts are zeroed before the open, so no number from an earlier run can show in the
  // labels.
  readCount_ = downloadCount_ = 0;
  const int r =
      link_.JVOpen(dataspec, fromtime, option, readCount_, downloadCount_, lastFileTimestamp_);
  if (r != 0) {
    link_.JVClose();
    window_.SetDownloadLabel(0, "JvOpenエラー:" + Number(r));
    window_.SetDownloadLabel(1, JvResultMessage(r));
    // The link has said why already; its code would add a second, misleading box.
    if (!link_.FailureTold()) window_.ShowMessage(JvResultMessage(r), MessageIcon::Critical);
    Fail();
    return false;
  }
  CloseOnExit close(link_);
  window_.SetDownloadLabel(0, "JvOpen正常終了:0");
  window_.SetDownloadLabel(
      1, "Read: " + Number(readCount_) + " , Download: " + Number(downloadCount_));
  // Only waiting and reading are guarded here. The sync and the rejected-record report below still
  // run after an exception or a stop.
  try {
    if (WaitForDownload(progressOnLabel0)) ReadLoop();
  } catch (const std::exception& error) {
    Fail();
    OnLoopFailure(error);
  }
  SyncStore();
  if (ReportRejected()) Fail();
  return !runFailed_;
}

bool StoredDownload::WaitForDownload(bool progressOnLabel0) {
  // With nothing to download, the reading starts at once.
  if (downloadCount_ == 0) return true;
  const int label = progressOnLabel0 ? 0 : 1;
  const std::string total = Number(downloadCount_);
  window_.SetDownloadLabel(label, "ダウンロード中・・・");
  int previous = -1;
  for (;;) {
    window_.LetEventsThrough();
    const int s = link_.JVStatus();
    window_.LetEventsThrough();
    window_.SetDownloadLabel(label, "ダウンロード中．．．(" + Number(s) + "/" + total + ")");
    // A negative status ends the wait as a failure. The loop has no time limit and ends only here
    // or once the count is reached.
    if (s < 0) {
      window_.SetDownloadLabel(label, "JVStatusエラー:" + Number(s));
      Fail();
      return false;
    }
    if (s >= downloadCount_) return true;
    // Wait a little while the link makes no progress instead of polling flat out.
    if (s == previous) window_.PauseMs(kStatusPollPauseMs);
    previous = s;
  }
}

void StoredDownload::ReadLoop() {
  weekRaces_.clear();
  const std::string total = Number(readCount_);
  window_.SetDownloadLabel(0, "データ読込み中．．．(0/" + total + ")");
  int files = 0;
  // The buffer is sized once and then kept for later runs.
  if (buffer_.size() < JvLink::kReadBufferSize) buffer_.assign(JvLink::kReadBufferSize, '\0');
  for (;;) {
    window_.LetEventsThrough();
    // A stop requested while events were handled ends the loop before the next read.
    if (stop_) return;
    const int r = link_.JVRead(buffer_, buffer_.size(), fileName_);
    if (r == 0) {
      window_.SetDownloadLabel(0, "データ読込み終了．．．(" + Number(files) + "/" + total + ")");
      window_.SetDownloadLabel(1, "JvRead EndOfFile :0");
      return;
    }
    // For these two codes the file named by fileName_ is deleted through the link, and the run
    // fails.
    if (r == -402 || r == -403) {
      link_.JVFiledelete(fileName_);
      window_.ShowMessage("JvReadエラー:" + Number(r) + " " + fileName_ + " 異常ファイルを削除",
                          MessageIcon::Critical);
      Fail();
      return;
    }
    // -3 means data is still arriving: pause, then read again.
    if (r == -3) {
      window_.PauseMs(kDownloadingPauseMs);
      continue;
    }
    // -1 marks the end of one file and only moves the progress counter.
    if (r == -1) {
      window_.SetDownloadLabel(1, "-1");
      ++files;
      window_.SetDownloadLabel(0, "データ読込み中．．．(" + Number(files) + "/" + total + ")");
      continue;
    }
    if (r < 0) {
      window_.ShowMessage("JvReadエラー:" + JvResultMessage(r), MessageIcon::Critical);
      Fail();
      return;
    }
    // A positive result is the record's length. A file skipped by OnRecord is counted here, since
    // it ends early.
    if (OnRecord(ReadRecord(buffer_, r)) == Next::FileSkipped) ++files;
  }
}

ExTOKU::ExTOKU(JvLink& link, const Settings& settings, AppWindow& window, WeekRaceList& weekRaces)
    : StoredDownload(link, window, weekRaces), store_(settings, window) {}

bool ExTOKU::JvOpen(const std::string& fromtime, const std::string& dataspec, int option) {
  return Run(fromtime, dataspec, option, false);
}

StoredDownload::Next ExTOKU::OnRecord(std::string_view record) {
  window_.SetDownloadLabel(1, RecordLabelText(record));
  // After a failed store OnRecord still returns Read; what follows depends on StopMode and Fail.
  if (store_.StoreRecord(record, dataspec_) == StoreOutcome::Failed) {
    StopMode();
    Fail();
  }
  AddWeekRaceIf(record);
  return Next::Read;
}

ExSTAFF::ExSTAFF(JvLink& link, const Settings& settings, AppWindow& window, WeekRaceList& weekRaces)
    : StoredDownload(link, window, weekRaces), store_(settings, window) {}

bool ExSTAFF::JvOpen(const std::string& fromtime, const std::string& dataspec, int option) {
  return Run(fromtime, dataspec, option, false);
}

StoredDownload::Next ExSTAFF::OnRecord(std::string_view record) {
  // The type is the first two bytes. Other types only feed the week race list.
  if (IsStaffType(record.substr(0, 2))) {
    if (store_.StoreStaffRecord(record) == StoreOutcome::Failed) {
      StopMode();
      Fail();
    }
    window_.SetDownloadLabel(1, RecordLabelText(record));
  }
  AddWeekRaceIf(record);
  return Next::Read;
}

ExRACE::ExRACE(JvLink& link, AppWindow& window, WeekRaceList& weekRaces)
    : StoredDownload(link, window, weekRaces) {}

// The start time comes from today's date, as RaceFromTime gives it. Progress is shown on label 0.
bool ExRACE::JvOpen(std::string_view today) { return Run(RaceFromTime(today), "RACE", 2, true); }

StoredDownload::Next ExRACE::OnRecord(std::string_view record) {
  if (record.starts_with("RA")) {
    weekRaces_.push_back(WeekRaceFromRecord(record));
    return Next::Read;
  }
  // Files hold one record type: the rest of a file without RA records is of no use here.
  link_.JVSkip();
  return Next::FileSkipped;
}

void ExRACE::OnLoopFailure(const std::exception& error) {
  window_.ShowMessage(ErrorLine(DescribeException(error)), MessageIcon::Critical);
}

}  // namespace corvane
