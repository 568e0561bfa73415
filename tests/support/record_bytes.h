// A fixed-length record for reader and store tests: half-width blanks, CR LF in the last two
// bytes, text placed at 1-based byte positions as CP932. Tests place fields where the
// published layout puts them, not through a reader's own member table, so a wrong table entry
// shows.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "records/sjis.h"

namespace corvane::testing {

class RecordBytes {
 public:
  // `length` counts the CR LF; the type ID goes to bytes 1-2.
  RecordBytes(std::string_view type, std::size_t length) {
    if (length < type.size() + 2) {
      ADD_FAILURE() << "a " << type << " record of " << length << " bytes has no room for its type";
      length = type.size() + 2;
    }
    bytes_.assign(length - 2, ' ');
    bytes_ += "\r\n";
    Put(1, type);
  }

  // Places `text` (UTF-8, stored as CP932) at byte `pos`; text running into the CR LF is a
  // fault of the test and is not placed.
  RecordBytes& Put(std::size_t pos, std::string_view text) {
    const std::string cp = Utf8ToCp932(text);
    if (pos < 1 || pos - 1 + cp.size() > bytes_.size() - 2) {
      ADD_FAILURE() << "field \"" << text << "\" at " << pos << " does not fit a record of "
                    << bytes_.size() << " bytes";
      return *this;
    }
    bytes_.replace(pos - 1, cp.size(), cp);
    return *this;
  }

  // The race key at bytes 12-27 (date, course, meeting, day, race), shifted by `offset`.
  RecordBytes& RaceKey(std::string_view date, std::string_view course, std::string_view kaiji,
                       std::string_view nichi, std::string_view race, std::size_t offset = 0) {
    Put(12 + offset, date).Put(20 + offset, course).Put(22 + offset, kaiji);
    return Put(24 + offset, nichi).Put(26 + offset, race);
  }

  // The record as files hold it, CR LF included.
  const std::string& Bytes() const { return bytes_; }
  operator const std::string&() const { return bytes_; }
  // The record without its CR LF, as one line of a line-oriented file or of the store.
  std::string Line() const { return bytes_.substr(0, bytes_.size() - 2); }

 private:
  std::string bytes_;
};

}  // namespace corvane::testing
