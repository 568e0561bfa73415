// One client of the JV-Link host, served from its first frame to its last: the handshake
// (version, and the token proof when the host asks for one), then one request at a time, each
// a JV-Link operation on the hosted link. A frame the host cannot use ends the connection with
// a Failure that says why; the host itself goes on.
#pragma once

#include <iosfwd>
#include <string>

#include "acquire/jv_link.h"
#include "jvlink/byte_channel.h"

namespace corvane {

struct SessionRules {
  std::string token;                 // empty: no token asked (the parent over pipes)
  bool allowSettingsDialog = true;   // false: nobody sits at this machine for a remote client
  int handshakeTimeoutMs = 0;        // how long a client may take to prove itself (0: no limit)
};

enum class SessionEnd {
  Closed,    // the client hung up between requests
  Refused,   // wrong or missing token, or another protocol version
  BadFrame,  // truncated, oversized or unknown frames, or malformed fields
  Broken,    // the connection failed
};

// Serves the client on `channel` with `link`. Log lines (refusals, bad frames) go to `log`,
// each naming `peer`. The link is closed at the end, so the next client starts afresh.
SessionEnd ServeSession(ByteChannel& channel, JvLink& link, const SessionRules& rules,
                        const std::string& peer, std::ostream& log);

}  // namespace corvane
