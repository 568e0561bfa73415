/*
 * On Windows, forwards each JvLink call by name to a COM automation object. Arguments are wrapped
 * as VARIANTs and CallLong invokes the method and converts its numeric result. Any COM failure
 * becomes kComFailure, with the reason in lastError_. Strings are converted from UTF-8 to wide
 * text and back, except records, which reach the caller as CP932 bytes. JVRead uses the byte-array
 * method JVGets when the object has it, checked once, and the text method JVRead otherwise. Both
 * copy the record through PlaceRecord, so the caller's buffer looks the same either way.
 */
#ifdef _WIN32

#include "jvlink/com_jv_link.h"

#include <algorithm>
#include <cstring>

#include "jvlink/wide_text.h"

namespace corvane {
namespace {

// Places a record's bytes at the start of the caller's buffer, NUL after them, keeping the
// buffer at least the size JV-Link's callers hand in.
int PlaceRecord(std::string& buffer, std::size_t size, const char* bytes, std::size_t length) {
  // With `size` 0 and a 300-byte record the buffer holds at least 301 bytes; it only grows.
  const std::size_t want = std::max({size, JvLink::kReadBufferSize, length + 1});
  if (buffer.size() < want) buffer.resize(want, '\0');
  if (length > 0) std::memcpy(buffer.data(), bytes, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

// JVRead's text up to its first NUL: a buffer handed back padded holds no record there.
std::wstring_view RecordText(std::wstring_view text) {
  const std::size_t nul = text.find(L'\0');
  return nul == std::wstring_view::npos ? text : text.substr(0, nul);
}

}  // namespace

ComJvLink::ComJvLink(const std::wstring& progId) {
  // When creation fails the object stays invalid, and every later call through CallLong reports
  // startupError_.
  if (!object_.Create(progId, startupError_))
    startupError_ = "JV-Link がインストールされていないか登録されていません (" + startupError_ +
                    ")。保存済みのデータだけを使います。";
}

bool ComJvLink::ReadsBytes() {
  // readsBytes_ starts below 0 for "not asked yet", so the object is queried once.
  if (readsBytes_ < 0) readsBytes_ = object_.Has(L"JVGets") ? 1 : 0;
  return readsBytes_ == 1;
}

int ComJvLink::CallLong(const wchar_t* name, VARIANT* args, std::size_t count) {
  // No object means no call; the startup error becomes the last error.
  if (!object_.Valid()) {
    lastError_ = startupError_;
    return kComFailure;
  }
  VariantResult result;
  if (FAILED(object_.Invoke(name, DISPATCH_METHOD, args, count, result.Ptr(), lastError_)))
    return kComFailure;
  LONG value = 0;
  // A result that is not a number counts as a failure, with the method's name in the message.
  if (!result.AsLong(value)) {
    lastError_ = WideToUtf8(name) + ": 戻り値が数値ではありません";
    return kComFailure;
  }
  return static_cast<int>(value);
}

int ComJvLink::JVInit(const std::string& sid) {
  const Bstr text(Utf8ToWide(sid));
  VARIANT args[] = {TextArg(text)};
  return CallLong(L"JVInit", args, 1);
}

int ComJvLink::JVSetUIProperties() { return CallLong(L"JVSetUIProperties", nullptr, 0); }

std::string ComJvLink::SavePath() const {
  if (!object_.Valid()) return {};
  VariantResult result;
  std::wstring path;
  if (FAILED(object_.Invoke(L"m_savepath", DISPATCH_PROPERTYGET, nullptr, 0, result.Ptr(),
                            lastError_)) ||
      !result.AsText(path))
    return {};
  return WideToUtf8(path);
}

int ComJvLink::JVOpen(const std::string& dataspec, const std::string& fromtime, int option,
                      int& readCount, int& downloadCount, std::string& lastFileTimestamp) {
  const Bstr dataspecText(Utf8ToWide(dataspec)), from(Utf8ToWide(fromtime));
  LONG reads = 0, downloads = 0;
  Bstr last;
  VARIANT args[] = {TextArg(dataspecText),   TextArg(from),       LongArg(option),
                    LongRef(&reads), LongRef(&downloads), TextRef(last)};
  const int r = CallLong(L"JVOpen", args, 6);
  // The out values are copied whatever the result, so the caller sees what came back even on
  // failure.
  readCount = static_cast<int>(reads);
  downloadCount = static_cast<int>(downloads);
  lastFileTimestamp = WideToUtf8(last.View());
  return r;
}

int ComJvLink::JVStatus() { return CallLong(L"JVStatus", nullptr, 0); }

int ComJvLink::JVRead(std::string& buffer, std::size_t size, std::string& fileName) {
  // Without an object ReadText runs, and CallLong reports the startup error.
  if (object_.Valid() && ReadsBytes()) return ReadBytes(buffer, size, fileName);
  return ReadText(buffer, size, fileName);
}

int ComJvLink::ReadBytes(std::string& buffer, std::size_t size, std::string& fileName) {
  SAFEARRAY* bytes = nullptr;
  // The length is capped at the largest positive LONG.
  LONG length = static_cast<LONG>(std::min<std::size_t>(size, 0x7fffffff));
  Bstr name;
  VARIANT args[] = {BytesRef(&bytes), LongRef(&length), TextRef(name)};
  const int r = CallLong(L"JVGets", args, 3);
  fileName = WideToUtf8(name.View());
  int placed = r;
  if (r > 0) {
    // The record is what the array holds, never more than the count JV-Link returned.
    void* data = nullptr;
    // Only a one-dimensional array whose data can be reached is read.
    if (bytes && SafeArrayGetDim(bytes) == 1 && SUCCEEDED(SafeArrayAccessData(bytes, &data))) {
      LONG lower = 0, upper = -1;
      SafeArrayGetLBound(bytes, 1, &lower);
      SafeArrayGetUBound(bytes, 1, &upper);
      // The copy is the smaller of the element count and the returned count: 500 elements with a
      // result of 480 copy 480 bytes.
      const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(upper - lower + 1),
                                                  static_cast<std::size_t>(r));
      placed = PlaceRecord(buffer, size, static_cast<const char*>(data), n);
      SafeArrayUnaccessData(bytes);
    } else {
      lastError_ = "JVGets: 読み込んだデータがバイト配列ではありません";
      placed = kComFailure;
    }
  }
  // The array is destroyed on every path that received one.
  if (bytes) SafeArrayDestroy(bytes);
  return placed;
}

int ComJvLink::ReadText(std::string& buffer, std::size_t size, std::string& fileName) {
  // The buffer goes in as `size` NUL characters, as JV-Link's callers hand it.
  Bstr text(std::wstring(std::min<std::size_t>(size, kReadBufferSize), L'\0'));
  LONG length = static_cast<LONG>(std::min<std::size_t>(size, 0x7fffffff));
  Bstr name;
  VARIANT args[] = {TextRef(text), LongRef(&length), TextRef(name)};
  const int r = CallLong(L"JVRead", args, 3);
  fileName = WideToUtf8(name.View());
  // Errors, end of data and file boundaries pass through unchanged, and the buffer is left as it
  // was.
  if (r <= 0) return r;
  // Only the text before the first NUL is a record. It is converted back to CP932, the record
  // bytes' own encoding.
  const std::string record = WideToCp932(RecordText(text.View()));
  return PlaceRecord(buffer, size, record.data(), record.size());
}

int ComJvLink::JVSkip() { return CallLong(L"JVSkip", nullptr, 0); }

int ComJvLink::JVFiledelete(const std::string& fileName) {
  const Bstr name(Utf8ToWide(fileName));
  VARIANT args[] = {TextArg(name)};
  return CallLong(L"JVFiledelete", args, 1);
}

int ComJvLink::JVRTOpen(const std::string& dataspec, const std::string& key) {
  const Bstr dataspecText(Utf8ToWide(dataspec)), k(Utf8ToWide(key));
  VARIANT args[] = {TextArg(dataspecText), TextArg(k)};
  return CallLong(L"JVRTOpen", args, 2);
}

int ComJvLink::JVClose() { return CallLong(L"JVClose", nullptr, 0); }

}  // namespace corvane

#endif
