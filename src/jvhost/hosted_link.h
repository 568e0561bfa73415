// The JV-Link the host serves. The Windows build plugs the COM JV-Link in here; elsewhere,
// and whenever --archive is given, it is the archive-backed link.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "acquire/jv_link.h"
#include "jvhost/jvhost_options.h"

namespace corvane {

// The link for `options`: --archive DIR; else on Windows the COM JV-Link, elsewhere the archive
// named by the SavePath of the jvlink.ini in `programDir`. `error` says what the log should
// know (a JV-Link that is not installed); null only when there is nothing to serve.
std::unique_ptr<JvLink> MakeHostedJvLink(const JvHostOptions& options,
                                         const std::filesystem::path& programDir,
                                         std::string& error);

}  // namespace corvane
