// A JvLink that plays back a script, for tests of the downloads: each open answers with a
// session written by the test (open code, file counts, JVStatus progress, and the exact
// sequence of JVRead results), and every call is recorded for the test to check.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "acquire/jv_link.h"

namespace corvane {

// One JVRead result: a record (code > 0, its length filled in) or a bare code with the file
// name JV-Link reports alongside it.
struct ScriptedRead {
  int code = 0;
  std::string bytes;     // the record, CR LF included, for code > 0
  std::string fileName;  // reported with every result

  // A record; its length becomes the result.
  static ScriptedRead Record(std::string bytes, std::string fileName = {});
  // A bare code (-1, -3, -402, -403, any error; 0 ends the data).
  static ScriptedRead Code(int code, std::string fileName = {});
};

// What one JVOpen or JVRTOpen answers and then delivers.
struct ScriptedSession {
  int openCode = 0;
  // Counts JVOpen returns; negative: the number of files in `reads` (one more than the -1s).
  int readCount = -1;
  int downloadCount = -1;
  std::string lastFileTimestamp;
  // JVStatus results in turn, the last one repeated; empty: 1, 2, ... up to downloadCount.
  std::vector<int> status;
  // JVRead results in turn; after the last one JVRead returns 0.
  std::vector<ScriptedRead> reads;

  // A session that delivers whole files in order: the records of each file (CR LF added when
  // missing), -1 between files.
  static ScriptedSession Files(
      const std::vector<std::pair<std::string, std::vector<std::string>>>& files);
  // A session whose open fails with `code`.
  static ScriptedSession Failing(int code);
};

struct ScriptedOpenCall {
  std::string dataspec;
  std::string fromtime;
  int option = 0;
};

class ScriptedJvLink : public JvLink {
 public:
  // Scripting. Sessions for one dataspec are used in the order queued; a JVOpen of a dataspec
  // with none left uses `defaultOpen` (by default: opened, no files).
  void QueueOpen(const std::string& dataspec, ScriptedSession session);
  // The session of JVRTOpen(dataspec, key); a pair without one answers -1 (no data).
  void SetRealtime(const std::string& dataspec, const std::string& key, ScriptedSession session);

  int initResult = 0;
  ScriptedSession defaultOpen;
  std::string savePath;

  // What was called.
  std::vector<std::string> initSids;
  std::vector<ScriptedOpenCall> openCalls;
  std::vector<std::pair<std::string, std::string>> realtimeCalls;  // dataspec, key
  std::vector<std::string> deletedFiles;
  int closeCount = 0;
  int statusCount = 0;
  int readCount = 0;  // JVRead calls
  int skipCount = 0;
  int uiPropertiesCount = 0;
  // Opens attempted while a previous open was still not closed (each answered -202).
  int openWhileOpen = 0;
  // Every call in order, e.g. "JVOpen RACE", "JVRTOpen 0B30 202405260511", "JVRead", "JVClose".
  std::vector<std::string> calls;

  bool IsOpen() const { return open_; }

  int JVInit(const std::string& sid) override;
  int JVSetUIProperties() override;
  std::string SavePath() const override { return savePath; }
  int JVOpen(const std::string& dataspec, const std::string& fromtime, int option,
             int& readCount, int& downloadCount, std::string& lastFileTimestamp) override;
  int JVStatus() override;
  int JVRead(std::string& buffer, std::size_t size, std::string& fileName) override;
  int JVSkip() override;
  int JVFiledelete(const std::string& fileName) override;
  int JVRTOpen(const std::string& dataspec, const std::string& key) override;
  int JVClose() override;

 private:
  int Begin(ScriptedSession session);

  std::map<std::string, std::deque<ScriptedSession>> opens_;
  std::map<std::pair<std::string, std::string>, ScriptedSession> realtime_;
  ScriptedSession current_;
  std::size_t next_ = 0;
  std::size_t statusNext_ = 0;
  bool open_ = false;
};

}  // namespace corvane
