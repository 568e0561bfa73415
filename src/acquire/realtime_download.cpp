/*
 * Runs one real-time request through JvLink and files its records. JvOpen opens the link,
 * ReadRealtimeRecords loops over JVRead, and StoreByDataspec sends each record either to the store
 * as a single file or into a series file. A series is the open ReplacementFile series_ for the key
 * in seriesKey_. A new key, a file change from the link or the end of the loop commits it through
 * CloseSeries; a file error discards it and stops the loop through SeriesFailed. requestFailed_
 * gathers every failure of one request.
 */
#include "acquire/realtime_download.h"

#include "acquire/error_info.h"
#include "acquire/record_label.h"
#include "acquire/stored_download.h"
#include "records/code_tables.h"
#include "records/v_tan3.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

bool IsOddsSnapshotSpec(std::string_view dataspec) {
  // Matches "0B30" to "0B36" only.
  return dataspec.size() == 4 && dataspec.starts_with("0B3") && dataspec[3] >= '0' &&
         dataspec[3] <= '6';
}

bool IsOddsSeriesSpec(std::string_view dataspec) {
  return dataspec == "0B41" || dataspec == "0B42";
}

// Odds records are kept only for races whose sales were held (byte 40 "7").
bool SalesHeld(std::string_view record) { return RecordBytes(record, 40, 1) == "7"; }

std::string_view Kubun(std::string_view record) { return RecordBytes(record, 3, 1); }

}  // namespace

std::string OddsComparisonValue(std::string_view record) {
  const std::string_view kubun = Kubun(record);
  // Intermediate odds compare by bytes 28 to 35, the others by their kubun.
  return std::string(kubun == "1" ? RecordBytes(record, 28, 8) : kubun);
}

bool KeepsOddsLine(std::string_view line, std::string_view v) {
  const std::string_view kubun = Kubun(line);
  // Strictly less: a line with the same value as the new record is dropped, so a repeated snapshot
  // is kept once.
  return (kubun == "1" ? RecordBytes(line, 28, 8) : kubun) < v;
}

ExODDS::ExODDS(JvLink& link, const Settings& settings, AppWindow& window)
    : link_(link), window_(window), store_(settings, window) {}

bool ExODDS::JvOpen(const std::string& dataspec, const std::string& key) {
  // Both flags belong to one request; failedRequests_ keeps counting across requests.
  stop_ = false;
  requestFailed_ = false;
  bool open = false;
  try {
    const int r = link_.JVRTOpen(dataspec, key);
    // Set only once JVRTOpen has returned, so a throw from it closes nothing; cleared before
    // JVClose, so a throw from JVClose does not close twice.
    open = true;
    if (r != 0) {
      window_.SetDownloadLabel(0, JvResultMessage(r));
      // -1 only says there is no data for the key yet.
      if (r != -1) requestFailed_ = true;
    } else {
      ReadRealtimeRecords(dataspec);
    }
    open = false;
    link_.JVClose();
  } catch (const std::exception& error) {
    // A partly written series is thrown away, and the old file stays as it was.
    series_.Discard();
    seriesKey_.clear();
    window_.SetDownloadLabel(1, ErrorLine(DescribeException(error)));
    requestFailed_ = true;
    if (open) link_.JVClose();
  }
  // Records turned away fail the request even when everything else succeeded.
  if (store_.ReportRejected()) requestFailed_ = true;
  if (requestFailed_) ++failedRequests_;
  return !requestFailed_;
}

void ExODDS::ReadRealtimeRecords(const std::string& dataspec) {
  seriesKey_.clear();
  const bool withRace = IsOddsSnapshotSpec(dataspec) || IsOddsSeriesSpec(dataspec);
  // Allocated once and reused for every later request.
  if (buffer_.size() < JvLink::kReadBufferSize) buffer_.assign(JvLink::kReadBufferSize, '\0');
  for (;;) {
    // Lets a stop from the window take effect before the next JVRead.
    window_.LetEventsThrough();
    if (stop_) break;
    const int r = link_.JVRead(buffer_, buffer_.size(), fileName_);
    if (r == -402 || r == -403) {
      // The damaged file is deleted through the link, and the request ends as failed.
      link_.JVFiledelete(fileName_);
      window_.SetDownloadLabel(0, "異常ファイルを削除しました。");
      requestFailed_ = true;
      break;
    }
    if (r == -3) {
      // Still downloading: wait, then read again.
      window_.PauseMs(kDownloadingPauseMs);
      continue;
    }
    if (r == -1) {
      // A new file: its first series record opens its series anew.
      CloseSeries();
      continue;
    }
    if (r <= 0) {
      // 0 ends the request cleanly; any other negative is an error.
      if (r < 0) requestFailed_ = true;
      break;
    }
    const std::string_view record = ReadRecord(buffer_, r);
    const std::string place = RecordText(record, 12, 8) + CourseName(RecordText(record, 20, 2));
    window_.SetDownloadLabel(0, place);
    // WE records clear the second label; bytes 26 to 27 are added only for odds dataspecs.
    window_.SetDownloadLabel(1, record.starts_with("WE")
                                    ? std::string()
                                    : place + (withRace ? RecordText(record, 26, 2) : ""));
    StoreByDataspec(dataspec, record);
  }
  // A file error ended the loop before the series was complete: the old file stays whole.
  if (store_.FileFailed()) {
    series_.Discard();
    seriesKey_.clear();
    return;
  }
  CloseSeries();
}

void ExODDS::StoreByDataspec(const std::string& dataspec, std::string_view record) {
  if (dataspec == "0B11" || dataspec == "0B12" || dataspec == "0B13" || dataspec == "0B20") {
    StoreSingle(record);
  } else if (dataspec == "0B14") {
    if (record.starts_with("WE"))
      StoreSeries(record, SeriesKind::Weather);
    else
      StoreSingle(record);
  } else if (IsOddsSnapshotSpec(dataspec)) {
    // Odds of races without sales are dropped without being counted as rejected.
    if (SalesHeld(record)) StoreSeries(record, SeriesKind::Odds);
  } else if (IsOddsSeriesSpec(dataspec)) {
    if (SalesHeld(record)) StoreSeries(record, SeriesKind::OddsSeries);
  }
}

void ExODDS::StoreSingle(std::string_view record) {
  if (store_.StoreRealtimeRecord(record) == StoreOutcome::Failed) {
    StopMode();
    requestFailed_ = true;
  }
}

void ExODDS::StoreSeries(std::string_view record, SeriesKind kind) {
  const SeriesPath series = RealtimeSeriesPath(record, kind, store_.Folders());
  if (!series.path.Built()) {
    // Counted, not stored, and the loop goes on.
    store_.CountRejected(record, series.path.badPiece);
    return;
  }
  if (series.key != seriesKey_) {
    CloseSeries();
    // A failed commit of the previous series sets stop_, and then no new series is opened.
    if (stop_) return;
    seriesKey_ = series.key;
    store_.MakeFolderFor(series.path.file);
    if (kind == SeriesKind::Odds) {
      if (!BeginOddsSeries(series.path.file, record)) return;
    } else if (std::error_code ec = series_.Begin(series.path.file)) {
      SeriesFailed(series.path.file, ec);
      return;
    }
  }
  // A kubun "0" record still opens its series, so the file is rebuilt without it; only the record
  // itself is not written.
  if (Kubun(record) == "0") return;
  if (std::error_code ec = series_.WriteLine(record)) SeriesFailed(series_.Target(), ec);
}

bool ExODDS::BeginOddsSeries(const fs::path& file, std::string_view record) {
  // The new content goes to a temporary file while the old one is read, and the old file stays in
  // place until Commit.
  if (std::error_code ec = series_.Begin(file)) {
    SeriesFailed(file, ec);
    return false;
  }
  // The snapshots the new one does not supersede stay, in their order; every one of them is
  // carried over line by line, however long the series has grown.
  const std::string v = OddsComparisonValue(record);
  bool exists = false;
  // A line longer than the longest odds record is damaged and is not carried over.
  const std::error_code ec = ForEachLine(file, exists, vTan3::kLength, [&](std::string_view line) {
    // Empty, deleted and superseded lines are skipped; an empty error lets the reading go on.
    if (line.empty() || Kubun(line) == "0" || !KeepsOddsLine(line, v)) return std::error_code();
    return series_.WriteLine(line);
  });
  if (ec) {
    SeriesFailed(file, ec);
    return false;
  }
  return true;
}

void ExODDS::CloseSeries() {
  // Cleared first, so the next record opens a series anew even when the commit fails.
  seriesKey_.clear();
  if (!series_.IsOpen()) return;
  const fs::path file = series_.Target();
  if (std::error_code ec = series_.Commit()) SeriesFailed(file, ec);
}

void ExODDS::SeriesFailed(const fs::path& file, const std::error_code& error) {
  const ErrorInfo info = DescribeError(error);
  // The store's report sets FileFailed, so the command runs no further request.
  store_.ReportFileError(file, error);
  StopMode();
  requestFailed_ = true;
  window_.SetDownloadLabel(0, ErrorLine(info));
  // Removes the temporary file; the target is left untouched.
  series_.Discard();
  seriesKey_.clear();
}

}  // namespace corvane
