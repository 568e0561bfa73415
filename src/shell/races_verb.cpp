// corvane races --date D [--kind RA|TK|ODDS]: the race list of one date as the export tab
// shows it after a click on the date: one row per line, its ten columns separated by tabs.
#include <ostream>

#include "shell/command_line.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "shell/settings_file.h"

namespace corvane {

int RacesVerb(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  const auto args = ParseVerbArguments(cl.args, {"--date", "--kind"}, err);
  if (!args || !args->positional.empty() || !args->Get("--date")) {
    err << "usage: corvane races --date D [--kind RA|TK|ODDS]\n";
    return 2;
  }
  const std::string date = *args->Get("--date");
  if (!IsDateArgument(date)) {
    err << "corvane: the date must be yyyymmdd\n";
    return 2;
  }
  const auto kind = KindArgument(*args, ListKind::Meeting, err);
  if (!kind) return 2;

  const Settings settings = SettingsForCommandLine(cl);
  RaceLists lists(settings);
  if (!FillListsForDate(lists, *kind, date)) {
    err << "corvane: " << date << " is not in the " << ListKindName(*kind) << " date list\n";
    return 1;
  }
  for (const RaceRow& row : lists.Races()) {
    for (std::size_t i = 0; i < row.columns.size(); ++i) out << (i ? "\t" : "") << row.columns[i];
    out << '\n';
  }
  return 0;
}

}  // namespace corvane
