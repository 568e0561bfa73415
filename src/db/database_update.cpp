#include "db/database_update.h"

#include <sqlite3.h>

#include "core/file_fault.h"
#include "db/record_loader.h"
#include "db/sqlite_db.h"
#include "db/store_scan.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A fault the test seam injects stops the run as a failing disk would.
void AskFault(const fs::path& database, FileStep step) {
  if (std::error_code ec = AskFileFault(database, step))
    throw SqlError(ec.message(), SQLITE_IOERR);
}

// Binds path, name, type, series, root, size and mtime as parameters 1 to 7.
void BindFile(SqlStatement& statement, const StoreFile& file) {
  statement.BindText(1, file.pathText);
  statement.BindText(2, file.name);
  statement.BindText(3, file.type);
  statement.BindInt(4, file.series ? 1 : 0);
  statement.BindInt(5, static_cast<int>(file.root));
  statement.BindInt(6, file.size);
  statement.BindInt(7, file.mtime);
}

// Reads path, name, type, series and root from columns 0 to 4.
void ReadFile(const SqlStatement& row, StoreFile& file) {
  file.pathText = row.ColumnText(0);
  file.path = fs::path(std::u8string(file.pathText.begin(), file.pathText.end()));
  file.name = row.ColumnText(1);
  file.type = row.ColumnText(2);
  file.series = row.ColumnInt(3) != 0;
  file.root = static_cast<StoreRoot>(row.ColumnInt(4));
}

// Where a database made from nothing is built before it takes its name.
fs::path BuildingPathFor(const fs::path& database) {
  fs::path building = database;
  building += ".building";
  return building;
}

// A database file and the log files SQLite keeps beside it.
void RemoveDatabaseFiles(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    fs::path path = file;
    path += suffix;
    fs::remove(path, ec);
  }
}

class UpdateRun {
 public:
  UpdateRun(SqlDatabase& db, const fs::path& database, const DatabaseProgress& progress,
            DatabaseUpdateResult& result)
      : db_(db), database_(database), progress_(progress), result_(result), loader_(db) {}

  void Run(const StoreFolders& folders) {
    db_.Exec("BEGIN IMMEDIATE");
    loader_.CreateSchema();
    db_.Exec(
        "CREATE TEMP TABLE seen (id INTEGER PRIMARY KEY);\n"
        "CREATE TEMP TABLE pending (path TEXT NOT NULL, name TEXT NOT NULL, type TEXT NOT NULL,"
        " series INTEGER NOT NULL, root INTEGER NOT NULL, size INTEGER NOT NULL,"
        " mtime INTEGER NOT NULL, old_id INTEGER);\n"
        "CREATE TEMP TABLE gone (id INTEGER PRIMARY KEY, name TEXT, type TEXT, series INTEGER);");
    Prepare();
    for (const StoreRootFolder& root : StoreRootsOf(folders)) {
      std::error_code ec;
      if (!fs::is_directory(root.folder, ec)) {
        Say("フォルダがないので飛ばします: " + Utf8(root.folder));
        continue;
      }
      WalkStoreFolder(root, [this](const StoreFile& file) { Compare(file); });
    }
    LoadPending();
    RemoveGone();
    AskFault(database_, FileStep::Commit);
    db_.Exec("COMMIT");
    result_.written = true;
  }

 private:
  void Say(const std::string& line) {
    if (progress_.message) progress_.message(line);
  }

  void Prepare() {
    // Every loaded file has its savepoint: compiled once, not once per file.
    savepoint_ = db_.Prepare("SAVEPOINT file");
    rollbackTo_ = db_.Prepare("ROLLBACK TO file");
    release_ = db_.Prepare("RELEASE file");
    find_ = db_.Prepare("SELECT id, size, mtime FROM store_files WHERE path = ?");
    seen_ = db_.Prepare("INSERT OR IGNORE INTO temp.seen (id) VALUES (?)");
    pend_ = db_.Prepare(
        "INSERT INTO temp.pending (path, name, type, series, root, size, mtime, old_id)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    add_ = db_.Prepare(
        "INSERT INTO store_files (path, name, type, series, root, size, mtime, records)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, 0)");
    oldType_ = db_.Prepare("SELECT type, series FROM store_files WHERE id = ?");
    update_ = db_.Prepare(
        "UPDATE store_files SET type = ?, series = ?, root = ?, size = ?, mtime = ?,"
        " records = ?, damaged = ? WHERE id = ?");
  }

  void Compare(const StoreFile& file) {
    ++result_.listed;
    find_.BindText(1, file.pathText);
    std::int64_t oldId = -1;
    bool same = false;
    if (find_.Step()) {
      oldId = find_.ColumnInt(0);
      same = find_.ColumnInt(1) == file.size && find_.ColumnInt(2) == file.mtime;
    }
    find_.Reset();
    if (same) {
      ++result_.unchanged;
      seen_.BindInt(1, oldId);
      seen_.Run();
      return;
    }
    BindFile(pend_, file);
    if (oldId >= 0) pend_.BindInt(8, oldId);
    pend_.Run();
    ++total_;
  }

  // Deletes the rows an earlier run wrote for store file `id`.
  void DeleteOldRows(std::int64_t id) {
    oldType_.BindInt(1, id);
    if (oldType_.Step()) {
      const std::string type = oldType_.ColumnText(0);
      const bool series = oldType_.ColumnInt(1) != 0;
      oldType_.Reset();
      loader_.DeleteRows(type, series, id);
      return;
    }
    oldType_.Reset();
  }

  // Loads one file inside a savepoint: a file whose rows cannot be written is skipped whole.
  void LoadOne(StoreFile& file, std::int64_t id) {
    AskFault(database_, FileStep::Write);
    savepoint_.Run();
    LoadOutcome outcome;
    try {
      outcome = loader_.Load(file, id);
    } catch (const SqlError& e) {
      if (e.Busy() || e.ReadOnly()) throw;
      rollbackTo_.Run();
      outcome = {0, "行を書き込めません"};
    }
    update_.BindText(1, file.type);
    update_.BindInt(2, file.series ? 1 : 0);
    update_.BindInt(3, static_cast<int>(file.root));
    update_.BindInt(4, file.size);
    update_.BindInt(5, file.mtime);
    update_.BindInt(6, outcome.records);
    if (outcome.fault) update_.BindText(7, outcome.fault);
    update_.BindInt(8, id);
    update_.Run();
    release_.Run();
    if (outcome.fault) {
      ++result_.damaged;
      Say("壊れたレコードファイルを飛ばしました（" + std::string(outcome.fault) + "）: " +
          file.pathText);
    } else {
      ++result_.loaded;
      result_.records += outcome.records;
    }
  }

  void LoadPending() {
    SqlStatement pending = db_.Prepare(
        "SELECT path, name, type, series, root, size, mtime, old_id FROM temp.pending"
        " ORDER BY root, rowid");
    std::int64_t done = 0;
    StoreFile file;
    while (pending.Step()) {
      ReadFile(pending, file);
      file.size = pending.ColumnInt(5);
      file.mtime = pending.ColumnInt(6);
      std::int64_t id;
      if (!pending.ColumnIsNull(7)) {
        id = pending.ColumnInt(7);
        DeleteOldRows(id);
      } else {
        BindFile(add_, file);
        add_.Run();
        id = sqlite3_last_insert_rowid(db_.Handle());
      }
      seen_.BindInt(1, id);
      seen_.Run();
      LoadOne(file, id);
      ++done;
      if (progress_.files && (done % 500 == 0 || done == total_)) progress_.files(done, total_);
    }
  }

  // Files of the last run that are gone: their rows go, and a copy of the same name in
  // another folder (that lost to the gone one) is loaded again.
  void RemoveGone() {
    db_.Exec(
        "INSERT INTO temp.gone SELECT id, name, type, series FROM store_files"
        " WHERE id NOT IN (SELECT id FROM temp.seen)");
    SqlStatement gone = db_.Prepare("SELECT id, name, type, series FROM temp.gone ORDER BY id");
    SqlStatement drop = db_.Prepare("DELETE FROM store_files WHERE id = ?");
    while (gone.Step()) {
      const std::int64_t id = gone.ColumnInt(0);
      loader_.DeleteRows(gone.ColumnText(2), gone.ColumnInt(3) != 0, id);
      drop.BindInt(1, id);
      drop.Run();
      ++result_.removed;
    }
    db_.Exec(
        "CREATE TEMP TABLE reload AS SELECT id, path, name, type, series, root FROM store_files"
        " WHERE name IN (SELECT name FROM temp.gone) ORDER BY root, id");
    SqlStatement siblings =
        db_.Prepare("SELECT path, name, type, series, root, id FROM temp.reload ORDER BY rowid");
    StoreFile file;
    while (siblings.Step()) {
      ReadFile(siblings, file);
      const std::int64_t id = siblings.ColumnInt(5);
      if (!StatStoreFile(file)) continue;
      loader_.DeleteRows(file.type, file.series, id);
      const std::int64_t loaded = result_.loaded;
      LoadOne(file, id);
      result_.loaded = loaded;  // a reload is no newly loaded file
    }
  }

  SqlDatabase& db_;
  const fs::path& database_;
  const DatabaseProgress& progress_;
  DatabaseUpdateResult& result_;
  RecordLoader loader_;
  SqlStatement find_, seen_, pend_, add_, oldType_, update_, savepoint_, rollbackTo_, release_;
  std::int64_t total_ = 0;
};

}  // namespace

int DatabaseUpdateResult::ExitCode() const {
  if (!written) return 1;
  return loaded == 0 && damaged > 0 ? 1 : 0;
}

fs::path DefaultDatabasePath(const fs::path& settingsFile) {
  return settingsFile.parent_path() / "corvane.sqlite";
}

DatabaseUpdateResult UpdateDatabase(const StoreFolders& folders, const fs::path& database,
                                    const DatabaseProgress& progress) {
  DatabaseUpdateResult result;
  std::error_code ec;
  // A database made from nothing is written under a name of its own with no journal and no
  // syncing (there is nothing to roll back to), and takes its name only when complete: a run
  // stopped half way leaves no half database behind, and every page is written once instead
  // of into the log and again into the file.
  const bool fresh = !fs::exists(database, ec);
  const fs::path target = fresh ? BuildingPathFor(database) : database;
  try {
    if (database.has_parent_path()) fs::create_directories(database.parent_path(), ec);
    if (fresh) RemoveDatabaseFiles(target);
    {
      SqlDatabase db(target);
      if (sqlite3_db_readonly(db.Handle(), "main") == 1)
        throw SqlError("読み取り専用です", SQLITE_READONLY);
      // A run is one transaction: pages it changes stay in the cache (bounded, whatever the
      // store's size) until the commit rather than being written to the log again and again.
      db.Exec(fresh ? "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF;"
                    : "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
      db.Exec("PRAGMA cache_size = -65536;");
      UpdateRun run(db, database, progress, result);
      try {
        run.Run(folders);
      } catch (...) {
        try {
          db.Exec("ROLLBACK");
        } catch (const SqlError&) {
        }
        throw;
      }
      if (fresh) {
        // Readers may then read while later runs write; the switch reaches the disk with
        // every page before the file takes its name.
        db.Exec("PRAGMA synchronous = FULL; PRAGMA journal_mode = WAL;");
      } else {
        // Fold the log into the database file, so a program that copies the file alone sees it.
        try {
          db.Exec("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const SqlError&) {
        }
      }
    }
    if (fresh) {
      fs::rename(target, database, ec);
      if (ec) {
        result.written = false;
        throw SqlError(ec.message(), SQLITE_CANTOPEN);
      }
    }
  } catch (const SqlError& e) {
    if (fresh) RemoveDatabaseFiles(target);
    result.written = false;
    const std::string path = Utf8(database);
    result.error = e.Busy() ? "データベースは他のプログラムが書き込み中です: " + path
                            : "データベースに書き込めません: " + path;
    result.error += "\n" + std::string(e.what());
  }
  if (result.written && progress.message)
    progress.message("読み込み " + std::to_string(result.loaded) + " ファイル（" +
                     std::to_string(result.records) + " レコード）、変更なし " +
                     std::to_string(result.unchanged) + "、削除 " +
                     std::to_string(result.removed) + "、壊れたファイル " +
                     std::to_string(result.damaged));
  return result;
}

}  // namespace corvane
