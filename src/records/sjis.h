// Conversion between code page 932 (Shift_JIS as JV-Data writes it) and UTF-8.
// Inside the program all text is UTF-8; CP932 appears only at record and settings-file edges.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// CP932 bytes to UTF-8. Bytes that do not decode become U+FFFD; never throws.
std::string Cp932ToUtf8(std::string_view bytes);

// UTF-8 to CP932 bytes. Characters CP932 cannot hold become "?".
std::string Utf8ToCp932(std::string_view text);

// True for a CP932 lead byte of a double-byte character.
constexpr bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace corvane
