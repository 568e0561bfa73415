/*
 * Derives, once per record type and series flag, the table description the loader writes through,
 * and renders it as SQL. Build takes the layout of the type's reader, or a header-only or race-key
 * layout for types no reader reads. It turns plain members into columns, groups indexed members
 * into item tables and picks the primary key. TableFor caches each result under a mutex and never
 * removes it, so references handed out stay valid. CreateSql turns a description into CREATE
 * statements, with item tables keyed by the parent's key plus the item number.
 */
#include "db/record_tables.h"

#include <map>
#include <memory>
#include <mutex>
#include <span>

#include "db/sqlite_db.h"
#include "records/reader_registry.h"
#include "records/record_fields.h"

namespace corvane {
namespace {

// Types the store holds that no reader class reads. AV, TC, CC and CK carry the race key at
// the standard place; BR, BN and WE do not.
constexpr std::string_view kUnreadRaceKeyed[] = {"AV", "TC", "CC", "CK"};
constexpr std::string_view kUnreadOther[] = {"BR", "BN", "WE"};

// Natural keys of the types whose store files hold one record per key. Others are keyed by
// their file and slot.
struct NaturalKey {
  std::string_view type;
  std::vector<std::string> columns;
};
// For these types, a second file with the same key values conflicts with the first in the loader
// instead of adding a row.
const std::vector<NaturalKey>& NaturalKeys() {
  static const std::vector<NaturalKey> keys = {
      {"RA", {"race_key"}}, {"HR", {"race_key"}},  {"H1", {"race_key"}}, {"H6", {"race_key"}},
      {"O1", {"race_key"}}, {"O2", {"race_key"}},  {"O3", {"race_key"}}, {"O4", {"race_key"}},
      {"O5", {"race_key"}}, {"O6", {"race_key"}},  {"WH", {"race_key"}}, {"DM", {"race_key"}},
      {"TK", {"race_key"}}, {"SE", {"race_key", "UmaNo"}},  {"JC", {"race_key", "UmaNo"}},
      {"UM", {"ketto_no"}}, {"HS", {"ketto_no"}},  {"HY", {"ketto_no"}}, {"KS", {"KisiCode"}},
      {"CH", {"ChokCode"}},
  };
  return keys;
}

bool Contains(std::span<const std::string_view> list, std::string_view value) {
  for (std::string_view v : list)
    if (v == value) return true;
  return false;
}

// A race key needs all five members as plain, read fields; a single indexed or computed one rules
// it out.
bool HasRaceKeyMembers(const RecordLayout& layout) {
  for (std::string_view name : {"Year", "Month", "Day", "BabaNo", "Race"}) {
    const Member* m = layout.Find(name);
    if (!m || m->Indexed() || m->derive) return false;
  }
  return true;
}

std::vector<Member> HeaderOnly() { return HeaderMembers(); }

const RecordLayout& UnreadLayout(std::string_view type) {
  // Guards the layout cache. Entries are never removed, so a returned layout outlives every table
  // that points at it.
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<RecordLayout>, std::less<>> layouts;
  std::lock_guard lock(mutex);
  auto it = layouts.find(type);
  if (it == layouts.end()) {
    std::vector<Member> members =
        Contains(kUnreadRaceKeyed, type) ? RaceKeyMembers() : HeaderOnly();
    it = layouts
             .emplace(std::string(type),
                      std::make_unique<RecordLayout>(type, 0, std::move(members)))
             .first;
  }
  return *it->second;
}

RecordTable Build(std::string_view type, bool series) {
  RecordTable t;
  t.type = std::string(type);
  t.series = series;
  t.name = series ? t.type + "_series" : t.type;
  if (HasReaderFor(type)) {
    t.layout = &MakeReaderFor(type, 0)->Layout();
  } else {
    t.layout = &UnreadLayout(type);
    t.recordText = true;
  }
  // raceKey and kettoNo decide both the extra columns in CreateSql and what WriteRecord fills. An
  // indexed KettoNo stays an item column only.
  t.raceKey = HasRaceKeyMembers(*t.layout);
  const Member* ketto = t.layout->Find("KettoNo");
  t.kettoNo = ketto && !ketto->Indexed();
  for (const Member& m : t.layout->Members()) {
    if (!m.Indexed()) {
      t.columns.push_back({std::string(m.name), KindOf(m), &m});
      continue;
    }
    // Indexed members with exactly the same first..last range share one child table; two members
    // over 1..18 and one over 1..3 make two groups.
    ItemTable* group = nullptr;
    for (ItemTable& g : t.items)
      if (g.first == m.first && g.last == m.last) group = &g;
    if (!group) {
      t.items.push_back({{}, m.first, m.last, {}});
      group = &t.items.back();
    }
    group->columns.push_back({std::string(m.name), KindOf(m), &m});
  }
  for (ItemTable& g : t.items)
    g.name = t.items.size() == 1 ? t.name + "_items" : t.name + "_" + g.columns.front().name;
  // Series tables always keep (file_id, seq); a non-series type uses its natural key when it is
  // listed.
  t.key = {"file_id", "seq"};
  if (!series)
    for (const NaturalKey& k : NaturalKeys())
      if (k.type == type) t.key = k.columns;
  return t;
}

std::string KeyColumnType(const RecordTable& t, const std::string& column) {
  // In child tables, file_id and seq are INTEGER, a number-kind member gets no declared type, and
  // everything else is TEXT, race_key and ketto_no included.
  if (column == "file_id" || column == "seq") return "INTEGER";
  for (const ColumnSpec& c : t.columns)
    if (c.name == column && c.kind == ColumnKind::Number) return "";
  return "TEXT";
}

std::string KeyList(const std::vector<std::string>& key) {
  std::string out;
  for (const std::string& k : key) out += (out.empty() ? "" : ", ") + QuoteName(k);
  return out;
}

}  // namespace

std::string RecordTable::CreateSql() const {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + QuoteName(name) +
                    " (file_id INTEGER NOT NULL, seq INTEGER NOT NULL";
  if (raceKey) sql += ", race_key TEXT";
  if (kettoNo) sql += ", ketto_no TEXT";
  const auto column = [](const ColumnSpec& c) {
    const std::string_view type = DeclaredType(c.kind);
    return ", " + QuoteName(c.name) + (type.empty() ? "" : " " + std::string(type));
  };
  for (const ColumnSpec& c : columns) sql += column(c);
  if (recordText) sql += ", record TEXT";
  // The primary key follows key, so naturally keyed tables reject a second row with the same key
  // values, which the loader's ON CONFLICT relies on.
  sql += ", PRIMARY KEY (" + KeyList(key) + "));\n";
  const auto index = [&](const std::string& column) {
    sql += "CREATE INDEX IF NOT EXISTS " + QuoteName(name + "_" + column) + " ON " +
           QuoteName(name) + " (" + QuoteName(column) + ");\n";
  };
  // A column that leads the primary key is already searchable through it, so it gets no extra
  // index.
  if (key.front() != "file_id") index("file_id");
  if (raceKey && key.front() != "race_key") index("race_key");
  if (kettoNo && key.front() != "ketto_no") index("ketto_no");
  for (const ItemTable& g : items) {
    sql += "CREATE TABLE IF NOT EXISTS " + QuoteName(g.name) + " (";
    for (const std::string& k : key) {
      const std::string type = KeyColumnType(*this, k);
      sql += QuoteName(k) + (type.empty() ? "" : " " + type) + " NOT NULL, ";
    }
    sql += "item INTEGER NOT NULL";
    for (const ColumnSpec& c : g.columns) sql += column(c);
    // Child rows are only ever found by their key: stored in key order, with no second index.
    sql += ", PRIMARY KEY (" + KeyList(key) + ", item)) WITHOUT ROWID;\n";
  }
  return sql;
}

const std::vector<std::string>& DatabaseTypes() {
  // Reader types come first, then the unread race-keyed types, then the other unread ones;
  // WriteSchema creates tables in this order.
  static const std::vector<std::string> types = [] {
    std::vector<std::string> out;
    for (std::string_view t : ReaderTypes()) out.emplace_back(t);
    for (std::string_view t : kUnreadRaceKeyed) out.emplace_back(t);
    for (std::string_view t : kUnreadOther) out.emplace_back(t);
    return out;
  }();
  return types;
}

const RecordTable& TableFor(std::string_view type, bool series) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<RecordTable>, std::less<>> tables;
  std::lock_guard lock(mutex);
  // The cache key is the type, with _series added for the series table, the same as the table
  // name.
  const std::string name = std::string(type) + (series ? "_series" : "");
  auto it = tables.find(name);
  if (it == tables.end())
    it = tables.emplace(name, std::make_unique<RecordTable>(Build(type, series))).first;
  return *it->second;
}

}  // namespace corvane
