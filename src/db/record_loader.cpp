/*
 * Loads one store file into the SQLite tables that record_tables describes, and can delete a
 * file's rows again. Load picks the path: series files and text-only types go through LoadLines,
 * which checks every CR LF line before writing any. Single-record files are read through the
 * type's reader. Both paths end in WriteRecord, which writes the main row and then one row per
 * non-blank item in each child table. Statements and readers are built on first use per table or
 * type and kept for the loader's life. CreateSchema must run before any load, because it prepares
 * the store_files lookup that conflict handling uses.
 */
#include "db/record_loader.h"

#include <fstream>
#include <vector>

#include "core/file_fault.h"
#include "db/code_table_rows.h"
#include "db/record_checks.h"
#include "db/record_tables.h"
#include "db/schema_views.h"
#include "records/reader_registry.h"
#include "records/sjis.h"

namespace corvane {
namespace {

// A file larger than this is no store file, whatever its name says.
constexpr std::int64_t kLargestFile = std::int64_t{256} << 20;

// Builds the VALUES list for n parameters: 3 gives "?, ?, ?" and 0 gives an empty string.
std::string Placeholders(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
  return out;
}

std::string NameList(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + QuoteName(n);
  return out;
}

// One positional parameter per key column, joined by AND, so values must be bound in key order.
std::string KeyMatch(const std::vector<std::string>& key) {
  std::string out;
  for (const std::string& k : key) out += (out.empty() ? "" : " AND ") + QuoteName(k) + " = ?";
  return out;
}

// The member of `layout` a column reads: the table's own, or the same name in a variant
// layout (an older record length).
const Member* MemberIn(const RecordLayout& layout, const RecordTable& table, const ColumnSpec& c) {
  // Compares layout addresses because the stored member pointer is only valid in the table's own
  // layout. A variant layout is searched by name and may yield null, which callers turn into an
  // empty value.
  return &layout == table.layout ? c.member : layout.Find(c.name);
}

// True when every field of an item is blank in the record: a combination of horses the race
// does not have, an unused slot. Computed members alone never make an item blank.
bool BlankItem(const RecordReader& reader, const std::vector<const Member*>& members, int item) {
  bool sawField = false;
  for (const Member* m : members) {
    if (!m || m->derive) continue;
    sawField = true;
    // Item bytes sit at pos + stride × (item − first); for example, pos 10, stride 4 and first 1
    // put item 3 at byte 18.
    const std::string_view bytes =
        reader.Bytes(m->pos + m->stride * static_cast<std::size_t>(item - m->first), m->len);
    if (bytes.find_first_not_of(' ') != std::string_view::npos) return false;
  }
  // With no plain field to inspect (every member null or derived), the item counts as present and
  // is still written.
  return sawField;
}

}  // namespace

// Prepared statements and scratch buffers for one table, built once by StatementsFor. itemInserts
// and itemDeletes run parallel to the table's item groups.
struct RecordLoader::TableStatements {
  SqlStatement insert;
  SqlStatement owner;
  std::vector<SqlStatement> itemInserts;
  std::vector<SqlStatement> itemDeletes;
  SqlStatement deleteRows;
  // The column names in insert order and their kinds; key columns by their place in it.
  std::vector<std::string> names;
  std::vector<ColumnKind> kinds;
  // Positions of the key columns in names, in key order. They are used both for the owner lookup
  // and as the leading parameters of each item row.
  std::vector<std::size_t> keyPlaces;
  std::vector<std::string> values;  // the current record's texts, reused
};

RecordLoader::RecordLoader(SqlDatabase& db) : db_(db) {}
RecordLoader::~RecordLoader() = default;

// Raised whenever the tables, code tables or views the program writes change.
constexpr int kSchemaVersion = 1;

void RecordLoader::CreateSchema() {
  // A database of this program's version already holds them all: a run with nothing to load
  // then writes nothing but its commit.
  SqlStatement version = db_.Prepare("PRAGMA user_version");
  // A fresh database reads user_version 0, so it never matches and gets the full schema.
  const bool current = version.Step() && version.ColumnInt(0) == kSchemaVersion;
  version.Reset();
  if (!current) WriteSchema();
  // Prepared after the schema because store_files must exist first. WriteRecord uses it to compare
  // the folder roots of two files holding the same key.
  ownerRoot_ = db_.Prepare("SELECT root FROM store_files WHERE id = ?");
}

void RecordLoader::WriteSchema() {
  db_.Exec(
      "CREATE TABLE IF NOT EXISTS store_files (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE,"
      " name TEXT NOT NULL, type TEXT NOT NULL, series INTEGER NOT NULL, root INTEGER NOT NULL,"
      " size INTEGER NOT NULL, mtime INTEGER NOT NULL, records INTEGER NOT NULL,"
      " damaged TEXT);\n"
      "CREATE INDEX IF NOT EXISTS store_files_name ON store_files (name);");
  // Only two-letter types starting with O get a series table here; any other series table is
  // created on first use by StatementsFor.
  for (const std::string& type : DatabaseTypes()) {
    db_.Exec(TableFor(type, false).CreateSql());
    if (type.size() == 2 && type[0] == 'O') db_.Exec(TableFor(type, true).CreateSql());
  }
  WriteCodeTables(db_);
  CreateViews(db_);
  // Set after every table, code table and view, so a version match in CreateSchema means the whole
  // schema is present.
  db_.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
}

RecordLoader::TableStatements& RecordLoader::StatementsFor(const RecordTable& table) {
  auto& slot = statements_[table.name];
  if (slot) return *slot;
  // Ensures the table exists before statements are prepared against it, which covers series tables
  // WriteSchema did not create. IF NOT EXISTS leaves an existing table alone.
  db_.Exec(table.CreateSql());
  slot = std::make_unique<TableStatements>();
  TableStatements& s = *slot;
  // This column order must match how WriteRecord fills values: file_id, seq, race_key, ketto_no,
  // members, then record.
  s.names = {"file_id", "seq"};
  s.kinds = {ColumnKind::Number, ColumnKind::Number};
  if (table.raceKey) s.names.push_back("race_key"), s.kinds.push_back(ColumnKind::Text);
  if (table.kettoNo) s.names.push_back("ketto_no"), s.kinds.push_back(ColumnKind::Text);
  for (const ColumnSpec& c : table.columns) s.names.push_back(c.name), s.kinds.push_back(c.kind);
  if (table.recordText) s.names.push_back("record"), s.kinds.push_back(ColumnKind::Text);
  for (const std::string& k : table.key)
    for (std::size_t i = 0; i < s.names.size(); ++i)
      if (s.names[i] == k) s.keyPlaces.push_back(i);
  s.values.resize(s.names.size());
  const std::string quoted = QuoteName(table.name);
  s.insert = db_.Prepare("INSERT INTO " + quoted + " (" + NameList(s.names) + ") VALUES (" +
                         Placeholders(s.names.size()) + ") ON CONFLICT DO NOTHING");
  s.owner = db_.Prepare("SELECT file_id FROM " + quoted + " WHERE " + KeyMatch(table.key));
  // Without a natural key, item rows carry file_id and can be cleared directly. Otherwise they are
  // found through the parent rows of that file.
  const bool keyedByFile = table.key.front() == "file_id";
  for (const ItemTable& g : table.items) {
    std::vector<std::string> names = table.key;
    names.push_back("item");
    for (const ColumnSpec& c : g.columns) names.push_back(c.name);
    s.itemInserts.push_back(db_.Prepare("INSERT OR REPLACE INTO " + QuoteName(g.name) + " (" +
                                        NameList(names) + ") VALUES (" +
                                        Placeholders(names.size()) + ")"));
    const std::string keys = NameList(table.key);
    s.itemDeletes.push_back(db_.Prepare(
        keyedByFile ? "DELETE FROM " + QuoteName(g.name) + " WHERE file_id = ?"
                    : "DELETE FROM " + QuoteName(g.name) + " WHERE (" + keys + ") IN (SELECT " +
                          keys + " FROM " + quoted + " WHERE file_id = ?)"));
  }
  s.deleteRows = db_.Prepare("DELETE FROM " + quoted + " WHERE file_id = ?");
  return s;
}

RecordReader& RecordLoader::ReaderFor(const std::string& type) {
  auto& slot = readers_[type];
  if (!slot) {
    const RecordTable& table = TableFor(type, false);
    // Types without a reader class get a plain RecordReader over their header-only or race-key
    // layout; the others come from the reader registry.
    slot = table.recordText ? std::make_unique<RecordReader>(*table.layout)
                            : MakeReaderFor(type, 0);
  }
  return *slot;
}

void RecordLoader::DeleteRows(std::string_view type, bool series, std::int64_t fileId) {
  TableStatements& s = StatementsFor(TableFor(type, series));
  // Child rows go first because, for naturally keyed tables, their delete finds keys through the
  // parent rows, which must still exist.
  for (SqlStatement& d : s.itemDeletes) {
    d.BindInt(1, fileId);
    d.Run();
  }
  s.deleteRows.BindInt(1, fileId);
  s.deleteRows.Run();
}

bool RecordLoader::WriteRecord(const RecordTable& table, const RecordReader& reader,
                               std::string_view line, const StoreFile& file,
                               std::int64_t fileId, std::int64_t seq) {
  TableStatements& s = StatementsFor(table);
  const RecordLayout& layout = reader.Layout();
  std::size_t i = 2;
  s.values[0] = std::to_string(fileId);
  s.values[1] = std::to_string(seq);
  if (table.raceKey)
    s.values[i++] = reader.Year() + reader.Month() + reader.Day() + reader.BabaNo() + reader.Race();
  if (table.kettoNo) s.values[i++] = reader.Get("KettoNo");
  for (const ColumnSpec& c : table.columns) {
    const Member* m = MemberIn(layout, table, c);
    s.values[i++] = m ? reader.Get(*m) : std::string();
  }
  // The stored text drops the trailing CR LF and is converted from CP932 to UTF-8.
  if (table.recordText) s.values[i++] = Cp932ToUtf8(line.substr(0, line.size() - 2));

  const auto bindAll = [&] {
    for (std::size_t c = 0; c < s.values.size(); ++c)
      BindColumnValue(s.insert, static_cast<int>(c + 1), s.values[c], s.kinds[c]);
  };
  bindAll();
  s.insert.Run();
  // Zero changes means ON CONFLICT skipped the insert because some row already holds this key.
  if (db_.Changes() == 0) {
    // The key is taken: the file of the winning folder keeps it.
    for (std::size_t k = 0; k < s.keyPlaces.size(); ++k)
      BindColumnValue(s.owner, static_cast<int>(k + 1), s.values[s.keyPlaces[k]],
                      s.kinds[s.keyPlaces[k]]);
    std::int64_t owner = -1;
    if (s.owner.Step()) owner = s.owner.ColumnInt(0);
    s.owner.Reset();
    // If the lookup finds no holder, the record is not written.
    if (owner < 0) return false;
    ownerRoot_.BindInt(1, owner);
    // A holder without a store_files row is compared as root 99.
    const std::int64_t ownerRoot = ownerRoot_.Step() ? ownerRoot_.ColumnInt(0) : 99;
    ownerRoot_.Reset();
    // The lower root wins and ties keep the existing row. A holder with root 1 against this file's
    // root 2 stays; a holder with root 2 against root 1 is replaced.
    if (ownerRoot <= static_cast<std::int64_t>(file.root)) return false;
    // Removes every row the losing file wrote to this table and its item tables, not only the
    // clashing key, then inserts the same values again.
    DeleteRows(table.type, table.series, owner);
    bindAll();
    s.insert.Run();
  }

  for (std::size_t g = 0; g < table.items.size(); ++g) {
    const ItemTable& items = table.items[g];
    SqlStatement& insert = s.itemInserts[g];
    // Item parameters are the key columns at 1..base, the item at base+1 and the members from
    // base+2. For key (race_key, UmaNo) that is race_key 1, UmaNo 2, item 3 and the first member
    // 4.
    const int base = static_cast<int>(table.key.size());
    std::vector<const Member*> members;
    members.reserve(items.columns.size());
    for (const ColumnSpec& c : items.columns) members.push_back(MemberIn(layout, table, c));
    std::string value;
    for (int item = items.first; item <= items.last; ++item) {
      // Blank items, such as combinations the race lacks, get no row.
      if (BlankItem(reader, members, item)) continue;
      for (std::size_t c = 0; c < members.size(); ++c) {
        value = members[c] ? reader.Get(*members[c], item) : std::string();
        BindColumnValue(insert, base + 2 + static_cast<int>(c), value, items.columns[c].kind);
      }
      for (std::size_t k = 0; k < s.keyPlaces.size(); ++k)
        BindColumnValue(insert, static_cast<int>(k + 1), s.values[s.keyPlaces[k]],
                        s.kinds[s.keyPlaces[k]]);
      insert.BindInt(base + 1, item);
      insert.Run();
    }
  }
  return true;
}

LoadOutcome RecordLoader::LoadLines(const RecordTable& table, const StoreFile& file,
                                    std::int64_t fileId) {
  LoadOutcome outcome;
  // 256 << 20 bytes is 256 MiB; larger files are refused before the buffer is sized.
  if (file.size > kLargestFile) return {0, "ファイルが大きすぎます"};
  std::ifstream in(file.path, std::ios::binary);
  // buffer_ is reused across files and sized to the scanned size, so a file that has shrunk since
  // the scan fails the read.
  buffer_.resize(static_cast<std::size_t>(file.size));
  if (!in || !in.read(buffer_.data(), file.size)) return {0, "読めません"};
  RecordReader& reader = ReaderFor(table.type);
  // Text-only types accept any line length; the others must match the layout's record length.
  const std::size_t length = table.recordText ? 0 : reader.Layout().Length();
  const std::string_view all(buffer_);
  if (all.empty()) return {0, "空のファイルです"};
  // Check every line before writing any, so a damaged file leaves no rows.
  for (std::size_t at = 0; at < all.size();) {
    // A final piece without CR LF becomes the rest of the buffer, which RecordLineFault rejects as
    // cut off.
    const std::size_t end = all.find("\r\n", at);
    const std::string_view line =
        all.substr(at, end == std::string_view::npos ? std::string_view::npos : end + 2 - at);
    if (const char* fault = RecordLineFault(line, table.type, length)) return {0, fault};
    at += line.size();
  }
  // seq numbers lines from 1 in file order, including lines whose key stays with another file.
  std::int64_t seq = 0;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find("\r\n", at);
    // No npos check is needed here because the first pass proved that every line ends in CR LF.
    const std::string_view line = all.substr(at, end + 2 - at);
    reader.SetRecord(std::string(line));
    if (WriteRecord(table, reader, line, file, fileId, ++seq)) ++outcome.records;
    at = end + 2;
  }
  return outcome;
}

LoadOutcome RecordLoader::Load(const StoreFile& file, std::int64_t fileId) {
  const RecordTable& table = TableFor(file.type, file.series);
  // Series files and text-only types hold many lines; the other types hold one record per file,
  // read through the reader.
  if (file.series || table.recordText) return LoadLines(table, file, fileId);
  // One record per file: read as every reader reads it (its last slot, its layout variant).
  RecordReader& reader = ReaderFor(file.type);
  if (!reader.Jv_Open_Loop(file.path)) return {0, "レコードがありません"};
  const std::size_t length = reader.Layout().Length();
  // The file must be exactly Count records of the layout length; for example, 3 records of 100
  // bytes need a 300-byte file.
  if (static_cast<std::int64_t>(length) * reader.Count() != file.size)
    return {0, "ファイルの長さがレコード長の倍数ではありません"};
  // The longest records (O6, H6) are read as a line without its CR LF.
  const std::string& record = reader.RecordBytes();
  const bool withLineEnd = record.ends_with("\r\n");
  const std::string_view line =
      withLineEnd ? std::string_view(record) : std::string_view(buffer_ = record + "\r\n");
  if (const char* fault = RecordLineFault(line, file.type, length)) return {0, fault};
  LoadOutcome outcome;
  if (WriteRecord(table, reader, line, file, fileId, 1)) outcome.records = 1;
  return outcome;
}

}  // namespace corvane
