/*
 * Provides text helpers for fixed-width CP932 columns and record values. They measure and cut text
 * by CP932 byte width, trim blanks, align text in columns, normalise numbers, and do date
 * arithmetic for intervals, digit sums and weekdays. Widths are counted in CP932 bytes, and text
 * is converted with the sjis routines wherever a cut must land on a character boundary.
 * DaysFromDate is the common parser under RotationLabel and WeekdayName.
 */
#include "records/text_routines.h"

#include <chrono>
#include <cmath>

#include "records/sjis.h"

namespace corvane {

// Take the 4-byte CP932 sequence A, X1, X2, B, where X1 X2 is one double-byte character. Start 2
// with length 2 returns the double-byte character. Start 3 with length 2 returns only B, because
// the character begins before the start.
std::string MidBytes(std::string_view text, std::size_t start, std::size_t length) {
  if (start == 0) start = 1;
  const std::string bytes = Utf8ToCp932(text);
  if (start > bytes.size() || length == 0) return {};
  const std::size_t from = start - 1;
  const std::size_t end = from + std::min(length, bytes.size() - from);
  // Keep whole characters only: a cut through a double-byte character drops its lone half.
  std::size_t first = end, last = from;
  for (std::size_t i = 0; i < end;) {
    std::size_t step = IsCp932LeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i >= from && i + step <= end) {
      if (first == end) first = i;
      last = i + step;
    }
    i += step;
  }
  // A range that holds no whole character gives an empty string.
  if (first >= last) return {};
  return Cp932ToUtf8(std::string_view(bytes).substr(first, last - first));
}

std::size_t LenBytes(std::string_view text) {
  // Count from UTF-8 directly: one byte for ASCII and half-width katakana (U+FF61-U+FF9F),
  // two for everything else CP932 holds.
  std::size_t n = 0;
  // Only 3-byte sequences are tested for the half-width range. Sequences of 2 or 4 bytes, a 3-byte
  // sequence cut short at the end, and a stray continuation byte each count as 2.
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++n;
      ++i;
      continue;
    }
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (len == 3 && i + 2 < text.size()) {
      unsigned cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                    (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
      n += (cp >= 0xFF61 && cp <= 0xFF9F) ? 1 : 2;
    } else {
      n += 2;
    }
    i += len;
  }
  return n;
}

std::string_view TrimBlanks(std::string_view text) {
  // Trims only ASCII spaces; a field that is all spaces gives an empty view.
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::size_t e = text.find_last_not_of(' ');
  return text.substr(b, e - b + 1);
}

bool DigitFieldValue(std::string_view field, std::uint64_t& value) {
  // At most 15 digits keeps the value below 10^15, well within uint64_t. On any failure, value is
  // left untouched.
  if (field.empty() || field.size() > 15) return false;
  std::uint64_t v = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  value = v;
  return true;
}

std::string_view TrimPadding(std::string_view text) {
  constexpr std::string_view kWideBlank = "\xE3\x80\x80";
  // Alternates between trimming ASCII spaces and removing one wide blank, from the front first and
  // otherwise from the back, until neither end changes.
  for (;;) {
    text = TrimBlanks(text);
    if (text.starts_with(kWideBlank)) text.remove_prefix(kWideBlank.size());
    else if (text.ends_with(kWideBlank)) text.remove_suffix(kWideBlank.size());
    else return text;
  }
}

namespace {

std::string Align(std::string_view value, std::size_t width, bool right) {
  std::string_view s = TrimBlanks(value);
  // Text that is blank or empty becomes width spaces.
  if (s.empty()) return std::string(width, ' ');
  std::size_t len = LenBytes(s);
  // The cut is not padded, so when a double-byte character straddles the edge, the result is one
  // column shorter than width.
  if (len > width) return MidBytes(s, 1, width);
  std::string pad(width - len, ' ');
  return right ? pad + std::string(s) : std::string(s) + pad;
}

}  // namespace

std::string AlignLeft(std::string_view value, std::size_t width) {
  return Align(value, width, false);
}

std::string AlignRight(std::string_view value, std::size_t width) {
  return Align(value, width, true);
}

std::string LeadingNumber(std::string_view text) {
  // Slices of the text, not a string built a character at a time: statistics sheets call this
  // for every count of every row.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  auto digitsFrom = [&](std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return text.substr(from, end - from);
  };
  std::string_view whole = digitsFrom(i);
  i += whole.size();
  std::string_view frac;
  if (i < text.size() && text[i] == '.') frac = digitsFrom(i + 1);
  const std::size_t z = whole.find_first_not_of('0');
  whole = z == std::string_view::npos ? std::string_view("0") : whole.substr(z);
  const std::size_t fe = frac.find_last_not_of('0');
  frac = fe == std::string_view::npos ? std::string_view() : frac.substr(0, fe + 1);
  // The minus sign is kept only when the value is not zero, so negative zero never appears.
  const bool sign = negative && (whole != "0" || !frac.empty());
  std::string out;
  out.reserve(sign + whole.size() + (frac.empty() ? 0 : frac.size() + 1));
  if (sign) out += '-';
  out += whole;
  if (!frac.empty()) {
    out += '.';
    out += frac;
  }
  return out;
}

// Right-aligns the normalised number; a result longer than width keeps its leftmost width
// characters, so "12345" at width 3 becomes "123".
std::string AlignNumber(std::string_view value, std::size_t width) {
  std::string s = LeadingNumber(value);
  if (s.size() > width) {
    s.resize(width);
    return s;
  }
  s.insert(0, width - s.size(), ' ');
  return s;
}

std::string TrioKey(int a, int b, int c) {
  // A negative number reads as 00, and a number of 100 or more keeps its last two digits.
  auto two = [](int n) {
    std::string s = std::to_string(n < 0 ? 0 : n % 100);
    return s.size() < 2 ? "0" + s : s;
  };
  // Sorts ascending only when all three values differ, so (7, 3, 12) gives "030712", while any
  // repeat keeps the given order.
  if (a != b && b != c && a != c) {
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    if (a > b) std::swap(a, b);
  }
  return two(a) + two(b) + two(c);
}

bool DaysFromDate(std::string_view date, long& days) {
  std::string digits;
  for (char ch : date)
    if (ch != '/') digits += ch;
  // Slashes anywhere are ignored, and exactly 8 digits must remain.
  if (digits.size() != 8) return false;
  for (char ch : digits)
    if (ch < '0' || ch > '9') return false;
  using namespace std::chrono;
  year_month_day ymd{year{std::stoi(digits.substr(0, 4))},
                     month{static_cast<unsigned>(std::stoi(digits.substr(4, 2)))},
                     day{static_cast<unsigned>(std::stoi(digits.substr(6, 2)))}};
  // Rejects impossible dates such as month 13 or day 30 of month 2, which the digit check alone
  // would allow.
  if (!ymd.ok()) return false;
  // Days are counted from the system_clock epoch, so subtracting two results gives the gap in
  // days.
  days = sys_days{ymd}.time_since_epoch().count();
  return true;
}

std::string RotationLabel(std::string_view earlier, std::string_view later) {
  long d1 = 0, d2 = 0;
  if (!DaysFromDate(earlier, d1) || !DaysFromDate(later, d2)) return {};
  // A gap of 21 days gives n = 3 and the label 2 plus the week suffix; a gap of under 7 days gives
  // the first label.
  long n = (d2 - d1) / 7;  // truncation toward zero drops the fraction
  if (n == 0) return "連闘";
  if (n == 1) return "1週";
  if (n >= 2 && n <= 5) return std::to_string(n - 1) + "週";
  // Months are counted as 4.35 weeks, so n = 10 gives lround(9 / 4.35) = 2.
  long m = std::lround(static_cast<double>(n - 1) / 4.35);
  return std::to_string(m) + "ヶ月";
}

int LuckyNumber(std::string_view date) {
  int sum = 0;
  int taken = 0;
  for (char ch : date) {
    if (ch == '/') continue;
    // Non-digit characters still count toward the eight taken but add nothing to the sum.
    if (taken++ == 8) break;
    if (ch >= '0' && ch <= '9') sum += ch - '0';
  }
  // Repeats the digit sum until a single digit remains, so "12345678" sums to 36 and then to 9;
  // empty input gives 0.
  while (sum > 9) {
    int next = 0;
    for (; sum > 0; sum /= 10) next += sum % 10;
    sum = next;
  }
  return sum;
}

std::string WeekdayName(std::string_view date) {
  static constexpr std::string_view kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
  long days = 0;
  if (!DaysFromDate(date, days)) return {};
  std::chrono::weekday wd{std::chrono::sys_days{std::chrono::days{days}}};
  // c_encoding numbers Sunday as 0, so kNames lists the weekdays starting from Sunday.
  return std::string(kNames[wd.c_encoding()]);
}

}  // namespace corvane
