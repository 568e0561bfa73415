// Small text forms the race sheets show: dates in Japanese short form, full-width digits, the
// two-digit forms of the "00" number format, and horse names in half-width characters.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// "yyyy/mm/dd" as "yy年mm月dd日" ("2024/05/26" gives "24年05月26日"); "" for anything else.
std::string ShortJapaneseDate(std::string_view slashedDate);

// A digit 0-9 as its full-width character ("１"); "" outside 0-9.
std::string FullWidthDigit(int digit);
// Every half-width digit of `text` as its full-width character ("12" gives "１２"); other
// characters stay.
std::string FullWidthDigits(std::string_view text);

// The "00" number format of a text: a number of at most two digits gets a leading zero
// ("3" gives "03"), longer numbers stay as they are; text that is no number is returned as
// it is (a blank placing stays blank).
std::string TwoDigitText(std::string_view text);

// The number a text of digits holds, leading and trailing half-width blanks allowed; 0 for
// a blank or anything that is not plain digits. Counts and race numbers of records.
int PlainNumber(std::string_view text);

// " 05 name 16": a horse's number, its name and the size of its field, as the status bar
// shows them while a sheet is written.
std::string HorseStatus(std::string_view number, std::string_view name, std::string_view field);

// `head` followed by `tail`, in one allocation.
std::string Joined(std::string_view head, std::string_view tail);

// Full-width letters, digits, signs and katakana as their half-width forms; a voiced
// katakana becomes its base form and the voicing mark ("ガ" gives "ｶﾞ"). Characters without a
// half-width form (kanji, hiragana, ヶ) stay as they are.
std::string NarrowText(std::string_view text);

}  // namespace corvane
