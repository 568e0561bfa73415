#include "shell/command_line.h"

#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

namespace corvane {
namespace {

using Handler = int (*)(const CommandLine&, std::ostream&, std::ostream&);

struct Verb {
  std::string_view name;
  Handler run;
  std::string_view usage;
};

// Verbs known to the command line; later subsystems add theirs here.
constexpr Verb kVerbs[] = {
    {"inspect", InspectVerb, "corvane inspect FILE"},
    {"dates", DatesVerb, "corvane dates --year Y [--month M] [--kind RA|TK|ODDS]"},
    {"races", RacesVerb, "corvane races --date D [--kind RA|TK|ODDS]"},
    {"export", ExportVerb, "corvane export WRITER --date D [--races KEY,...] [--kind RA|TK|ODDS]"},
    {"download", DownloadVerb, "corvane download N [--today yyyymmdd]"},
    {"sample", SampleVerb,
     "corvane sample ARCHIVE [--today yyyymmdd] [--companion MASTERDIR] [--series ODDSDIR]"},
    {"db", DbVerb, "corvane db [--out FILE]"},
    {"--version", VersionVerb, "corvane --version"},
};

void PrintUsage(std::ostream& stream) {
  stream << "usage:\n  corvane                (no arguments: the window)\n";
  for (const Verb& v : kVerbs) stream << "  " << v.usage << "\n";
  stream << "  corvane --help\n"
            "every verb takes --settings FILE for another settings file\n";
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--settings" && i + 1 < argc) {
      cl.settingsFile = std::filesystem::path(argv[++i]);
    } else if (cl.verb.empty()) {
      cl.verb = std::string(a);
    } else {
      cl.args.emplace_back(a);
    }
  }
  return cl;
}

std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::string_view name) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return std::nullopt;
}

int RunVerb(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  // A settings file named on the command line must be there: making a new one would send the
  // data into the program folder and look like success.
  std::error_code ec;
  if (cl.settingsFile && !std::filesystem::is_regular_file(*cl.settingsFile, ec)) {
    const std::u8string name = cl.settingsFile->u8string();
    err << "corvane: settings file " << std::string(name.begin(), name.end()) << " does not exist\n";
    return 1;
  }
  // Asked for, the usage is the answer (stdout, success); after a mistake it is the reason.
  if (cl.verb == "--help" || cl.verb == "-h") {
    PrintUsage(out);
    return 0;
  }
  for (const Verb& v : kVerbs)
    if (v.name == cl.verb) return v.run(cl, out, err);
  err << "corvane: unknown command '" << cl.verb << "'\n";
  PrintUsage(err);
  return 2;
}

}  // namespace corvane
