/*
 * Starts the host. RunJvHost parses the options and builds the hosted link. It then serves either
 * the parent over the standard streams, as one session whose end sets the exit code, or, with
 * --listen, TCP clients one after another without end. Network sessions take the token from the
 * token file, get a handshake timeout and may not open the settings dialog.
 */
#include "jvhost/jvhost_main.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "corvane_version.h"
#include "jvhost/host_session.h"
#include "jvhost/hosted_link.h"
#include "jvhost/jvhost_options.h"
#include "jvlink/child_process.h"
#include "jvlink/host_token.h"
#include "jvlink/program_directory.h"
#include "jvlink/tcp_socket.h"

namespace corvane {
namespace {

// A client on the network has this long to greet the host and prove its token.
constexpr int kHandshakeTimeoutMs = 10000;

int ServeNetwork(JvLink& link, const JvHostOptions& options, std::ostream& out,
                 std::ostream& err) {
  SessionRules rules;
  std::string error, host, port;
  // tokenFile is set whenever listen is, because ParseJvHostOptions refuses --listen without
  // --token-file.
  if (!ReadTokenFile(*options.tokenFile, rules.token, error)) {
    err << "corvane-jvhost: " << error << std::endl;
    return 2;
  }
  if (!SplitHostPort(*options.listen, host, port)) {
    err << "corvane-jvhost: --listen wants HOST:PORT, not '" << *options.listen << "'\n"
        << kJvHostUsage << std::endl;
    return 2;
  }
  const auto listener = TcpListener::Listen(host, port, error);
  if (!listener) {
    err << "corvane-jvhost: cannot listen on " << *options.listen << ": " << error << std::endl;
    return 1;
  }
  rules.allowSettingsDialog = false;
  rules.handshakeTimeoutMs = kHandshakeTimeoutMs;
  out << "listening on " << listener->Address() << std::endl;
  // One client at a time: JV-Link holds one open request, so clients take turns.
  for (;;) {
    std::string peer;
    const auto client = listener->Accept(peer, error);
    if (!client) {
      err << "corvane-jvhost: accepting a client failed: " << error << std::endl;
      // The short pause keeps an Accept that fails again and again from spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    // How the session ended is not acted on: the next client is accepted whatever happened.
    ServeSession(*client, link, rules, peer, err);
  }
}

}  // namespace

int RunJvHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // --version counts only as the sole argument; next to other arguments the parser rejects it as
  // unknown.
  if (args.size() == 1 && args.front() == "--version") {
    out << "corvane-jvhost " << CORVANE_VERSION << std::endl;
    return 0;
  }
  JvHostOptions options;
  std::string error;
  if (!ParseJvHostOptions(args, options, error)) {
    err << "corvane-jvhost: " << error << '\n' << kJvHostUsage << std::endl;
    return 2;
  }
  IgnoreBrokenPipes();
  const std::unique_ptr<JvLink> link = MakeHostedJvLink(options, ProgramDirectory(), error);
  // An error that comes with a link still returned, such as JV-Link not being installed, is logged
  // and serving goes on.
  if (!error.empty()) err << "corvane-jvhost: " << error << std::endl;
  if (!link) return 1;
  if (options.listen) return ServeNetwork(*link, options, out, err);

  const std::unique_ptr<ByteChannel> parent = StandardStreamsChannel();
  const SessionEnd end = ServeSession(*parent, *link, SessionRules{}, "parent", err);
  return end == SessionEnd::Closed ? 0 : 1;
}

}  // namespace corvane
