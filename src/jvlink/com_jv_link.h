// JV-Link itself on Windows: the COM object registered under ProgID "JVDTLab.JVLink", called
// late-bound through IDispatch (no header or type library of its maker). Records come back as
// the CP932 bytes JV-Link read: through JVGets (a byte array) where JV-Link has it, else
// JVRead's text converted back to code page 932.
//
// A JV-Link that is not installed or not registered leaves the link usable: every operation
// returns kComFailure and StartupError() says why, so the program still opens on its store.
// A failed call (any HRESULT failure) returns kComFailure and LastError() describes it.
#pragma once

#ifdef _WIN32

#include <string>

#include "acquire/jv_link.h"
#include "jvlink/dispatch_object.h"

namespace corvane {

class ComJvLink : public JvLink {
 public:
  static constexpr const wchar_t* kProgId = L"JVDTLab.JVLink";
  // What an operation returns when its call did not reach JV-Link or failed there: JV-Link's
  // own code for an internal error.
  static constexpr int kComFailure = -401;

  explicit ComJvLink(const std::wstring& progId = kProgId);

  bool Available() const { return object_.Valid(); }
  // Why JV-Link could not be created ("" when it was).
  const std::string& StartupError() const { return startupError_; }
  // What went wrong in the last failed call ("" when none failed yet).
  const std::string& LastError() const { return lastError_; }
  // True when records are read as bytes (JVGets), false when through JVRead's text.
  bool ReadsBytes();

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

 private:
  // Calls a method returning a number; kComFailure when the call fails.
  int CallLong(const wchar_t* name, VARIANT* args, std::size_t count);
  int ReadBytes(std::string& buffer, std::size_t size, std::string& fileName);
  int ReadText(std::string& buffer, std::size_t size, std::string& fileName);

  mutable DispatchObject object_;
  std::string startupError_;
  mutable std::string lastError_;
  int readsBytes_ = -1;  // -1: not asked yet
};

}  // namespace corvane

#endif
