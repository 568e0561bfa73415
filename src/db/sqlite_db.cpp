/*
 * Wraps SQLite's C handles in owning classes. SqlDatabase opens one connection and prepares
 * SqlStatements on it, and each statement then binds, steps and reads columns. Every failing call
 * becomes an SqlError carrying SQLite's message and code. Extended result codes are switched on at
 * open, which is why Busy and ReadOnly mask the code back to its primary value. A statement keeps
 * the raw connection pointer so it can fetch error messages.
 */
#include "db/sqlite_db.h"

#include <sqlite3.h>

#include <utility>

namespace corvane {
namespace {

// Prefers the connection's message, which describes its latest failure; without a connection only
// the code's generic text exists. The context comes first, as in "bind: <message>".
[[noreturn]] void Throw(sqlite3* db, int rc, std::string_view context) {
  std::string message(context);
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw SqlError(message, rc);
}

}  // namespace

bool SqlError::Busy() const {
  // Extended codes keep the primary code in the low 8 bits, so SQLITE_BUSY_SNAPSHOT (SQLITE_BUSY |
  // 2<<8) still counts as busy.
  const int primary = code_ & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool SqlError::ReadOnly() const {
  const int primary = code_ & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
         primary == SQLITE_FULL || primary == SQLITE_PERM;
}

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) : db_(db) {
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  // Only the first 80 characters of the SQL identify the failing statement in the message.
  if (rc != SQLITE_OK) Throw(db, rc, sql.substr(0, 80));
}

SqlStatement::~SqlStatement() { sqlite3_finalize(stmt_); }

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)) {}

// Finalizes the statement this one held before taking the other's, and leaves the other holding
// null so its destructor finalizes nothing.
SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

void SqlStatement::Check(int rc) const {
  if (rc != SQLITE_OK) Throw(db_, rc, "bind");
}

void SqlStatement::BindNull(int index) { Check(sqlite3_bind_null(stmt_, index)); }
void SqlStatement::BindInt(int index, std::int64_t value) {
  Check(sqlite3_bind_int64(stmt_, index, value));
}
void SqlStatement::BindReal(int index, double value) {
  Check(sqlite3_bind_double(stmt_, index, value));
}
void SqlStatement::BindText(int index, std::string_view value) {
  Check(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8));
}

bool SqlStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The extended code is read before the reset so the error it reports belongs to this step; when
  // it is 0, the step's own code is used.
  const int code = sqlite3_extended_errcode(db_);
  // Resetting lets the statement be stepped again after the caller handles the throw.
  sqlite3_reset(stmt_);
  Throw(db_, code ? code : rc, "step");
}

// Any rows are discarded. Reset also clears the bindings, so parameters not bound again before the
// next Run are NULL.
void SqlStatement::Run() {
  while (Step()) {
  }
  Reset();
}

void SqlStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::int64_t SqlStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string SqlStatement::ColumnText(int column) const {
  // The byte count is taken after the text conversion so it matches the UTF-8 form. A NULL column
  // gives an empty string, which only ColumnIsNull tells apart from ''.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string();
}

bool SqlStatement::ColumnIsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

SqlDatabase::SqlDatabase(const std::filesystem::path& file) {
  const std::u8string name = file.u8string();
  // One connection is only ever used by the thread that opened it: no locking per call.
  const int rc = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    // A failed open may still return a handle; it carries the message and must be closed.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqlError(message, rc);
  }
  // Makes every code an SqlError carries an extended one, for example SQLITE_BUSY_SNAPSHOT rather
  // than SQLITE_BUSY.
  sqlite3_extended_result_codes(db_, 1);
  // Another program reading (WAL) never blocks us; one writing makes us wait a little.
  sqlite3_busy_timeout(db_, 2000);
}

// sqlite3_close_v2 defers the close while statements remain unfinalized, so it does not fail if a
// SqlStatement outlives the database object.
SqlDatabase::~SqlDatabase() { sqlite3_close_v2(db_); }

void SqlDatabase::Exec(std::string_view sql) {
  // The view is copied into a std::string because sqlite3_exec needs a NUL-terminated string.
  const std::string text(sql);
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw SqlError(message, sqlite3_extended_errcode(db_));
  }
}

SqlStatement SqlDatabase::Prepare(std::string_view sql) { return SqlStatement(db_, sql); }

int SqlDatabase::Changes() const { return sqlite3_changes(db_); }

// Doubles each embedded quote so the result stays one identifier: a"b becomes "a""b".
std::string QuoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace corvane
