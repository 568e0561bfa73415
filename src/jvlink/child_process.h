// A child program talked to over its standard input and output (the JV-Link host started
// beside the program), and this process's own standard streams as a channel (the host serving
// its parent). The one place that spawns processes and touches pipes: POSIX and Windows.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "jvlink/byte_channel.h"

namespace corvane {

class ChildProcess : public ByteChannel {
 public:
  // Starts `program` with `arguments`, each passed as it is (no shell). The child's standard
  // input and output are this channel; its error stream is ours, or `errorFile` (created or
  // emptied) when one is named. Null with `error` set when it cannot be started.
  static std::unique_ptr<ChildProcess> Start(const std::filesystem::path& program,
                                             const std::vector<std::string>& arguments,
                                             std::string& error,
                                             const std::filesystem::path& errorFile = {});
  // Closes the child's input, gives it a moment to end on its own, then ends it.
  ~ChildProcess() override;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  long ReadSome(char* data, std::size_t size) override;
  bool WriteAll(const char* data, std::size_t size) override;
  std::string Error() const override;

  // The child sees the end of its input.
  void CloseInput();
  // Ends the child at once.
  void Kill();
  // Waits up to `milliseconds` (negative: for ever) for the child to end. Its exit code; -1
  // when it is still running, was ended by a signal, or cannot be told.
  int Wait(int milliseconds = -1);

  struct Impl;

 private:
  explicit ChildProcess(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// This process's standard input and output.
std::unique_ptr<ByteChannel> StandardStreamsChannel();

// Writes to a closed pipe or socket fail with an error instead of ending the process.
void IgnoreBrokenPipes();

}  // namespace corvane
