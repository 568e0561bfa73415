// corvane export WRITER --date D [--races KEY,...] [--kind RA|TK|ODDS]: one export button.
// The lists are filled as the window fills them, the chosen races ticked (all without
// --races), and the writer run; saved workbooks go to stdout, progress to stderr.
#include <ostream>

#include "shell/command_line.h"
#include "shell/console_window.h"
#include "shell/export_commands.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "shell/settings_file.h"

namespace corvane {
namespace {

void Usage(std::ostream& err) {
  err << "usage: corvane export WRITER --date D [--races KEY,...] [--kind RA|TK|ODDS]\n"
         "writers:";
  for (const ExportWriterEntry& e : ExportWriters()) err << ' ' << e.name;
  err << '\n';
}

}  // namespace

int ExportVerb(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  const auto args = ParseVerbArguments(cl.args, {"--date", "--races", "--kind"}, err);
  if (!args || args->positional.size() != 1 || !args->Get("--date")) {
    Usage(err);
    return 2;
  }
  const ExportWriterEntry* entry = FindExportWriter(args->positional[0]);
  if (!entry) {
    err << "corvane: unknown writer '" << args->positional[0] << "'\n";
    Usage(err);
    return 2;
  }
  const std::string date = *args->Get("--date");
  if (!IsDateArgument(date)) {
    err << "corvane: the date must be yyyymmdd\n";
    return 2;
  }
  const auto kind = KindArgument(*args, entry->kind, err);
  if (!kind) return 2;
  if (entry->button <= 10 && !ExportButtonsForKind(*kind)[static_cast<std::size_t>(entry->button)]) {
    err << "corvane: " << entry->name << " is not available for --kind " << ListKindName(*kind)
        << "\n";
    return 2;
  }

  const Settings settings = SettingsForCommandLine(cl);
  RaceLists lists(settings);
  const bool listed = FillListsForDate(lists, *kind, date);
  // The staff and schedule buttons work without a race list; the others write listed races.
  if (!listed && entry->button <= 10) {
    err << "corvane: " << date << " is not in the " << ListKindName(*kind) << " date list\n";
    return 1;
  }

  ConsoleWindow window(err);
  window.rows = lists.Races();
  if (const auto races = args->Get("--races")) {
    if (const auto missing = TickChosenRaces(window.rows, SplitRaceKeys(*races))) {
      err << "corvane: race " << *missing << " is not in the race list of " << date << "\n";
      return 2;
    }
  }

  const ExportResult result =
      RunExport(*entry, window, settings, date.substr(0, 4), 100, nullptr);
  window.Flush();
  for (const auto& path : result.saved) {
    const std::u8string text = path.u8string();
    out << std::string(text.begin(), text.end()) << '\n';
  }
  // stdout keeps only the paths: a replaced workbook of another export is news for the user.
  for (const std::string& note : result.notes) err << "corvane: " << note << '\n';
  // A script must not mistake "nothing was written" for a successful export.
  if (result.ok && result.saved.empty() && !result.nothingIsNormal) {
    err << "corvane: nothing was exported: no ticked race of " << date << " had anything to write\n";
    return 1;
  }
  return result.ok ? 0 : 1;
}

}  // namespace corvane
