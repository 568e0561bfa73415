// What a spreadsheet makes of text typed into a cell. Our sheets assign display texts and rely
// on this to get numbers and dates, so the rules are narrow and fixed:
// - after trimming half-width blanks, a signed decimal is a number ("0950", "+4", " 12.3");
// - "yyyy/mm/dd" is a date and "h:mm" / "hh:mm" a time, but only without a leading blank;
// - everything else is text exactly as given, blanks kept; never a formula, and never a date
//   made from a label such as "1-2".
#pragma once

#include <string>
#include <string_view>

namespace corvane::xlsx {

enum class EntryKind { Empty, Number, Date, Time, Text };

struct Entry {
  EntryKind kind = EntryKind::Empty;
  double number = 0;  // the value of a number, the serial of a date or time
};

// `text` must already be clean (see CleanXmlText).
Entry ClassifyEntry(std::string_view text);

// The serial number of a calendar date (1900 date system, with its phantom 29 February 1900);
// -1 when the date does not exist or lies outside 1900-9999.
double DateSerial(int year, int month, int day);

// Drops what XML cannot hold: control characters other than tab, CR and LF, U+FFFE, U+FFFF
// and bytes that are not UTF-8. Returns `text` itself when nothing had to go, else a view of
// `scratch`.
std::string_view CleanXmlText(std::string_view text, std::string& scratch);

}  // namespace corvane::xlsx
