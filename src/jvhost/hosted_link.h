// The JV-Link the host serves. The Windows build plugs the COM JV-Link in here; elsewhere,
// and whenever --archive is given, it is the archive-backed link.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "acquire/jv_link.h"
#include "jvhost/jvhost_options.h"

namespace corvane {

// The link for `options`: --archive DIR, or else (where there is no COM JV-Link) the SavePath
// of the jvlink.ini in `programDir`. Null with `error` set when there is none to serve.
std::unique_ptr<JvLink> MakeHostedJvLink(const JvHostOptions& options,
                                         const std::filesystem::path& programDir,
                                         std::string& error);

}  // namespace corvane
