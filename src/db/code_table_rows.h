// The readers' code-to-name tables as tables code_<name>(code, name), rewritten every run so
// a query can join names to codes.
#pragma once

namespace corvane {

class SqlDatabase;

void WriteCodeTables(SqlDatabase& db);

}  // namespace corvane
