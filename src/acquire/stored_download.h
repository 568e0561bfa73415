// Stored-data downloads (JVOpen): open, wait until the link has fetched its files, read record
// by record, close. ExTOKU stores every record, ExSTAFF only staff records into the staff
// folder, ExRACE stores nothing and learns this week's races. Progress goes to the two labels
// of the download tab; every wait goes through the window.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "acquire/jv_link.h"
#include "acquire/local_record_store.h"
#include "acquire/record_file_io.h"
#include "acquire/week_race_list.h"
#include "core/app_window.h"
#include "core/settings.h"

namespace corvane {

// How long the status wait sleeps when a poll shows no progress.
inline constexpr int kStatusPollPauseMs = 100;
// How long a read waits when the link is still downloading (-3).
inline constexpr int kDownloadingPauseMs = 1000;

// The record JVRead placed in `buffer`: its first `length` bytes without the closing CR LF.
std::string_view ReadRecord(const std::string& buffer, int length);

class StoredDownload {
 public:
  virtual ~StoredDownload() = default;

  // The read loop ends before its next JVRead.
  void StopMode() { stop_ = true; }
  // True once any download of this object failed (open, status, read, store).
  bool Failed() const { return failed_; }
  // True once writing the store failed (the user has been told): the steps after it would
  // fail on the same disk or folder.
  virtual bool FileFailed() const { return false; }

 protected:
  StoredDownload(JvLink& link, AppWindow& window, WeekRaceList& weekRaces);

  enum class Next { Read, FileSkipped };

  // One complete download; false when any step of it failed. `progressOnLabel0`: the status
  // wait shows its texts in LabelDL(0) instead of LabelDL(1).
  bool Run(const std::string& fromtime, const std::string& dataspec, int option,
           bool progressOnLabel0);

  // What the class does with one record read.
  virtual Next OnRecord(std::string_view record) = 0;
  // A failure inside the read loop itself (not in the store).
  virtual void OnLoopFailure(const std::exception& error);
  // Records the store turned away, reported once per download.
  virtual bool ReportRejected() { return false; }
  // Puts what the download stored on disk (once, at its end); nothing for a download that
  // stores nothing.
  virtual void SyncStore() {}

  void Fail() { failed_ = runFailed_ = true; }
  void AddWeekRaceIf(std::string_view record);

  JvLink& link_;
  AppWindow& window_;
  WeekRaceList& weekRaces_;
  std::string dataspec_;

 private:
  bool WaitForDownload(bool progressOnLabel0);
  void ReadLoop();

  bool stop_ = false;
  bool failed_ = false;
  bool runFailed_ = false;
  int readCount_ = 0;
  int downloadCount_ = 0;
  std::string lastFileTimestamp_;
  std::string buffer_;
  std::string fileName_;
};

// Downloads any dataspec and stores every record.
class ExTOKU : public StoredDownload {
 public:
  ExTOKU(JvLink& link, const Settings& settings, AppWindow& window, WeekRaceList& weekRaces);
  bool JvOpen(const std::string& fromtime, const std::string& dataspec, int option);

  bool FileFailed() const override { return store_.FileFailed(); }

 private:
  Next OnRecord(std::string_view record) override;  // the store of every record
  bool ReportRejected() override { return store_.ReportRejected(); }
  void SyncStore() override { SyncStoredFiles(store_.Folders().All()); }

  LocalRecordStore store_;
};

// Downloads a dataspec and stores only jockey, trainer, breeder and owner records, always into
// the staff folder.
class ExSTAFF : public StoredDownload {
 public:
  ExSTAFF(JvLink& link, const Settings& settings, AppWindow& window, WeekRaceList& weekRaces);
  bool JvOpen(const std::string& fromtime, const std::string& dataspec, int option);

  bool FileFailed() const override { return store_.FileFailed(); }

 private:
  Next OnRecord(std::string_view record) override;
  bool ReportRejected() override { return store_.ReportRejected(); }
  void SyncStore() override { SyncStoredFiles(store_.Folders().All()); }

  LocalRecordStore store_;
};

// Reads this week's "RACE" data only for its RA records and fills the week's race list;
// stores nothing and skips every file that does not hold RA records.
class ExRACE : public StoredDownload {
 public:
  ExRACE(JvLink& link, AppWindow& window, WeekRaceList& weekRaces);
  // `today` yyyymmdd decides the fromtime (see RaceFromTime).
  bool JvOpen(std::string_view today);

 private:
  Next OnRecord(std::string_view record) override;
  void OnLoopFailure(const std::exception& error) override;
};

// January 1 of today's year, 00:00:00, as JVOpen's fromtime.
std::string StoredFromTime(std::string_view today);
// The same for the "RACE" download of this week's races, except that from 1 to 3 January the
// previous year's January 1 is used, so the first meetings of the year find last week's data.
std::string RaceFromTime(std::string_view today);

}  // namespace corvane
