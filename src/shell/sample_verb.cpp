/*
 * Runs the sample verb: it takes one archive path and three options whose values are the following
 * argument, and any other argument, a repeated archive or a missing value prints the usage and
 * returns 2. The day defaults to TodayDate() and must pass SampleDay before anything is written.
 * WriteSampleArchive then builds the archive; its summary goes to err and any exception it throws
 * returns 1.
 */
#include <exception>
#include <filesystem>
#include <ostream>
#include <string>

#include "shell/command_line.h"
#include "tools/sample_archive.h"
#include "tools/sample_calendar.h"

namespace corvane {

// corvane sample ARCHIVE [--today yyyymmdd] [--companion MASTERDIR] [--series ODDSDIR]
int SampleVerb(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  constexpr const char* kUsage =
      "usage: corvane sample ARCHIVE [--today yyyymmdd] [--companion MASTERDIR] [--series ODDSDIR]\n";
  SampleOptions options;
  std::string archive;
  for (std::size_t i = 0; i < cl.args.size(); ++i) {
    const std::string& a = cl.args[i];
    if (a == "--today" || a == "--companion" || a == "--series") {
      // An option given as the last argument has no value to take.
      if (i + 1 >= cl.args.size()) {
        err << kUsage;
        return 2;
      }
      const std::string& value = cl.args[++i];
      if (a == "--today") options.today = value;
      else if (a == "--companion") options.companion = std::filesystem::path(std::u8string(value.begin(), value.end()));
      else options.series = std::filesystem::path(std::u8string(value.begin(), value.end()));
    } else if (archive.empty() && a.rfind("--", 0) != 0) {
      // Only the first argument not starting with "--" becomes the archive; a second one, or an
      // unknown "--" option, falls to the usage branch below.
      archive = a;
    } else {
      err << kUsage;
      return 2;
    }
  }
  if (archive.empty()) {
    err << kUsage;
    return 2;
  }
  // The argument's bytes are taken as UTF-8 through std::u8string rather than through the locale's
  // narrow encoding, as with --companion and --series above.
  options.archive = std::filesystem::path(std::u8string(archive.begin(), archive.end()));
  if (options.today.empty()) options.today = TodayDate();
  try {
    // SampleDay is called here only as a check: any std::exception it throws is reported as a bad
    // --today.
    SampleDay(options.today);
  } catch (const std::exception&) {
    err << "corvane: --today needs a date yyyymmdd, not '" << options.today << "'\n";
    return 2;
  }
  try {
    const SampleSummary s = WriteSampleArchive(options);
    err << "sample: " << s.files << " files, " << s.records << " records, week of " << s.saturday << "\n";
  } catch (const std::exception& e) {
    err << "corvane: " << e.what() << "\n";
    return 1;
  }
  // out receives only the archive path as typed.
  out << archive << "\n";
  return 0;
}

}  // namespace corvane
