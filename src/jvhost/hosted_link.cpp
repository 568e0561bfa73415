#include "jvhost/hosted_link.h"

#include "jvlink/archive_jv_link.h"

#if defined(_WIN32) && __has_include("jvlink/com_jv_link.h")
#include "jvlink/com_jv_link.h"
#define CORVANE_HOST_SERVES_COM 1
#endif

namespace corvane {

std::unique_ptr<JvLink> MakeHostedJvLink(const JvHostOptions& options,
                                         const std::filesystem::path& programDir,
                                         std::string& error) {
  error.clear();
  if (options.archive) return std::make_unique<ArchiveJvLink>(*options.archive);
#ifdef CORVANE_HOST_SERVES_COM
  // JV-Link itself. One that is not installed still answers (every call fails with its
  // internal-error code), so the client's downloads report it; the reason goes to the log.
  (void)programDir;
  auto com = std::make_unique<ComJvLink>();
  if (!com->Available()) error = com->StartupError();
  return com;
#else
  return ArchiveJvLink::FromProgramDir(programDir);
#endif
}

}  // namespace corvane
