// A thin owner of SQLite's C handles: one open database and its prepared statements. Errors
// come back as SqlError with SQLite's own message, so a caller reports what went wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace corvane {

class SqlError : public std::runtime_error {
 public:
  SqlError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
  int Code() const { return code_; }
  // The database was busy or locked by another program.
  bool Busy() const;
  // The file could not be written (read-only file or folder, full disk, I/O).
  bool ReadOnly() const;

 private:
  int code_;
};

class SqlStatement {
 public:
  SqlStatement() = default;
  SqlStatement(sqlite3* db, std::string_view sql);
  ~SqlStatement();
  SqlStatement(SqlStatement&& other) noexcept;
  SqlStatement& operator=(SqlStatement&& other) noexcept;
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  // Parameters are 1-based, as in SQLite. Text is copied by SQLite (transient).
  void BindNull(int index);
  void BindInt(int index, std::int64_t value);
  void BindReal(int index, double value);
  void BindText(int index, std::string_view value);

  // One step: true while a row is ready, false when done.
  bool Step();
  // Runs a statement that returns no rows, then resets it for the next binding.
  void Run();
  void Reset();

  std::int64_t ColumnInt(int column) const;
  std::string ColumnText(int column) const;
  bool ColumnIsNull(int column) const;

 private:
  void Check(int rc) const;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqlDatabase {
 public:
  // Opens (creating when missing) the database file; throws SqlError.
  explicit SqlDatabase(const std::filesystem::path& file);
  ~SqlDatabase();
  SqlDatabase(const SqlDatabase&) = delete;
  SqlDatabase& operator=(const SqlDatabase&) = delete;

  // Statements without parameters (schema, pragmas, transactions).
  void Exec(std::string_view sql);
  SqlStatement Prepare(std::string_view sql);
  // Rows changed by the last INSERT, UPDATE or DELETE.
  int Changes() const;
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// A double-quoted SQL identifier; only names of our own tables and members reach it.
std::string QuoteName(std::string_view name);

}  // namespace corvane
