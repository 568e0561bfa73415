/*
 * Parses the verbs' arguments and drives a RaceLists the way the window would. Options are checked
 * against an allowed list and the date is checked as eight digits. The lists are then configured
 * for the date's year and month and the date is clicked. Chosen race keys finally tick rows of the
 * race list that results.
 */
#include "shell/list_verb_options.h"

#include <algorithm>
#include <ostream>

namespace corvane {

std::optional<VerbArguments> ParseVerbArguments(const std::vector<std::string>& args,
                                                std::initializer_list<std::string_view> allowed,
                                                std::ostream& err) {
  VerbArguments out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!a.starts_with("--")) {
      out.positional.push_back(a);
      continue;
    }
    if (std::find(allowed.begin(), allowed.end(), a) == allowed.end()) {
      err << "corvane: unknown option " << a << "\n";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      err << "corvane: " << a << " needs a value\n";
      return std::nullopt;
    }
    // emplace fails when the name is already in the map, which is how a repeated option is found.
    if (!out.options.emplace(a, args[i + 1]).second) {
      err << "corvane: " << a << " given twice\n";
      return std::nullopt;
    }
    // An option always takes the next argument as its value, even one that itself starts with
    // "--".
    ++i;
  }
  return out;
}

std::optional<ListKind> KindArgument(const VerbArguments& a, ListKind fallback,
                                     std::ostream& err) {
  const auto text = a.Get("--kind");
  // An absent option is not an error: the writer's own kind is used.
  if (!text) return fallback;
  const auto kind = ParseListKind(*text);
  if (!kind) err << "corvane: --kind must be RA, TK or ODDS\n";
  return kind;
}

bool IsDateArgument(std::string_view date) {
  return date.size() == 8 &&
         std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> TickChosenRaces(std::vector<RaceRow>& rows,
                                           const std::vector<std::string>& keys) {
  // Every key is checked before any tick changes, so one bad key leaves all rows as they were.
  for (const std::string& key : keys) {
    const bool found = std::any_of(rows.begin(), rows.end(),
                                   [&](const RaceRow& r) { return r.columns.at(8) == key; });
    if (!found) return key;
  }
  for (RaceRow& row : rows)
    row.ticked = std::find(keys.begin(), keys.end(), row.columns.at(8)) != keys.end();
  return std::nullopt;
}

std::vector<std::string> SplitRaceKeys(std::string_view text) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  // The `<=` lets the piece after the last comma be read. "A,,B," gives {"A","B"}, and empty text
  // gives no keys.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    if (comma > start) keys.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return keys;
}

bool FillListsForDate(RaceLists& lists, ListKind kind, const std::string& date) {
  // Characters 4-5 give the month index: "20240315" configures year "2024" and month 3.
  const int month = std::stoi(date.substr(4, 2));
  lists.Configure(kind, date.substr(0, 4), month);
  const int row = lists.DateIndex(date);
  // DateIndex gives -1 for a date not in the list, which stops the check before any click.
  return row >= 0 && lists.ClickDate(row);
}

}  // namespace corvane
