#include "db/column_value.h"

#include <array>
#include <charconv>

#include "db/sqlite_db.h"
#include "records/text_routines.h"

namespace corvane {
namespace {

// Raw fields that hold codes or keys in digits: joins need them as written, leading zeros
// and all. Matched on the end of the member's name.
constexpr std::array<std::string_view, 9> kCodeSuffixes = {
    "Code", "CD", "Ketto", "KettoNo", "Baba", "BabaNo", "Kubun", "Time", "RecordSpec"};
// Computed members that are keys, not quantities.
constexpr std::array<std::string_view, 3> kComputedKeys = {"xDate", "DateBabaRace", "JvDate"};

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

ColumnKind KindOf(const Member& member) {
  if (member.flag) return ColumnKind::Number;
  if (member.name == "id") return ColumnKind::Text;
  if (member.derive) {
    for (std::string_view key : kComputedKeys)
      if (member.name == key) return ColumnKind::Text;
    return ColumnKind::Number;
  }
  if (member.convert == nullptr)
    for (std::string_view suffix : kCodeSuffixes)
      if (EndsWith(member.name, suffix)) return ColumnKind::Text;
  return ColumnKind::Number;
}

// Number columns declare no type: a declared NUMERIC would turn 57.0 and odds of 2.0 into
// integers, and a value keeps the type it is bound with (INTEGER or REAL, text when the
// member shows none, as "ﾄﾘｹｼ").
std::string_view DeclaredType(ColumnKind kind) { return kind == ColumnKind::Text ? "TEXT" : ""; }

bool IsPlaceholder(std::string_view trimmed) {
  for (char c : trimmed)
    if (c != '-' && c != '*' && c != '.' && c != ' ') return false;
  return true;
}

void BindColumnValue(SqlStatement& statement, int index, std::string_view text, ColumnKind kind) {
  const std::string_view value = TrimPadding(text);
  if (IsPlaceholder(value)) {
    statement.BindNull(index);
    return;
  }
  if (kind == ColumnKind::Number) {
    std::string_view digits = value;
    if (digits.front() == '+') digits.remove_prefix(1);
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    if (digits.find('.') == std::string_view::npos) {
      std::int64_t number = 0;
      if (auto [end, ec] = std::from_chars(first, last, number); ec == std::errc() && end == last) {
        statement.BindInt(index, number);
        return;
      }
    } else {
      double number = 0;
      if (auto [end, ec] = std::from_chars(first, last, number, std::chars_format::fixed);
          ec == std::errc() && end == last) {
        statement.BindReal(index, number);
        return;
      }
    }
  }
  statement.BindText(index, value);
}

}  // namespace corvane
