/*
 * Decides whether a number format shows its value as a date or a time. ShowsDate takes the number
 * format id of a cell format, judges the stylesheet's custom code when one is stored under that
 * id, and otherwise checks the built-in id ranges. IsDateFormatCode scans the code once, skipping
 * quoted text, escaped and padding characters, bracketed sections other than elapsed time, and the
 * words General and AM/PM. It returns true at the first date or time letter it finds.
 */
#include "xlsx/date_formats.h"

#include <cctype>

#include "xlsx/styles.h"

namespace corvane::xlsx {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    // The comparison lowers ASCII letters only; the non-ASCII bytes of "G/標準" must match exactly.
    if (Lower(text[at + i]) != Lower(word[i])) return false;
  }
  return true;
}

// "[h]", "[mm]", "[ss]": elapsed time. Everything else in brackets is a colour, a condition or
// a locale.
bool IsElapsedTime(std::string_view inside) {
  if (inside.empty()) return false;
  for (char c : inside) {
    const char l = Lower(c);
    if (l != 'h' && l != 'm' && l != 's') return false;
  }
  return true;
}

}  // namespace

bool IsBuiltInDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool IsDateFormatCode(std::string_view code) {
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    switch (c) {
      case '"': {
        const size_t close = code.find('"', i + 1);
        // An unclosed quote makes the whole code count as no date.
        if (close == std::string_view::npos) return false;
        i = close;
        continue;
      }
      case '\\':
      case '_':
      case '*':
        // Together with the loop's own increment this skips the following character, so "\d" shows
        // a literal d and is no date.
        ++i;  // the next character is literal, or a padding character
        continue;
      case '[': {
        const size_t close = code.find(']', i + 1);
        if (close == std::string_view::npos) return false;
        // "[h]:mm" is a time as soon as the bracket is read, while "[Red]0" jumps past the bracket
        // and goes on scanning.
        if (IsElapsedTime(code.substr(i + 1, close - i - 1))) return true;
        i = close;
        continue;
      }
      default:
        break;
    }
    if (StartsWithNoCase(code, i, "general")) {
      // The loop's increment adds the seventh step, so all of "general" is passed over and its
      // letters e and g never count.
      i += 6;
      continue;
    }
    if (StartsWithNoCase(code, i, "G/標準")) {
      i += std::string_view("G/標準").size() - 1;
      continue;
    }
    if (StartsWithNoCase(code, i, "am/pm")) {
      i += 4;
      continue;
    }
    if (StartsWithNoCase(code, i, "a/p")) {
      i += 2;
      continue;
    }
    const char l = Lower(c);
    // "0.00E+00" is scientific notation, not the era year.
    if (l == 'e' && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-')) continue;
    if (l == 'y' || l == 'm' || l == 'd' || l == 'h' || l == 's' || l == 'e' || l == 'g') return true;
  }
  return false;
}

bool StyleSheet::ShowsDate(uint32_t xf) const {
  const int id = Format(xf).numberFormat;
  const auto custom = numberFormats_.find(id);
  // A custom code overrides the built-in meaning of its id, so "General" stored under id 14 is not
  // a date.
  return custom != numberFormats_.end() ? IsDateFormatCode(custom->second) : IsBuiltInDateFormat(id);
}

}  // namespace corvane::xlsx
