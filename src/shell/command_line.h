// The headless verbs of `corvane`. Progress goes to stderr, results to stdout; a failure
// returns non-zero after printing the program's own message.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

struct CommandLine {
  std::string verb;                    // empty: open the window
  std::vector<std::string> args;       // the verb's own arguments, options included
  std::optional<std::filesystem::path> settingsFile;  // --settings, before or after the verb
};

// Splits argv; --settings FILE may stand anywhere.
CommandLine ParseCommandLine(int argc, char** argv);

// Runs a verb. Returns the process exit code; 2 for an unknown verb or bad arguments.
int RunVerb(const CommandLine& cl, std::ostream& out, std::ostream& err);

// The value of "--name VALUE" among args, if present.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::string_view name);

// Verb handlers. Each lives in its own file.
int InspectVerb(const CommandLine& cl, std::ostream& out, std::ostream& err);
int DatesVerb(const CommandLine& cl, std::ostream& out, std::ostream& err);
int RacesVerb(const CommandLine& cl, std::ostream& out, std::ostream& err);
int ExportVerb(const CommandLine& cl, std::ostream& out, std::ostream& err);
int DownloadVerb(const CommandLine& cl, std::ostream& out, std::ostream& err);
int SampleVerb(const CommandLine& cl, std::ostream& out, std::ostream& err);
// db [--out FILE]: the store into an SQLite database; its path on stdout.
int DbVerb(const CommandLine& cl, std::ostream& out, std::ostream& err);
// --version: "corvane VERSION" on stdout.
int VersionVerb(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace corvane
