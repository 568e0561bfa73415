/*
 * Turns typed cell text into a number, date, time or text entry, and strips from text what XML
 * cannot hold. ClassifyEntry trims blanks, then tries a signed decimal, a slash date and an
 * hour:minute time in that order, with text as the fallback. Dates go through DateSerial, which
 * counts days from 1899-12-30 and folds in the 1900 system's phantom leap day. CleanXmlText stands
 * apart and keeps no state: it copies into the caller's scratch string only when some byte must be
 * dropped.
 */
#include "xlsx/typed_entry.h"

#include <charconv>

namespace corvane::xlsx {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Digits(std::string_view text) {
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// [+-]? (digits [. digits?] | . digits)
bool ParseDecimal(std::string_view text, double& value) {
  // The shape is checked by hand first. std::from_chars then converts from just after the sign,
  // because it does not accept a leading '+', and the sign is applied afterwards. Example: for
  // "+4", start is 1 and from_chars reads 4.
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t start = i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // digits counts both sides of the point, so a lone "." or "-" fails while "5." and ".5" pass.
  if (i != text.size() || digits == 0) return false;
  const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if (negative) value = -value;
  if (value == 0) value = 0;  // no negative zero
  return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

bool ParseDate(std::string_view text, double& serial) {
  // Only the exact "yyyy/mm/dd" shape is accepted, with two-digit month and day, so "2024/1/5" is
  // text. Range and existence are left to DateSerial, whose -1 makes this fail: for example
  // "2023/02/29" or "0950/01/01".
  if (text.size() != 10 || text[4] != '/' || text[7] != '/') return false;
  const std::string_view year = text.substr(0, 4), month = text.substr(5, 2), day = text.substr(8, 2);
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return false;
  serial = DateSerial(Digits(year), Digits(month), Digits(day));
  return serial >= 0;
}

bool ParseTime(std::string_view text, double& serial) {
  const size_t colon = text.find(':');
  // The colon must sit at index 1 or 2, giving one or two hour digits, and minutes must be exactly
  // two digits. Example: "9:05" gives (9*60+5)/1440 = 545/1440 of a day, while "24:00" and "9:60"
  // fail.
  if (colon == std::string_view::npos || colon == 0 || colon > 2) return false;
  const std::string_view hours = text.substr(0, colon), minutes = text.substr(colon + 1);
  if (!AllDigits(hours) || minutes.size() != 2 || !AllDigits(minutes)) return false;
  const int h = Digits(hours), m = Digits(minutes);
  if (h > 23 || m > 59) return false;
  serial = (h * 60 + m) / 1440.0;
  return true;
}

}  // namespace

double DateSerial(int year, int month, int day) {
  // Month 0 and day 0 are caught here, before DaysInMonth uses the month to index its table.
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return -1;
  if (day > DaysInMonth(year, month)) return -1;
  // Example: 1900-01-01 gives 2 days and is stored as 1, and 1900-02-28 gives 60 and is stored as
  // 59. 1900-03-01 gives 61 and is kept, so serial 60 is never returned.
  const long long days = DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30);
  // Serials before March 1900 are one lower: the 1900 system counts a 29 February 1900.
  return static_cast<double>(days < 61 ? days - 1 : days);
}

Entry ClassifyEntry(std::string_view text) {
  if (text.empty()) return {EntryKind::Empty, 0};
  std::string_view trimmed = text;
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  Entry entry{EntryKind::Text, 0};
  if (trimmed.empty()) return entry;
  // Numbers are tried on the trimmed text. Date and time also require the untrimmed text to start
  // without a blank, so " 2024/01/05" stays text while "2024/01/05 " is a date.
  if (ParseDecimal(trimmed, entry.number)) {
    entry.kind = EntryKind::Number;
  } else if (text.front() != ' ' && ParseDate(trimmed, entry.number)) {
    entry.kind = EntryKind::Date;
  } else if (text.front() != ' ' && ParseTime(trimmed, entry.number)) {
    entry.kind = EntryKind::Time;
  } else {
    // A failed ParseDate leaves -1 in number, so it is reset and a Text entry carries 0.
    entry.number = 0;
  }
  return entry;
}

std::string_view CleanXmlText(std::string_view text, std::string& scratch) {
  // Plain printable ASCII is the common case: nothing to do.
  size_t i = 0;
  // Stops at the first byte needing work: a control byte other than tab, LF or CR, or any byte at
  // or above 0x80. If there is none, text itself is returned and scratch is left untouched.
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 ? (c != '\t' && c != '\n' && c != '\r') : c >= 0x80) break;
  }
  if (i == text.size()) return text;

  // From here on the result is a view of scratch, valid only while scratch lives unchanged. The
  // clean prefix is copied once.
  scratch.assign(text.data(), i);
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') scratch.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // A multi-byte sequence: keep it only when it is well-formed UTF-8 of an XML character.
    size_t length = 0;
    unsigned int code = 0;
    // Lead bytes 0x80–0xC1 and 0xF5–0xFF keep length 0 and are dropped. Starting two-byte leads at
    // 0xC2 already rules out overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) length = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) length = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) length = 4, code = c & 0x07;
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    if (valid) {
      const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
      const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
      valid = !overlong && !surrogate && code <= 0x10FFFF && code != 0xFFFE && code != 0xFFFF;
    }
    if (valid) {
      scratch.append(text.data() + i, length);
      i += length;
    } else {
      // An invalid sequence drops only its first byte. Any continuation bytes after it then fail
      // as leads, one at a time.
      ++i;
    }
  }
  return scratch;
}

}  // namespace corvane::xlsx
