/*
 * Builds fixed-length JV-Data records in a string of CP932 bytes. The constructor lays out a blank
 * record, and PlaceOf or Ref turns a member name and index into a 1-based byte span. The Set,
 * SetKanji, Fill, Put and SetAt methods pad a value to that span and write it. Each write passes a
 * range check that keeps the type in bytes 1-2 and the closing CR LF untouched, and any misuse
 * throws std::logic_error naming the record type.
 */
#include "tools/record_builder.h"

#include <algorithm>
#include <stdexcept>

#include "jvlink/record_lengths.h"
#include "records/sjis.h"

namespace corvane {
namespace {

[[noreturn]] void Fail(const RecordLayout& layout, std::string_view what) {
  throw std::logic_error("record builder " + std::string(layout.Type()) + ": " + std::string(what));
}

// Empty input does not count as digits, so empty text gets blank padding rather than zeros.
bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// True when the CP932 bytes hold a double-byte character.
bool HasDoubleByte(std::string_view cp932) {
  for (unsigned char c : cp932)
    if (IsCp932LeadByte(c)) return true;
  return false;
}

// The CP932 full-width space, two bytes wide.
constexpr std::string_view kFullWidthBlank = "\x81\x40";

}  // namespace

RecordBuilder::RecordBuilder(const RecordLayout& layout) : layout_(&layout) {
  const std::size_t length = layout.Length();
  if (layout.Type().size() != 2) Fail(layout, "layout without a record type");
  // Rejects a length that RecordLengthFits refuses for the type, and any type whose current record
  // length is 0.
  if (!RecordLengthFits(layout.Type(), length) || CurrentRecordLength(layout.Type()) == 0)
    Fail(layout, "layout length " + std::to_string(length) + " is not a length of its type");
  bytes_.assign(length, ' ');
  bytes_.replace(0, 2, layout.Type());
  // The last two bytes are CR LF, and Put refuses any field that reaches them.
  bytes_[length - 2] = '\r';
  bytes_[length - 1] = '\n';
}

RecordBuilder::RecordBuilder(std::string_view type, std::size_t length)
    : RecordBuilder(BuilderLayout(type, length)) {}

RecordBuilder::Place RecordBuilder::PlaceOf(std::string_view member, int index) const {
  const Member* m = layout_->Find(member);
  if (!m) Fail(*layout_, "no member " + std::string(member));
  if (m->derive || m->len == 0) Fail(*layout_, std::string(member) + " is computed, not a field");
  std::size_t pos = m->pos;
  if (m->Indexed()) {
    if (index < m->first || index > m->last)
      Fail(*layout_, std::string(member) + " has no index " + std::to_string(index));
    // Indexed members are repeated cells: with pos 10, stride 5 and first 1, index 3 starts at 10
    // + 5*2 = 20.
    pos += m->stride * static_cast<std::size_t>(index - m->first);
  } else if (index != 0) {
    Fail(*layout_, std::string(member) + " takes no index");
  }
  return {pos, m->len};
}

void RecordBuilder::Put(Place place, std::string_view cp932, std::string_view what) {
  // Positions are 1-based, so pos 0 is refused. In a 100-byte record a field may end at byte 98 at
  // most, since bytes 99 and 100 hold CR LF.
  if (place.pos == 0 || place.pos + place.len - 1 > bytes_.size() - 2)
    Fail(*layout_, std::string(what) + " lies outside the record");
  if (cp932.size() != place.len)
    Fail(*layout_, std::string(what) + ": " + std::to_string(cp932.size()) + " bytes for a field of " +
                       std::to_string(place.len));
  bytes_.replace(place.pos - 1, place.len, cp932);
}

namespace {

// Pads CP932 text to `len` by its content; empty when it does not fit.
std::string Padded(std::string bytes, std::size_t len, bool kanji) {
  if (bytes.size() > len) return {};
  if (bytes.size() == len) return bytes;
  // Plain digits are right-aligned with zeros, so "5" into 3 bytes becomes "005". SetKanji passes
  // kanji=true and skips this, so its digits are blank-padded.
  if (!kanji && AllDigits(bytes)) return std::string(len - bytes.size(), '0') + bytes;
  // Double-byte text gets full-width blanks while two bytes still fit, then one half-width blank
  // fills an odd remainder. For example, 4 bytes into 9 reach 8 after two full-width blanks, then
  // 9 with a space.
  if (kanji || HasDoubleByte(bytes)) {
    while (bytes.size() + 2 <= len) bytes += kFullWidthBlank;
  }
  bytes.resize(len, ' ');
  return bytes;
}

}  // namespace

RecordBuilder& RecordBuilder::Set(std::string_view member, std::string_view text) {
  return Set(member, 0, text);
}

RecordBuilder& RecordBuilder::Set(std::string_view member, int index, std::string_view text) {
  const Place p = PlaceOf(member, index);
  const std::string bytes = Utf8ToCp932(text);
  // Length is checked on the CP932 bytes, not the UTF-8 text, so a kanji counts as two bytes.
  if (bytes.size() > p.len)
    Fail(*layout_, std::string(member) + ": \"" + std::string(text) + "\" is longer than " +
                       std::to_string(p.len) + " bytes");
  Put(p, Padded(bytes, p.len, false), member);
  return *this;
}

RecordBuilder& RecordBuilder::Set(std::string_view member, long long number) {
  return Set(member, 0, number);
}

RecordBuilder& RecordBuilder::Set(std::string_view member, int index, long long number) {
  if (number < 0) Fail(*layout_, std::string(member) + ": negative number");
  const Place p = PlaceOf(member, index);
  const std::string digits = std::to_string(number);
  if (digits.size() > p.len)
    Fail(*layout_, std::string(member) + ": " + digits + " does not fit " + std::to_string(p.len));
  // Number fields are zero-filled from the left, so 0 into a 4-byte field gives "0000".
  Put(p, std::string(p.len - digits.size(), '0') + digits, member);
  return *this;
}

RecordBuilder& RecordBuilder::SetKanji(std::string_view member, std::string_view text, int index) {
  const Place p = PlaceOf(member, index);
  const std::string bytes = Utf8ToCp932(text);
  if (bytes.size() > p.len)
    Fail(*layout_, std::string(member) + ": \"" + std::string(text) + "\" is too long");
  Put(p, Padded(bytes, p.len, true), member);
  return *this;
}

RecordBuilder& RecordBuilder::Fill(std::string_view member, char c, int index) {
  const Place p = PlaceOf(member, index);
  Put(p, std::string(p.len, c), member);
  return *this;
}

RecordBuilder::FieldRef RecordBuilder::Ref(std::string_view member) const {
  const Member* m = layout_->Find(member);
  if (!m) Fail(*layout_, "no member " + std::string(member));
  if (m->derive || m->len == 0) Fail(*layout_, std::string(member) + " is computed, not a field");
  // Checks the span of every index once, from the first cell to the end of the last, so the Put
  // overloads that take a FieldRef only need to check the index.
  if (m->pos == 0 || m->pos + m->len - 1 + (m->Indexed() ? m->stride * static_cast<std::size_t>(m->last - m->first) : 0) >
                         bytes_.size() - 2)
    Fail(*layout_, std::string(member) + " lies outside the record");
  // Members without an index get first and last 0, so only index 0 passes Put.
  return {m->pos, m->len, m->stride, m->Indexed() ? m->first : 0, m->Indexed() ? m->last : 0};
}

RecordBuilder& RecordBuilder::Put(const FieldRef& f, int index, long long number) {
  if (index < f.first || index > f.last || number < 0) Fail(*layout_, "cell " + std::to_string(index) + " out of range");
  char* at = bytes_.data() + f.pos - 1 + f.stride * static_cast<std::size_t>(index - f.first);
  // Digits are written from the right; anything left of number after len digits means it was too
  // wide.
  for (std::size_t i = f.len; i-- > 0;) {
    at[i] = static_cast<char>('0' + number % 10);
    number /= 10;
  }
  if (number != 0) Fail(*layout_, "number does not fit its cell");
  return *this;
}

RecordBuilder& RecordBuilder::Put(const FieldRef& f, int index, std::string_view ascii) {
  const bool ascii7 = std::all_of(ascii.begin(), ascii.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (index < f.first || index > f.last || ascii.size() > f.len || !ascii7)
    Fail(*layout_, "cell " + std::to_string(index) + ": \"" + std::string(ascii) + "\" does not fit");
  char* at = bytes_.data() + f.pos - 1 + f.stride * static_cast<std::size_t>(index - f.first);
  const bool digits = AllDigits(ascii);
  const std::size_t pad = f.len - ascii.size();
  for (std::size_t i = 0; i < f.len; ++i)
    at[i] = digits ? (i < pad ? '0' : ascii[i - pad]) : (i < ascii.size() ? ascii[i] : ' ');
  return *this;
}

// pos is 1-based, and the span gets the same padding and range check as a member's field.
RecordBuilder& RecordBuilder::SetAt(std::size_t pos, std::size_t len, std::string_view text) {
  const std::string bytes = Utf8ToCp932(text);
  const std::string what = "bytes " + std::to_string(pos) + "+" + std::to_string(len);
  if (bytes.size() > len) Fail(*layout_, what + ": \"" + std::string(text) + "\" is too long");
  Put({pos, len}, Padded(bytes, len, false), what);
  return *this;
}

RecordBuilder& RecordBuilder::SetAt(std::size_t pos, std::size_t len, long long number) {
  const std::string digits = std::to_string(number);
  const std::string what = "bytes " + std::to_string(pos) + "+" + std::to_string(len);
  if (number < 0 || digits.size() > len) Fail(*layout_, what + ": " + digits + " does not fit");
  Put({pos, len}, std::string(len - digits.size(), '0') + digits, what);
  return *this;
}

RecordBuilder& RecordBuilder::FillAt(std::size_t pos, std::size_t len, char c) {
  Put({pos, len}, std::string(len, c), "bytes " + std::to_string(pos));
  return *this;
}

}  // namespace corvane
