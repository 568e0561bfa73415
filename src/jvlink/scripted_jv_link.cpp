/*
 * A JvLink test double that replays scripted sessions. JVOpen takes the next session queued for
 * its dataspec, or a copy of defaultOpen, and JVRTOpen looks one up by dataspec and key. Begin
 * installs the chosen session as current_ and resets the read and status cursors. JVRead, JVStatus
 * and JVSkip then walk current_ while open_ is set and answer -203 otherwise, and JVClose clears
 * open_. Each call is also appended to calls and counted, so tests can check the order and counts.
 */
#include "jvlink/scripted_jv_link.h"

#include <algorithm>
#include <cstring>

namespace corvane {

ScriptedRead ScriptedRead::Record(std::string bytes, std::string fileName) {
  ScriptedRead r;
  // The result code is the record's byte count, CR LF included.
  r.code = static_cast<int>(bytes.size());
  r.bytes = std::move(bytes);
  r.fileName = std::move(fileName);
  return r;
}

ScriptedRead ScriptedRead::Code(int code, std::string fileName) {
  ScriptedRead r;
  r.code = code;
  r.fileName = std::move(fileName);
  return r;
}

ScriptedSession ScriptedSession::Files(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& files) {
  ScriptedSession s;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A -1 goes before each file after the first, carrying the name of the file just finished;
    // none follows the last file. Files A with two records and B with one give A, A, -1(A), B.
    if (i > 0) s.reads.push_back(ScriptedRead::Code(-1, files[i - 1].first));
    for (std::string record : files[i].second) {
      if (record.size() < 2 || record.compare(record.size() - 2, 2, "\r\n") != 0)
        record += "\r\n";
      s.reads.push_back(ScriptedRead::Record(std::move(record), files[i].first));
    }
  }
  // Both counts equal the number of files, including files with no records.
  s.readCount = s.downloadCount = static_cast<int>(files.size());
  return s;
}

ScriptedSession ScriptedSession::Failing(int code) {
  ScriptedSession s;
  s.openCode = code;
  return s;
}

void ScriptedJvLink::QueueOpen(const std::string& dataspec, ScriptedSession session) {
  opens_[dataspec].push_back(std::move(session));
}

void ScriptedJvLink::SetRealtime(const std::string& dataspec, const std::string& key,
                                 ScriptedSession session) {
  realtime_[{dataspec, key}] = std::move(session);
}

int ScriptedJvLink::JVInit(const std::string& sid) {
  calls.push_back("JVInit");
  initSids.push_back(sid);
  return initResult;
}

int ScriptedJvLink::JVSetUIProperties() {
  calls.push_back("JVSetUIProperties");
  ++uiPropertiesCount;
  return 0;
}

int ScriptedJvLink::Begin(ScriptedSession session) {
  // An open before the previous close returns -202 and leaves the current session and its cursors
  // untouched.
  if (open_) {
    ++openWhileOpen;
    return -202;
  }
  // The session and cursors are replaced before openCode is checked, so a failed open still drops
  // the previous session while open_ stays false.
  current_ = std::move(session);
  next_ = 0;
  statusNext_ = 0;
  if (current_.openCode != 0) return current_.openCode;
  open_ = true;
  if (current_.readCount < 0) {
    const auto switches = std::count_if(current_.reads.begin(), current_.reads.end(),
                                        [](const ScriptedRead& r) { return r.code == -1; });
    // With two -1 codes in reads this gives 3 files; with no reads at all it gives 0.
    current_.readCount = current_.reads.empty() ? 0 : static_cast<int>(switches) + 1;
  }
  if (current_.downloadCount < 0) current_.downloadCount = current_.readCount;
  return 0;
}

int ScriptedJvLink::JVOpen(const std::string& dataspec, const std::string& fromtime, int option,
                           int& readCount, int& downloadCount, std::string& lastFileTimestamp) {
  calls.push_back("JVOpen " + dataspec);
  openCalls.push_back({dataspec, fromtime, option});
  ScriptedSession session = defaultOpen;
  // Queued sessions are used up in order, while defaultOpen is copied and so serves every open
  // that finds none left.
  if (auto it = opens_.find(dataspec); it != opens_.end() && !it->second.empty()) {
    session = std::move(it->second.front());
    it->second.pop_front();
  }
  const int code = Begin(std::move(session));
  // The out-parameters are written only when the open succeeds.
  if (code == 0) {
    readCount = current_.readCount;
    downloadCount = current_.downloadCount;
    lastFileTimestamp = current_.lastFileTimestamp;
  }
  return code;
}

int ScriptedJvLink::JVRTOpen(const std::string& dataspec, const std::string& key) {
  calls.push_back("JVRTOpen " + dataspec + " " + key);
  realtimeCalls.emplace_back(dataspec, key);
  auto it = realtime_.find({dataspec, key});
  // The stored session is copied, so every JVRTOpen of the same pair replays it from the start.
  return Begin(it == realtime_.end() ? ScriptedSession::Failing(-1) : it->second);
}

int ScriptedJvLink::JVStatus() {
  calls.push_back("JVStatus");
  ++statusCount;
  if (!open_) return -203;
  if (current_.status.empty()) {
    // Without a script the results count 1, 2, ... and then stay at downloadCount; with
    // downloadCount 0 every call returns 0.
    statusNext_ = std::min<std::size_t>(statusNext_ + 1,
                                        static_cast<std::size_t>(current_.downloadCount));
    return static_cast<int>(statusNext_);
  }
  // Once the cursor passes the script, the last entry repeats.
  const int s = current_.status[std::min(statusNext_, current_.status.size() - 1)];
  ++statusNext_;
  return s;
}

int ScriptedJvLink::JVRead(std::string& buffer, std::size_t size, std::string& fileName) {
  calls.push_back("JVRead");
  ++readCount;
  if (!open_) return -203;
  // Past the last scripted read it returns 0 and leaves fileName as it was.
  if (next_ >= current_.reads.size()) return 0;
  const ScriptedRead& r = current_.reads[next_++];
  fileName = r.fileName;
  if (r.code > 0) {
    // The buffer grows to the largest of the requested size, kReadBufferSize and the record plus
    // its terminating NUL, and never shrinks; bytes beyond the NUL keep their old contents.
    const std::size_t want = std::max({size, kReadBufferSize, r.bytes.size() + 1});
    if (buffer.size() < want) buffer.resize(want, '\0');
    std::memcpy(buffer.data(), r.bytes.data(), r.bytes.size());
    buffer[r.bytes.size()] = '\0';
  }
  return r.code;
}

int ScriptedJvLink::JVSkip() {
  calls.push_back("JVSkip");
  ++skipCount;
  if (!open_) return -203;
  // The rest of the current file and its switch: the next read starts the next file.
  if (next_ == 0 || current_.reads[next_ - 1].code <= 0) return 0;  // no record of it read yet
  while (next_ < current_.reads.size() && current_.reads[next_].code > 0) ++next_;
  // The switch after the skipped records is used up too, so the next JVRead returns the next
  // file's first record rather than -1.
  if (next_ < current_.reads.size() && current_.reads[next_].code == -1) ++next_;
  return 0;
}

int ScriptedJvLink::JVFiledelete(const std::string& fileName) {
  calls.push_back("JVFiledelete " + fileName);
  // The deletion is only recorded; the answer is always 0.
  deletedFiles.push_back(fileName);
  return 0;
}

int ScriptedJvLink::JVClose() {
  calls.push_back("JVClose");
  ++closeCount;
  // Close succeeds even when nothing is open; later reads answer -203 until another open succeeds.
  open_ = false;
  return 0;
}

}  // namespace corvane
