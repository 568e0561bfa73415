/*
 * Turns race-record text into the forms the sheets show: slashed dates as short Japanese dates,
 * ASCII digits as full-width digits, digit strings as two-digit text or an int, and full-width
 * characters as half-width ones. NarrowText is the only routine that walks UTF-8. It decodes each
 * character with Decode, maps it through the katakana table or the sign list, and encodes the
 * result again with Append. The other routines work byte by byte, so multi-byte characters pass
 * through them unchanged.
 */
#include "sheets/shared/sheet_text.h"

#include <array>
#include <cstdint>

#include "records/text_routines.h"

namespace corvane {
namespace {

bool AllDigits(std::string_view text) {
  // An empty text is not a number, so PlainNumber and TwoDigitText reject blanks here; only ASCII
  // digits count.
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Half-width katakana of U+30A1 (ァ) to U+30F6 (ヶ): the low byte of the U+FFxx form (0: none)
// and the mark that follows it (1 voiced ﾞ, 2 semi-voiced ﾟ).
struct NarrowKana {
  uint8_t low;
  uint8_t mark;
};
// Indexed by code point minus U+30A1, so the 0x56 entries run exactly from U+30A1 to U+30F6; an
// entry whose low byte is 0 leaves that character unchanged.
constexpr std::array<NarrowKana, 0x56> kKatakana = {{
    {0x67, 0}, {0x71, 0}, {0x68, 0}, {0x72, 0}, {0x69, 0}, {0x73, 0}, {0x6A, 0}, {0x74, 0},  // ァ-エ
    {0x6B, 0}, {0x75, 0}, {0x76, 0}, {0x76, 1}, {0x77, 0}, {0x77, 1}, {0x78, 0}, {0x78, 1},  // ォ-グ
    {0x79, 0}, {0x79, 1}, {0x7A, 0}, {0x7A, 1}, {0x7B, 0}, {0x7B, 1}, {0x7C, 0}, {0x7C, 1},  // ケ-ジ
    {0x7D, 0}, {0x7D, 1}, {0x7E, 0}, {0x7E, 1}, {0x7F, 0}, {0x7F, 1}, {0x80, 0}, {0x80, 1},  // ス-ダ
    {0x81, 0}, {0x81, 1}, {0x6F, 0}, {0x82, 0}, {0x82, 1}, {0x83, 0}, {0x83, 1}, {0x84, 0},  // チ-ト
    {0x84, 1}, {0x85, 0}, {0x86, 0}, {0x87, 0}, {0x88, 0}, {0x89, 0}, {0x8A, 0}, {0x8A, 1},  // ド-バ
    {0x8A, 2}, {0x8B, 0}, {0x8B, 1}, {0x8B, 2}, {0x8C, 0}, {0x8C, 1}, {0x8C, 2}, {0x8D, 0},  // パ-ヘ
    {0x8D, 1}, {0x8D, 2}, {0x8E, 0}, {0x8E, 1}, {0x8E, 2}, {0x8F, 0}, {0x90, 0}, {0x91, 0},  // ベ-ム
    {0x92, 0}, {0x93, 0}, {0x6C, 0}, {0x94, 0}, {0x6D, 0}, {0x95, 0}, {0x6E, 0}, {0x96, 0},  // メ-ヨ
    {0x97, 0}, {0x98, 0}, {0x99, 0}, {0x9A, 0}, {0x9B, 0}, {0x00, 0}, {0x9C, 0}, {0x00, 0},  // ラ-ヰ
    {0x00, 0}, {0x66, 0}, {0x9D, 0}, {0x73, 1}, {0x00, 0}, {0x00, 0},                        // ヱ-ヶ
}};

// Other full-width characters with a half-width form.
struct NarrowSign {
  char32_t wide;
  char32_t narrow;
};
constexpr NarrowSign kSigns[] = {
    {0x3000, U' '},    {0x3001, 0xFF64}, {0x3002, 0xFF61}, {0x300C, 0xFF62}, {0x300D, 0xFF63},
    {0x309B, 0xFF9E},  {0x309C, 0xFF9F}, {0x30FB, 0xFF65}, {0x30FC, 0xFF70},
};

// Decodes one UTF-8 character at `i`; `size` gets its length. Bytes that are not valid UTF-8
// come back one at a time as themselves.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& size) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char c = byte(0);
  size = 1;
  if (c < 0x80) return c;
  // The lead byte gives the length: from 0xC0 two bytes, from 0xE0 three, from 0xF0 four; a byte
  // from 0x80 to 0xBF starts nothing and comes back alone.
  std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (need == 0 || i + need > text.size()) return c;
  // The mask keeps the lead byte's payload bits: for three bytes 0x7F >> 3 is 0x0F, so E3 82 AC
  // gives 3, then 0xC2, then U+30AC.
  char32_t cp = c & (0x7F >> need);
  for (std::size_t k = 1; k < need; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return c;
    cp = (cp << 6) | (byte(k) & 0x3F);
  }
  size = need;
  return cp;
}

// Encodes the code point as 1 to 4 UTF-8 bytes chosen by range; U+FF10 becomes EF BC 90.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string ShortJapaneseDate(std::string_view date) {
  if (date.size() != 10 || date[4] != '/' || date[7] != '/' || !AllDigits(date.substr(0, 4)) ||
      !AllDigits(date.substr(5, 2)) || !AllDigits(date.substr(8, 2)))
    return {};
  // Only the shape is checked, not the month or day, so "2024/13/40" gives "24年13月40日".
  std::string out(date.substr(2, 2));
  out += "年";
  out += date.substr(5, 2);
  out += "月";
  out += date.substr(8, 2);
  out += "日";
  return out;
}

std::string FullWidthDigit(int digit) {
  if (digit < 0 || digit > 9) return {};
  std::string out;
  Append(out, static_cast<char32_t>(0xFF10 + digit));
  return out;
}

std::string FullWidthDigits(std::string_view text) {
  std::string out;
  // Each digit grows to three UTF-8 bytes; every other byte, including the pieces of multi-byte
  // characters, is copied one by one and so survives.
  out.reserve(text.size() * 3);
  for (char c : text) {
    if (c >= '0' && c <= '9') Append(out, static_cast<char32_t>(0xFF10 + (c - '0')));
    else out += c;
  }
  return out;
}

std::string TwoDigitText(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  // The untrimmed text comes back when the trimmed part is not all digits. Leading zeros are
  // dropped but one digit is always kept, so "007" gives "07", "000" gives "00" and "123" stays
  // "123".
  if (!AllDigits(trimmed)) return std::string(text);
  std::size_t first = 0;
  while (first + 1 < trimmed.size() && trimmed[first] == '0') ++first;
  const std::string_view digits = trimmed.substr(first);
  return digits.size() >= 2 ? std::string(digits) : Joined("0", digits);
}

int PlainNumber(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  // Nine digits at most keep the value within int (999999999); "0" and a refused text both give 0.
  if (!AllDigits(trimmed) || trimmed.size() > 9) return 0;
  int value = 0;
  for (char c : trimmed) value = value * 10 + (c - '0');
  return value;
}

std::string HorseStatus(std::string_view number, std::string_view name, std::string_view field) {
  std::string text(" ");
  text.append(number).append(" ").append(name).append(" ").append(field);
  return text;
}

std::string Joined(std::string_view head, std::string_view tail) {
  std::string out;
  out.reserve(head.size() + tail.size());
  out.append(head).append(tail);
  return out;
}

std::string NarrowText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t size = 1;
    const char32_t cp = Decode(text, i, size);
    if (size == 1 && cp >= 0x80) {
      out += text[i];  // a stray byte: keep it
    } else if (cp >= 0xFF01 && cp <= 0xFF5E) {
      // U+FF01 to U+FF5E sit 0xFEE0 above ASCII 0x21 to 0x7E, so "Ａ" (U+FF21) becomes "A".
      out += static_cast<char>(cp - 0xFEE0);
    } else if (cp >= 0x30A1 && cp <= 0x30F6 && kKatakana[cp - 0x30A1].low != 0) {
      const NarrowKana kana = kKatakana[cp - 0x30A1];
      Append(out, 0xFF00 + kana.low);
      // A mark of 1 adds U+FF9E after the base kana, and a mark of 2 adds U+FF9F.
      if (kana.mark != 0) Append(out, kana.mark == 1 ? 0xFF9E : 0xFF9F);
    } else {
      char32_t narrow = cp;
      for (const NarrowSign& sign : kSigns)
        if (sign.wide == cp) narrow = sign.narrow;
      Append(out, narrow);
    }
    i += size;
  }
  return out;
}

}  // namespace corvane
