// corvane dates --year Y [--month M] [--kind RA|TK|ODDS]: the date list, one yyyymmdd per
// line, newest first, exactly as the export tab lists it.
#include <ostream>

#include "shell/command_line.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "shell/settings_file.h"

namespace corvane {

int DatesVerb(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  constexpr const char* kUsage = "usage: corvane dates --year Y [--month M] [--kind RA|TK|ODDS]\n";
  const auto args = ParseVerbArguments(cl.args, {"--year", "--month", "--kind"}, err);
  if (!args || !args->positional.empty() || !args->Get("--year")) {
    err << kUsage;
    return 2;
  }
  const std::string year = *args->Get("--year");
  if (year.size() != 4 || year.find_first_not_of("0123456789") != std::string::npos) {
    err << "corvane: the year must be four digits\n";
    return 2;
  }
  int month = 0;  // all months
  if (const auto m = args->Get("--month")) {
    if (m->empty() || m->size() > 2 || m->find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(*m) > 12) {
      err << "corvane: the month must be 0 (all months) to 12\n";
      return 2;
    }
    month = std::stoi(*m);
  }
  const auto kind = KindArgument(*args, ListKind::Meeting, err);
  if (!kind) return 2;

  const Settings settings = SettingsForCommandLine(cl);
  RaceLists lists(settings);
  lists.Configure(*kind, year, month);
  for (const std::string& date : lists.Dates()) out << date << '\n';
  return 0;
}

}  // namespace corvane
