// Builds JV-Data records for test fixtures and the sample archive: fields are set by the
// member names of the readers' own layouts, so a builder and its reader cannot disagree
// about a position. Text is padded as JV-Data pads it: full-width blanks after double-byte
// text, half-width blanks after other text, leading zeros before numbers. Every record comes
// out at its type's exact length in CP932, ending in CR LF.
//
// Misuse (an unknown member, a value longer than its field, a layout whose length is not its
// type's) is a programming error and throws std::logic_error at once.
//
//   std::string ra = RecordBuilder("RA")
//                        .Set("DataKubun", "7").Set("MakeDate", "20240527")
//                        .Set("Year", "2024").Set("Month", "05").Set("Day", "26")
//                        .Set("BabaNo", "05").Set("Race", 11)
//                        .Set("Hondai", "東京優駿").Set("Kyori", 2400)
//                        .Bytes();
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "records/record_reader.h"

namespace corvane {

class RecordBuilder {
 public:
  // A blank record of `layout`: the type in bytes 1-2, half-width blanks, CR LF.
  explicit RecordBuilder(const RecordLayout& layout);
  // The layout of `type`: the current one, or the one of `length` when given (UM 1577,
  // HS 196, BR 537, CK 6864 for the layouts before JV-Data 4.9).
  explicit RecordBuilder(std::string_view type, std::size_t length = 0);

  // Text (UTF-8) into a member's field, padded by its content: digits get leading zeros,
  // double-byte text full-width blanks, other text half-width blanks.
  RecordBuilder& Set(std::string_view member, std::string_view text);
  RecordBuilder& Set(std::string_view member, const char* text) {
    return Set(member, std::string_view(text));
  }
  RecordBuilder& Set(std::string_view member, int index, std::string_view text);
  RecordBuilder& Set(std::string_view member, int index, const char* text) {
    return Set(member, index, std::string_view(text));
  }
  // A non-negative number with leading zeros to the field's width.
  RecordBuilder& Set(std::string_view member, long long number);
  RecordBuilder& Set(std::string_view member, int index, long long number);
  RecordBuilder& Set(std::string_view member, int number) {
    return Set(member, static_cast<long long>(number));
  }
  RecordBuilder& Set(std::string_view member, int index, int number) {
    return Set(member, index, static_cast<long long>(number));
  }
  // Double-byte text padded with full-width blanks, also when it is empty.
  RecordBuilder& SetKanji(std::string_view member, std::string_view text, int index = 0);
  // The whole field filled with one character ("-" or "*" for cancelled odds, "0", " ").
  RecordBuilder& Fill(std::string_view member, char c, int index = 0);

  // A member resolved once, for loops that fill thousands of cells of one record type.
  struct FieldRef {
    std::size_t pos = 0, len = 0, stride = 0;
    int first = 0, last = 0;
  };
  FieldRef Ref(std::string_view member) const;
  // A number with leading zeros, or ASCII text padded as Set pads it, into cell `index`.
  RecordBuilder& Put(const FieldRef& field, int index, long long number);
  RecordBuilder& Put(const FieldRef& field, int index, std::string_view ascii);

  // The same by 1-based byte position, for bytes no member covers.
  RecordBuilder& SetAt(std::size_t pos, std::size_t len, std::string_view text);
  RecordBuilder& SetAt(std::size_t pos, std::size_t len, long long number);
  RecordBuilder& FillAt(std::size_t pos, std::size_t len, char c);

  const RecordLayout& Layout() const { return *layout_; }
  std::size_t Length() const { return bytes_.size(); }
  // The record: CP932 bytes, CR LF included, exactly the layout's length.
  const std::string& Bytes() const { return bytes_; }

 private:
  struct Place {
    std::size_t pos, len;
  };
  Place PlaceOf(std::string_view member, int index) const;
  void Put(Place place, std::string_view cp932, std::string_view what);

  const RecordLayout* layout_;
  std::string bytes_;
};

// The layout the builders use for a record type: the reader's own for the types the program
// reads, a small layout of the naming fields for the types it only stores. `length` 0 is the
// current layout. Throws std::logic_error for a type or length without one.
const RecordLayout& BuilderLayout(std::string_view type, std::size_t length = 0);

}  // namespace corvane
