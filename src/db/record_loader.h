// Writes the rows of one store file into its type's tables, and removes them again. A record
// whose key another file already holds keeps the row of the folder that wins (race data over
// master and staff data over real-time copies); a damaged file writes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "db/sqlite_db.h"
#include "db/store_scan.h"

namespace corvane {

class RecordReader;
struct RecordTable;

struct LoadOutcome {
  int records = 0;               // rows written to the type's main table
  const char* fault = nullptr;   // why the file was skipped as damaged
};

class RecordLoader {
 public:
  explicit RecordLoader(SqlDatabase& db);
  ~RecordLoader();

  // Every record table, the store's bookkeeping table, the code tables and the views.
  void CreateSchema();

  LoadOutcome Load(const StoreFile& file, std::int64_t fileId);
  // Removes the rows a file wrote (its type's tables only).
  void DeleteRows(std::string_view type, bool series, std::int64_t fileId);

 private:
  struct TableStatements;
  void WriteSchema();
  TableStatements& StatementsFor(const RecordTable& table);
  RecordReader& ReaderFor(const std::string& type);
  // Writes the current record of `reader`; false when another file's row kept the key.
  bool WriteRecord(const RecordTable& table, const RecordReader& reader, std::string_view line,
                   const StoreFile& file, std::int64_t fileId, std::int64_t seq);
  LoadOutcome LoadLines(const RecordTable& table, const StoreFile& file, std::int64_t fileId);

  SqlDatabase& db_;
  std::map<std::string, std::unique_ptr<TableStatements>> statements_;
  std::map<std::string, std::unique_ptr<RecordReader>> readers_;
  SqlStatement ownerRoot_;
  std::string buffer_;
};

}  // namespace corvane
