// Real-time downloads (JVRTOpen) for one date or one race: single records go into the
// real-time store's files; odds become snapshot series (".odz"), time-series odds ".jra"
// files and weather announcements one "WE" file per course and day.
#pragma once

#include <string>
#include <string_view>

#include "acquire/jv_link.h"
#include "acquire/local_record_store.h"
#include "acquire/record_file_io.h"
#include "core/app_window.h"
#include "core/settings.h"

namespace corvane {

class ExODDS {
 public:
  ExODDS(JvLink& link, const Settings& settings, AppWindow& window);

  // One real-time request. False when it ended on an error: a failed open other than "no
  // data" (-1), a read error, a file error, or records turned away by the store.
  bool JvOpen(const std::string& dataspec, const std::string& key);
  // The read loop ends before its next JVRead.
  void StopMode() { stop_ = true; }
  // Requests of this object that returned false.
  int FailedRequests() const { return failedRequests_; }
  // True once a file error was shown: a full disk or a folder that cannot be written fails
  // every later request the same way, so the command runs no further one.
  bool FileFailed() const { return store_.FileFailed(); }

 private:
  void ReadRealtimeRecords(const std::string& dataspec);
  void StoreByDataspec(const std::string& dataspec, std::string_view record);
  void StoreSingle(std::string_view record);
  // Appends a record to the series file of its key, opening (and for odds, rewriting) the
  // file when the key changes.
  void StoreSeries(std::string_view record, SeriesKind kind);
  bool BeginOddsSeries(const std::filesystem::path& file, std::string_view record);
  // Ends the open series file: its new content replaces the old file.
  void CloseSeries();
  void SeriesFailed(const std::filesystem::path& file, const std::error_code& error);

  JvLink& link_;
  AppWindow& window_;
  LocalRecordStore store_;
  bool stop_ = false;
  bool requestFailed_ = false;
  int failedRequests_ = 0;
  std::string buffer_;
  std::string fileName_;
  std::string seriesKey_;
  ReplacementFile series_;
};

// Whether an odds snapshot line stays in its ".odz" file when a record with the comparison
// value `v` arrives: intermediate odds (kubun "1") by their announcement time, the others by
// their kubun. `v` is the new record's announcement time when it is intermediate odds, else
// its kubun.
bool KeepsOddsLine(std::string_view line, std::string_view v);
// The comparison value of a new odds record.
std::string OddsComparisonValue(std::string_view record);

}  // namespace corvane
