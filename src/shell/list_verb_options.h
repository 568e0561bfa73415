// Argument handling shared by the verbs that work on the export tab's lists (dates, races,
// export): checked options, the file kind, and filling the lists for one date as the window
// does.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/race_lists.h"

namespace corvane {

struct VerbArguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> options;  // "--name" -> value

  std::optional<std::string> Get(std::string_view name) const {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
  }
};

// Splits args into positionals and "--name VALUE" options; an option outside `allowed`, an
// option without its value, or one given twice is reported on err and gives nothing.
std::optional<VerbArguments> ParseVerbArguments(const std::vector<std::string>& args,
                                                std::initializer_list<std::string_view> allowed,
                                                std::ostream& err);

// --kind RA|TK|ODDS, or `fallback` when absent; nothing (after a message) when unknown.
std::optional<ListKind> KindArgument(const VerbArguments& a, ListKind fallback,
                                     std::ostream& err);

// A date given as eight digits.
bool IsDateArgument(std::string_view date);

// Ticks the rows whose race key (column 8) is among `keys` and unticks the others. Returns
// a key that names no row, if any (the rows are then left as they were).
std::optional<std::string> TickChosenRaces(std::vector<RaceRow>& rows,
                                           const std::vector<std::string>& keys);
// "K1,K2,..." as keys; empty pieces are skipped.
std::vector<std::string> SplitRaceKeys(std::string_view text);

// Fills the lists the way the window does for `date`: the kind, the date's year and month,
// then a click on the date. False when the date is not in the date list.
bool FillListsForDate(RaceLists& lists, ListKind kind, const std::string& date);

}  // namespace corvane
