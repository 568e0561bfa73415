// Test helpers of the host tests: an in-memory channel pair with a host session served on a
// thread of its own, the host program started on loopback with its log captured, and stores
// compared file by file.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "jvhost/host_session.h"
#include "jvlink/child_process.h"
#include "jvlink/host_jv_link.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane::testing {

namespace fs = std::filesystem;

// One direction of an in-memory connection.
struct MemoryPipe {
  std::mutex mutex;
  std::condition_variable ready;
  std::string bytes;
  bool closed = false;

  void Close() {
    std::lock_guard lock(mutex);
    closed = true;
    ready.notify_all();
  }
};

class MemoryChannel : public ByteChannel {
 public:
  MemoryChannel(std::shared_ptr<MemoryPipe> in, std::shared_ptr<MemoryPipe> out)
      : in_(std::move(in)), out_(std::move(out)) {}
  ~MemoryChannel() override {
    out_->Close();
    in_->Close();
  }
  long ReadSome(char* data, std::size_t size) override {
    std::unique_lock lock(in_->mutex);
    in_->ready.wait(lock, [&] { return !in_->bytes.empty() || in_->closed; });
    const std::size_t n = std::min(size, in_->bytes.size());
    in_->bytes.copy(data, n);
    in_->bytes.erase(0, n);
    return static_cast<long>(n);
  }
  bool WriteAll(const char* data, std::size_t size) override {
    std::lock_guard lock(out_->mutex);
    if (out_->closed) return false;
    out_->bytes.append(data, size);
    out_->ready.notify_all();
    return true;
  }
  std::string Error() const override { return "closed"; }

 private:
  std::shared_ptr<MemoryPipe> in_, out_;
};

// A host session on its own thread, serving `link` to the client end it hands out once.
class InProcessHost {
 public:
  explicit InProcessHost(JvLink& link, SessionRules rules = {}) : rules_(std::move(rules)) {
    auto toHost = std::make_shared<MemoryPipe>(), toClient = std::make_shared<MemoryPipe>();
    client_ = std::make_unique<MemoryChannel>(toClient, toHost);
    server_ = std::make_unique<MemoryChannel>(toHost, toClient);
    thread_ = std::thread([this, &link] {
      end_ = ServeSession(*server_, link, rules_, "test", log_);
      server_.reset();  // the client sees the end
    });
  }
  ~InProcessHost() { Join(); }
  void Join() {
    client_.reset();  // a client end never used: the session sees the end
    if (thread_.joinable()) thread_.join();
  }

  // The client's end, for a HostJvLink (once) or for raw frames.
  std::unique_ptr<ByteChannel> TakeClient() { return std::move(client_); }
  HostTarget Target(const fs::path& tokenFile = {}) {
    HostTarget target;
    target.name = "test-host";
    target.tokenFile = tokenFile;
    target.connect = [this](std::string& error) -> std::unique_ptr<ByteChannel> {
      if (!client_) error = "used";
      return std::move(client_);
    };
    return target;
  }
  SessionEnd End() {
    Join();
    return end_;
  }
  std::string Log() {
    Join();
    return log_.str();
  }

 private:
  SessionRules rules_;
  std::unique_ptr<ByteChannel> client_, server_;
  std::ostringstream log_;
  SessionEnd end_ = SessionEnd::Broken;
  std::thread thread_;
};

inline fs::path BinaryDir() { return fs::path(CORVANE_BINARY_DIR) / "bin"; }

#ifdef _WIN32
inline constexpr const char* kExe = ".exe";
#else
inline constexpr const char* kExe = "";
#endif

// Runs `program` with `arguments` to its end, its error stream in `logFile`, what it prints
// dropped. Its exit code; -1 when it could not start or did not end by itself.
inline int RunProgram(const fs::path& program, const std::vector<std::string>& arguments,
                      const fs::path& logFile) {
  std::string error;
  const auto process = ChildProcess::Start(program, arguments, error, logFile);
  if (!process) {
    WriteBytes(logFile, "cannot start " + program.string() + ": " + error);
    return -1;
  }
  process->CloseInput();
  char sink[4096];
  while (process->ReadSome(sink, sizeof sink) > 0) {
  }
  return process->Wait();
}

// corvane-jvhost listening on loopback with a token, its log in a file.
class ListeningHost {
 public:
  ListeningHost(const fs::path& archive, const fs::path& tokenFile, const fs::path& logFile)
      : logFile_(logFile) {
    std::string error;
    process_ = ChildProcess::Start(BinaryDir() / (std::string("corvane-jvhost") + kExe),
                                   {"--archive", archive.string(), "--listen", "127.0.0.1:0",
                                    "--token-file", tokenFile.string()},
                                   error, logFile);
    if (!process_) throw std::runtime_error("cannot start the host: " + error);
    std::string line;
    char c = 0;
    while (process_->ReadSome(&c, 1) == 1 && c != '\n') line += c;
    if (line.ends_with('\r')) line.pop_back();
    readyLine = line;
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) == 0) address = line.substr(prefix.size());
  }

  ~ListeningHost() {
    if (process_) process_->Kill();
  }
  ListeningHost(const ListeningHost&) = delete;
  ListeningHost& operator=(const ListeningHost&) = delete;

  std::string Log() const { return ReadBytes(logFile_); }
  void Kill() { process_->Kill(); }
  ChildProcess& Process() { return *process_; }

  std::string readyLine;
  std::string address;

 private:
  fs::path logFile_;
  std::unique_ptr<ChildProcess> process_;
};

// Every file below `root`: relative path -> bytes.
inline std::map<std::string, std::string> StoreFiles(const fs::path& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files[fs::relative(it->path(), root).generic_string()] = ReadBytes(it->path());
  return files;
}

// The same files with the same bytes; the first differences named.
inline ::testing::AssertionResult SameStore(const std::map<std::string, std::string>& got,
                                            const std::map<std::string, std::string>& expected) {
  std::string differences;
  int shown = 0;
  for (const auto& [name, bytes] : expected) {
    const auto it = got.find(name);
    if (it == got.end() || it->second != bytes)
      if (shown++ < 5) differences += (it == got.end() ? "\n  missing " : "\n  differs ") + name;
  }
  for (const auto& [name, bytes] : got)
    if (!expected.contains(name) && shown++ < 10) differences += "\n  extra " + name;
  if (shown == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << shown << " files differ:" << differences;
}

}  // namespace corvane::testing
