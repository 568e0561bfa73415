/*
 * Converts between UTF-8 or CP932 bytes and Windows UTF-16 strings with the Win32 conversion
 * calls, on Windows builds only. Each conversion calls twice: once to learn the output length,
 * then once to fill a buffer of exactly that length.
 */
#ifdef _WIN32

#include "jvlink/wide_text.h"

#include <windows.h>

namespace corvane {
namespace {

std::string FromWide(UINT codePage, std::wstring_view text) {
  if (text.empty()) return {};
  const int wlen = static_cast<int>(text.size());
  const int len = WideCharToMultiByte(codePage, 0, text.data(), wlen, nullptr, 0, nullptr, nullptr);
  // A length of zero or less, from a failure or invalid input, gives an empty string.
  std::string out(static_cast<std::size_t>(len > 0 ? len : 0), '\0');
  if (len > 0) WideCharToMultiByte(codePage, 0, text.data(), wlen, out.data(), len, nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int n = static_cast<int>(text.size());
  const int len = MultiByteToWideChar(CP_UTF8, 0, text.data(), n, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(len > 0 ? len : 0), L'\0');
  if (len > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), n, out.data(), len);
  return out;
}

std::string WideToUtf8(std::wstring_view text) { return FromWide(CP_UTF8, text); }

std::string WideToCp932(std::wstring_view text) { return FromWide(932, text); }

}  // namespace corvane

#endif
