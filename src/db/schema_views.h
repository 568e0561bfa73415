// Views over the record tables that show how they join.
#pragma once

namespace corvane {

class SqlDatabase;

// runners: one row per runner (SE) with its race (RA) and its horse (UM).
void CreateViews(SqlDatabase& db);

}  // namespace corvane
