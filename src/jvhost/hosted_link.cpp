#include "jvhost/hosted_link.h"

#include "jvlink/archive_jv_link.h"

namespace corvane {

std::unique_ptr<JvLink> MakeHostedJvLink(const JvHostOptions& options,
                                         const std::filesystem::path& programDir,
                                         std::string& error) {
  (void)error;
  if (options.archive) return std::make_unique<ArchiveJvLink>(*options.archive);
  // The Windows build returns the COM JV-Link here (ProgID JVDTLab.JVLink); until it does,
  // every build serves the archive that jvlink.ini names.
  return ArchiveJvLink::FromProgramDir(programDir);
}

}  // namespace corvane
