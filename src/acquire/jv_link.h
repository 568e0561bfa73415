// The operations of JV-Link that Corvane calls, and nothing else. The archive-backed
// implementation serves files from a folder; a COM one can stand behind the same interface
// on Windows; tests script one.
#pragma once

#include <cstddef>
#include <string>

namespace corvane {

class JvLink {
 public:
  // JVRead's buffer is handed in as this many NUL characters.
  static constexpr std::size_t kReadBufferSize = 120000;

  virtual ~JvLink() = default;

  // 0 when ready; -101, -102, -103 for a bad software id.
  virtual int JVInit(const std::string& sid) = 0;
  // Opens the link's own settings dialog; the result is not examined.
  virtual int JVSetUIProperties() = 0;
  // The folder where the link keeps its data.
  virtual std::string SavePath() const = 0;
  // 0 when opened; readCount and downloadCount are numbers of files.
  virtual int JVOpen(const std::string& dataspec, const std::string& fromtime, int option,
                     int& readCount, int& downloadCount, std::string& lastFileTimestamp) = 0;
  // Files downloaded so far; negative on error.
  virtual int JVStatus() = 0;
  // > 0: one record (CR LF included) of that many bytes in `buffer`; 0: end; -1: next file;
  // -3: still downloading; -402/-403: `fileName` is damaged; other negatives: errors.
  // `buffer` holds at least kReadBufferSize bytes on return.
  virtual int JVRead(std::string& buffer, std::size_t size, std::string& fileName) = 0;
  // Skips the rest of the current file; the next JVRead starts the next file.
  virtual int JVSkip() = 0;
  virtual int JVFiledelete(const std::string& fileName) = 0;
  // 0 when opened; key is yyyymmdd or a race key yyyymmdd + course + race number.
  virtual int JVRTOpen(const std::string& dataspec, const std::string& key) = 0;
  virtual int JVClose() = 0;

  // True when the link has itself told the user, since the last JVInit, why it cannot serve
  // (a missing archive, a lost host). A download then stops without a message of its own:
  // the code it got would only repeat the failure in misleading words.
  virtual bool FailureTold() const { return false; }
};

// "code text" for a JV-Link result code; the code alone when it has no text.
std::string JvResultMessage(int code);

}  // namespace corvane
