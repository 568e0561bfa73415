/*
 * Builds the short text shown for each record while a download reads it. RecordText cuts a 1-based
 * byte range out of the record and returns it unchanged when it is pure ASCII, or converts it from
 * CP932 otherwise. RecordLabelText chooses which header ranges to join by the record's two-byte
 * type.
 */
#include "acquire/record_label.h"

#include "acquire/store_paths.h"
#include "records/code_tables.h"
#include "records/sjis.h"

namespace corvane {

// A single byte of 0x80 or above sends the whole range through Cp932ToUtf8. A range past the
// record's end comes back short or empty, as RecordBytes returns it.
std::string RecordText(std::string_view record, std::size_t pos, std::size_t len) {
  const std::string_view bytes = RecordBytes(record, pos, len);
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return Cp932ToUtf8(bytes);
  return std::string(bytes);
}

std::string RecordLabelText(std::string_view record) {
  const std::string type = RecordText(record, 1, 2);
  if (type == "KS" || type == "CH" || type == "BR" || type == "BN")
    return type + RecordText(record, 4, 8);
  if (type == "HN" || type == "SK")
    return type + RecordText(record, 4, 8) + RecordText(record, 12, 4);
  if (type == "RC") return type + CourseName(RecordText(record, 21, 2)) + RecordText(record, 96, 4);
  if (type == "HC") return type + RecordText(record, 12, 9);
  if (type == "UM") return type + RecordText(record, 12, 10);
  if (type == "YS") return type + RecordText(record, 12, 8) + CourseName(RecordText(record, 20, 2));
  // This covers every type not matched above: date, course name and race number, with "R" added.
  return type + RecordText(record, 12, 8) + CourseName(RecordText(record, 20, 2)) +
         RecordText(record, 26, 2) + "R";
}

}  // namespace corvane
