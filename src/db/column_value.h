// How a member's text becomes an SQL value. A reader member returns display text; in the
// database a number is a number, a code or a name is trimmed text, and a blank or a
// placeholder ("----", "****") is NULL.
#pragma once

#include <string_view>

#include "records/record_reader.h"

namespace corvane {

class SqlStatement;

// Text: codes and identifiers, kept as written even when they are digits ("05", "0001").
// Number: a number when the text reads as one, else the text (a cancelled runner's "ﾄﾘｹｼ").
enum class ColumnKind { Text, Number };

ColumnKind KindOf(const Member& member);
// The declared SQL type of a column of that kind ("TEXT", or none for numbers).
std::string_view DeclaredType(ColumnKind kind);

// True for text that stands for "no value": empty, or only '-', '*', '.' and blanks.
bool IsPlaceholder(std::string_view trimmed);

// Binds `text` as the value of a column of `kind`.
void BindColumnValue(SqlStatement& statement, int index, std::string_view text, ColumnKind kind);

}  // namespace corvane
