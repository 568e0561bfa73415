/*
 * Picks the link the settings ask for and returns it with a typed pointer to the archive or host
 * link; the other pointer stays null, and link owns the object.
 */
#include "jvlink/configured_jv_link.h"

#include <optional>
#include <string>

#include "jvlink/jvlink_settings.h"

namespace corvane {
namespace {

// Matches "stdio" in any letter case, because OR-ing 0x20 lowers an ASCII capital: "StdIO" passes,
// while "stdin" or a longer name does not.
bool IsStdio(const std::string& host) {
  return host.size() == 5 && (host[0] | 0x20) == 's' && (host[1] | 0x20) == 't' &&
         (host[2] | 0x20) == 'd' && (host[3] | 0x20) == 'i' && (host[4] | 0x20) == 'o';
}

}  // namespace

ConfiguredJvLink OpenConfiguredJvLink(const std::filesystem::path& programDir) {
  std::optional<std::string> host = ReadJvLinkSetting(programDir, "Host");
  // An empty Host counts as no Host, so "Host=" alone falls through to the archive, or to the
  // Windows default.
  if (host && host->empty()) host.reset();
#ifdef _WIN32
  // JV-Link itself is a 32-bit component: the program reaches it through the host unless
  // jvlink.ini names an archive.
  if (!host && !ReadJvLinkSetting(programDir, "SavePath")) host = "stdio";
#endif
  ConfiguredJvLink configured;
  if (!host) {
    auto archive = ArchiveJvLink::FromProgramDir(programDir);
    configured.archive = archive.get();
    configured.link = std::move(archive);
    return configured;
  }
  HostTarget target;
  if (IsStdio(*host)) {
    target = ChildHostTarget(programDir);
  } else {
    // Only a remote host reads TokenFile; an empty value gives an empty path, which the host link
    // takes as no token.
    const std::optional<std::string> tokenFile = ReadJvLinkSetting(programDir, "TokenFile");
    target = RemoteHostTarget(
        *host, tokenFile && !tokenFile->empty() ? ResolveSavePath(programDir, *tokenFile)
                                                : std::filesystem::path());
  }
  auto link = std::make_unique<HostJvLink>(std::move(target));
  configured.host = link.get();
  configured.link = std::move(link);
  return configured;
}

}  // namespace corvane
