// Byte-based text routines shared by readers, lists and sheet writers. Widths and positions
// count CP932 bytes: a double-byte character is 2, ASCII and half-width katakana are 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace corvane {

// `length` bytes from 1-based byte `start` of the CP932 form of `text`.
std::string MidBytes(std::string_view text, std::size_t start, std::size_t length);

// Number of bytes of `text` in CP932.
std::size_t LenBytes(std::string_view text);

std::string AlignLeft(std::string_view value, std::size_t width);
std::string AlignRight(std::string_view value, std::size_t width);
std::string AlignNumber(std::string_view value, std::size_t width);

template <typename N>
  requires std::is_arithmetic_v<N>
std::string AlignLeft(N value, std::size_t width) {
  return AlignLeft(std::string_view(std::to_string(value)), width);
}
template <typename N>
  requires std::is_arithmetic_v<N>
std::string AlignRight(N value, std::size_t width) {
  return AlignRight(std::string_view(std::to_string(value)), width);
}
template <typename N>
  requires std::is_arithmetic_v<N>
std::string AlignNumber(N value, std::size_t width) {
  return AlignNumber(std::string_view(std::to_string(value)), width);
}

// The number a text begins with, in shortest form ("007" is "7", "12.50" is "12.5"); "0" when
// the text does not begin with a number.
std::string LeadingNumber(std::string_view text);

// Half-width blanks removed at both ends; full-width blanks stay.
std::string_view TrimBlanks(std::string_view text);
// The value of a field of 1 to 15 ASCII digits and nothing else (fifteen digits are exact in a
// double); false for anything else. Sheets put such count and odds fields into their cells as
// numbers without making and reading back their text.
bool DigitFieldValue(std::string_view field, std::uint64_t& value);
// Trims half-width and full-width blanks from both ends: the padding of Japanese names.
std::string_view TrimPadding(std::string_view text);

// Six-character key of a trio: the numbers as two digits in ascending order when all three
// differ, in argument order otherwise.
std::string TrioKey(int a, int b, int c);

// Interval label between an earlier and a later date, both "yyyy/mm/dd".
std::string RotationLabel(std::string_view earlier, std::string_view later);

// Digit sum of a date (yyyymmdd or yyyy/mm/dd) folded to one digit; non-digits count 0.
int LuckyNumber(std::string_view date);

// One-character weekday ("日" ... "土") of a date given as "yyyy/mm/dd" or yyyymmdd; empty
// when the text is not a valid date.
std::string WeekdayName(std::string_view date);

// Days since 1970-01-01 of "yyyy/mm/dd" or yyyymmdd; false when not a valid date.
bool DaysFromDate(std::string_view date, long& days);

}  // namespace corvane
