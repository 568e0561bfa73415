/*
 * Converts between CP932 and UTF-8 in both directions, and returns input that is pure ASCII
 * unchanged, because the two encodings agree on it. On Windows the conversion passes through
 * UTF-16 using the code-page APIs; elsewhere a per-thread iconv Converter does it. Input that
 * cannot be converted is replaced, with U+FFFD when decoding and "?" when encoding, and conversion
 * continues after it.
 */
#include "records/sjis.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cerrno>

namespace corvane {
namespace {

// Empty input counts as ASCII.
bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

#ifndef _WIN32
// One converter per direction and thread: iconv_open is far too slow to call per field.
class Converter {
 public:
  // If iconv_open fails, cd_ holds (iconv_t)-1, and Run then returns a single replacement mark for
  // any input.
  Converter(const char* to, const char* from, bool inputIsUtf8 = false)
      : skipUtf8_(inputIsUtf8), cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; on an invalid sequence calls onBad(out) and skips `skip(in)` bytes.
  template <typename OnBad>
  std::string Run(std::string_view in, OnBad onBad) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      onBad(out);
      return out;
    }
    // Resets the shift state at the start of each run, because the thread's converter is reused
    // from call to call.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // The buffer starts at three output bytes per input byte plus 8, and E2BIG doubles it.
    out.resize(in.size() * 3 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      // A return other than -1 means all of the input has been consumed.
      if (r != static_cast<size_t>(-1)) break;
      // The offset is taken before any resize, because resizing can move the buffer and would
      // leave dst pointing at old memory.
      size_t used = static_cast<size_t>(dst - out.data());
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = out.size() - used;
        continue;
      }
      // EILSEQ or EINVAL: mark and step over the offending byte (a whole character where
      // the input is UTF-8).
      std::string mark;
      onBad(mark);
      // Grows the buffer so the mark and some slack always fit.
      if (dstLeft < mark.size() + 8) {
        out.resize(out.size() * 2 + mark.size());
        dst = out.data() + used;
        dstLeft = out.size() - used;
      }
      for (char c : mark) {
        *dst++ = c;
        --dstLeft;
      }
      // For UTF-8 input, the step skips the whole sequence that the lead byte announces, so a lead
      // of 0xE3 skips 3 bytes, clipped to what remains. For CP932 input the step is one byte, so
      // decoding resumes at the second byte of a bad pair.
      size_t step = 1;
      if (skipUtf8_) {
        unsigned char lead = static_cast<unsigned char>(*src);
        step = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (step > srcLeft) step = srcLeft;
      }
      src += step;
      srcLeft -= step;
      // Resets the state again, so the skipped bytes leave no partial character behind.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    // Trims the output to the bytes actually written.
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
  }

 private:
  bool skipUtf8_;
  iconv_t cd_;
};
#endif

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
#ifdef _WIN32
  // As iconv does: a byte that does not decode becomes U+FFFD and decoding goes on after it.
  std::wstring w(bytes.size(), L'\0');
  int wlen = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(),
                                 static_cast<int>(bytes.size()), w.data(), static_cast<int>(w.size()));
  if (wlen <= 0) {
    w.clear();
    for (std::size_t i = 0; i < bytes.size();) {
      // Takes two bytes for a lead byte only when a trail byte follows; a lead byte at the very
      // end is tried alone and becomes U+FFFD.
      const int n = IsCp932LeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
      wchar_t c[2];
      const int got = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data() + i, n, c, 2);
      if (got > 0) {
        w.append(c, static_cast<std::size_t>(got));
        i += static_cast<std::size_t>(n);
      } else {
        w += L'\xFFFD';
        ++i;
      }
    }
    wlen = static_cast<int>(w.size());
  }
  // The first call measures the UTF-8 length, and the second call fills a buffer of exactly that
  // size.
  int len = WideCharToMultiByte(CP_UTF8, 0, w.data(), wlen, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(len), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), wlen, out.data(), len, nullptr, nullptr);
  return out;
#else
  // Each thread gets its own converter, because iconv state cannot be shared between threads.
  thread_local Converter conv("UTF-8", "CP932");
  return conv.Run(bytes, [](std::string& out) { out += kReplacement; });
#endif
}

std::string Utf8ToCp932(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
#ifdef _WIN32
  int wlen = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(wlen), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), w.data(), wlen);
  // CP932 holds no character beyond the basic plane: one "?" per character, as iconv gives.
  std::wstring bmp;
  bmp.reserve(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    // A surrogate pair stands for one character outside the basic plane, so it becomes a single
    // "?" and both units are consumed.
    const bool pair = w[i] >= 0xD800 && w[i] <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 &&
                      w[i + 1] <= 0xDFFF;
    bmp += pair ? L'?' : w[i];
    if (pair) ++i;
  }
  wlen = static_cast<int>(bmp.size());
  int len = WideCharToMultiByte(932, 0, bmp.data(), wlen, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(len), '\0');
  WideCharToMultiByte(932, 0, bmp.data(), wlen, out.data(), len, nullptr, nullptr);
  return out;
#else
  // The true flag makes invalid UTF-8 skip whole sequences, so each bad character becomes one "?".
  thread_local Converter conv("CP932", "UTF-8", true);
  return conv.Run(text, [](std::string& out) { out += '?'; });
#endif
}

}  // namespace corvane
