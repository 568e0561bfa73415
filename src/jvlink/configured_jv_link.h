// The JvLink that jvlink.ini beside the program asks for, section "JVLink":
//   Host=HOST:PORT and TokenFile=FILE   a JV-Link host on another machine
//   Host=stdio                          corvane-jvhost beside the program, as a child
//   SavePath=DIR alone                  the archive-backed link
// Without either key Windows starts the child host (the real JV-Link lives there) and other
// systems serve the sample archive.
#pragma once

#include <filesystem>
#include <memory>

#include "acquire/jv_link.h"
#include "jvlink/archive_jv_link.h"
#include "jvlink/host_jv_link.h"

namespace corvane {

struct ConfiguredJvLink {
  std::unique_ptr<JvLink> link;
  ArchiveJvLink* archive = nullptr;  // set when the link is the archive
  HostJvLink* host = nullptr;        // set when the link is a host
};

ConfiguredJvLink OpenConfiguredJvLink(const std::filesystem::path& programDir);

}  // namespace corvane
