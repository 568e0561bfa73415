/*
 * Writes every named code table into its own table, code_<name>, emptying it first so each run
 * leaves only the current rows.
 */
#include "db/code_table_rows.h"

#include <string>

#include "db/sqlite_db.h"
#include "records/code_tables.h"

namespace corvane {

void WriteCodeTables(SqlDatabase& db) {
  for (const NamedCodeTable& table : NamedCodeTables()) {
    const std::string name = QuoteName("code_" + std::string(table.name));
    db.Exec("CREATE TABLE IF NOT EXISTS " + name +
            " (code TEXT PRIMARY KEY, name TEXT NOT NULL);\nDELETE FROM " + name + ";");
    // OR REPLACE keeps the last label when a code repeats within a table.
    SqlStatement insert = db.Prepare("INSERT OR REPLACE INTO " + name + " VALUES (?, ?)");
    for (const CodeLabel& row : table.rows) {
      insert.BindText(1, row.code);
      insert.BindText(2, row.label);
      insert.Run();
    }
  }
}

}  // namespace corvane
