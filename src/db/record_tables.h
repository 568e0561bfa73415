// The tables of one record type, derived from its reader's member table: one column per
// plain member, one child table per group of indexed members that share their index range
// (odds combinations, runners, payouts, past-record slots), keyed by the parent's key and the
// item number. Types no reader class reads keep their header and the record's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/column_value.h"
#include "records/record_reader.h"

namespace corvane {

struct ColumnSpec {
  std::string name;
  ColumnKind kind = ColumnKind::Text;
  const Member* member = nullptr;  // in the table's layout
};

struct ItemTable {
  std::string name;
  int first = 0;
  int last = 0;
  std::vector<ColumnSpec> columns;  // the members, after the key columns and "item"
};

struct RecordTable {
  std::string type;   // "RA", "O6", ...
  std::string name;   // the type, or type + "_series" for announcement series
  bool series = false;
  const RecordLayout* layout = nullptr;
  bool raceKey = false;    // a race_key column (date + course + race)
  bool kettoNo = false;    // a ketto_no column
  bool recordText = false; // a "record" column with the whole record (types without a reader)
  // Primary key columns; (file_id, seq) when the type has no natural key.
  std::vector<std::string> key;
  std::vector<ColumnSpec> columns;  // members, after file_id, seq, race_key, ketto_no
  std::vector<ItemTable> items;

  // CREATE TABLE / CREATE INDEX statements, each ending in ";".
  std::string CreateSql() const;
};

// The record types the database has tables for, in a fixed order.
const std::vector<std::string>& DatabaseTypes();
// The tables of a type (the single-record table, or its series table). Built once.
const RecordTable& TableFor(std::string_view type, bool series);

}  // namespace corvane
