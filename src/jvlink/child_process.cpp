/*
 * Starts a program whose standard input and output are pipes and offers those pipes as a
 * ByteChannel, with a Windows-handle version and a POSIX-descriptor version chosen at compile
 * time. Start creates the pipes, gives the child its ends, closes them in the parent and keeps in
 * Impl only the end that writes the child's input and the end that reads its output. Reads,
 * writes, Wait and Kill all work through that Impl. The destructor closes the input first so a
 * child that reads to the end can exit, waits up to two seconds, then kills it. StandardStreams
 * offers the same interface over this process's own input and output.
 */
#include "jvlink/child_process.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// posix_spawn receives this process's environment, so the child inherits it.
extern char** environ;
#endif

namespace corvane {

#ifdef _WIN32

namespace {

std::string LastErrorText(DWORD code) {
  char* text = nullptr;
  // The system allocates the message text; when it cannot, "error N" with the code is used
  // instead.
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string s = text ? text : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

std::wstring Wide(const std::string& utf8) {
  // Returns early for empty text. Otherwise a first call sizes the result and a second call
  // converts into it.
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

// One argument quoted the way the C runtime splits a command line back into arguments.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  // Arguments without whitespace or quotes go in bare. An empty argument is quoted as "" so it
  // still counts as one.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    if (c == L'"') line.append(slashes * 2 + 1, L'\\');
    else line.append(slashes, L'\\');
    slashes = 0;
    line += c;
  }
  line.append(slashes * 2, L'\\');
  line += L'"';
}

long ReadHandle(HANDLE h, char* data, std::size_t size, std::string& error) {
  DWORD got = 0;
  // One ReadFile takes at most 0x10000000 bytes so the count fits a DWORD; callers read again for
  // the rest.
  const DWORD want = static_cast<DWORD>(size > 0x10000000 ? 0x10000000 : size);
  if (!ReadFile(h, data, want, &got, nullptr)) {
    const DWORD code = GetLastError();
    // A broken pipe or end of file is the end of the stream (0), as a POSIX read gives.
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;
    error = LastErrorText(code);
    return -1;
  }
  return static_cast<long>(got);
}

bool WriteHandle(HANDLE h, const char* data, std::size_t size, std::string& error) {
  // WriteFile may take fewer bytes than asked, so this loops until all are written.
  while (size > 0) {
    DWORD put = 0;
    const DWORD chunk = static_cast<DWORD>(size > 0x10000000 ? 0x10000000 : size);
    if (!WriteFile(h, data, chunk, &put, nullptr)) {
      error = LastErrorText(GetLastError());
      return false;
    }
    data += put;
    size -= put;
  }
  return true;
}

// The handle is set to null, so a second call does nothing; INVALID_HANDLE_VALUE is never closed.
void CloseHandleOnce(HANDLE& h) {
  if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  h = nullptr;
}

}  // namespace

struct ChildProcess::Impl {
  HANDLE process = nullptr;
  HANDLE input = nullptr;   // we write, the child reads
  HANDLE output = nullptr;  // the child writes, we read
  std::string error;
};

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::filesystem::path& program,
                                                  const std::vector<std::string>& arguments,
                                                  std::string& error,
                                                  const std::filesystem::path& errorFile) {
  // Handles from these attributes can be inherited, so the child can receive its pipe ends and
  // error file.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE childErr = nullptr;
  if (!errorFile.empty()) {
    // Readable by others while the child writes it (a log watched as it grows).
    childErr = CreateFileW(errorFile.wstring().c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (childErr == INVALID_HANDLE_VALUE) {
      error = LastErrorText(GetLastError());
      return nullptr;
    }
  }
  HANDLE childIn = nullptr, ourIn = nullptr, ourOut = nullptr, childOut = nullptr;
  // The first pipe carries our writes to the child's input, the second carries its output to us.
  // On failure every handle created so far is closed.
  if (!CreatePipe(&childIn, &ourIn, &inherit, 0) || !CreatePipe(&ourOut, &childOut, &inherit, 0)) {
    error = LastErrorText(GetLastError());
    CloseHandleOnce(childIn);
    CloseHandleOnce(ourIn);
    CloseHandleOnce(childErr);
    return nullptr;
  }
  // Our own ends stay out of the child. If it held a copy of its input's write end, CloseInput
  // could never give it the end of its input.
  SetHandleInformation(ourIn, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(ourOut, HANDLE_FLAG_INHERIT, 0);

  std::wstring line;
  // The program path is quoted as the first argument of the command line.
  AppendQuoted(line, program.wstring());
  for (const std::string& a : arguments) {
    line += L' ';
    AppendQuoted(line, Wide(a));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childIn;
  startup.hStdOutput = childOut;
  // Without an error file the child shares this process's error stream.
  startup.hStdError = childErr != nullptr ? childErr : GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr,
                                      TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
  // Captured at once, because the CloseHandle calls below may change the last error.
  const DWORD code = GetLastError();
  // The parent drops the child's ends, so our reads see the end of the stream once the child has
  // exited.
  CloseHandleOnce(childIn);
  CloseHandleOnce(childOut);
  CloseHandleOnce(childErr);
  if (!started) {
    error = LastErrorText(code);
    CloseHandleOnce(ourIn);
    CloseHandleOnce(ourOut);
    return nullptr;
  }
  // Only the process handle is kept.
  CloseHandle(info.hThread);
  auto impl = std::make_unique<Impl>();
  impl->process = info.hProcess;
  impl->input = ourIn;
  impl->output = ourOut;
  return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(impl)));
}

ChildProcess::~ChildProcess() {
  CloseInput();
  // A child that has not ended after two seconds is terminated.
  if (Wait(2000) == -1) Kill();
  CloseHandleOnce(impl_->output);
  CloseHandleOnce(impl_->process);
}

long ChildProcess::ReadSome(char* data, std::size_t size) {
  return ReadHandle(impl_->output, data, size, impl_->error);
}

bool ChildProcess::WriteAll(const char* data, std::size_t size) {
  // After CloseInput, writes fail with a message instead of using a closed handle.
  if (impl_->input == nullptr) {
    impl_->error = "the host's input is closed";
    return false;
  }
  return WriteHandle(impl_->input, data, size, impl_->error);
}

std::string ChildProcess::Error() const { return impl_->error; }

void ChildProcess::CloseInput() { CloseHandleOnce(impl_->input); }

void ChildProcess::Kill() {
  if (impl_->process == nullptr) return;
  TerminateProcess(impl_->process, 1);
  // Waits for the process to end, so a later Wait returns its exit code at once.
  WaitForSingleObject(impl_->process, INFINITE);
}

int ChildProcess::Wait(int milliseconds) {
  if (impl_->process == nullptr) return -1;
  // A negative time waits without limit; a timeout or failure answers -1.
  const DWORD wait = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
  if (WaitForSingleObject(impl_->process, wait) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  return GetExitCodeProcess(impl_->process, &code) ? static_cast<int>(code) : -1;
}

namespace {

class StandardStreams : public ByteChannel {
 public:
  long ReadSome(char* data, std::size_t size) override {
    // The handle is fetched on every call.
    return ReadHandle(GetStdHandle(STD_INPUT_HANDLE), data, size, error_);
  }
  bool WriteAll(const char* data, std::size_t size) override {
    return WriteHandle(GetStdHandle(STD_OUTPUT_HANDLE), data, size, error_);
  }
  std::string Error() const override { return error_; }

 private:
  std::string error_;
};

}  // namespace

// Windows has no SIGPIPE, so nothing needs to change.
void IgnoreBrokenPipes() {}

#else  // POSIX

struct ChildProcess::Impl {
  pid_t pid = -1;
  int input = -1;   // we write, the child reads
  int output = -1;  // the child writes, we read
  // Set once the child has been waited for, so waitpid is never called again for that pid; status
  // keeps its result.
  bool reaped = false;
  int status = 0;
  std::string error;
};

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

long ReadFd(int fd, char* data, std::size_t size, std::string& error) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    // EINTR is retried; 0 is the end of the stream.
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    // A would-block error is reported as a read that got no answer in time.
    error = (errno == EAGAIN || errno == EWOULDBLOCK) ? "no answer in time" : std::strerror(errno);
    return -1;
  }
}

bool WriteFd(int fd, const char* data, std::size_t size, std::string& error) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    // write may take only part of the data; the loop continues with the rest.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// SIGPIPE is ignored for the whole process, so writing to a closed pipe fails with an error
// instead of ending it.
void IgnoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::filesystem::path& program,
                                                  const std::vector<std::string>& arguments,
                                                  std::string& error,
                                                  const std::filesystem::path& errorFile) {
  IgnoreBrokenPipes();
  int toChild[2], fromChild[2];
  // Both pipes are close-on-exec, so exec closes the original descriptors in the child. The copies
  // on 0 and 1 made by dup2 do not carry the flag and survive.
  if (::pipe2(toChild, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  if (::pipe2(fromChild, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    ::close(toChild[0]);
    ::close(toChild[1]);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads from the first pipe on descriptor 0 and writes into the second on descriptor
  // 1.
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  const std::string errorPath = errorFile.string();
  // The error file is opened in the child, created or truncated, with mode 0644; without one the
  // child shares our error stream.
  if (!errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

  const std::string path = program.string();
  // argv is the program path, the arguments, then a null. The strings outlive the call, and
  // posix_spawn does not modify them.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  // posix_spawn does not search PATH, so `program` must be a path. It returns an error number
  // instead of setting errno.
  const int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  if (rc != 0) {
    error = std::strerror(rc);
    ::close(toChild[1]);
    ::close(fromChild[0]);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->pid = pid;
  impl->input = toChild[1];
  impl->output = fromChild[0];
  return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(impl)));
}

ChildProcess::~ChildProcess() {
  CloseInput();
  // The child is killed only if it has not been reaped and is still running after two seconds.
  if (!impl_->reaped && Wait(2000) == -1 && !impl_->reaped) Kill();
  CloseFd(impl_->output);
}

long ChildProcess::ReadSome(char* data, std::size_t size) {
  return ReadFd(impl_->output, data, size, impl_->error);
}

bool ChildProcess::WriteAll(const char* data, std::size_t size) {
  if (impl_->input < 0) {
    impl_->error = "the host's input is closed";
    return false;
  }
  return WriteFd(impl_->input, data, size, impl_->error);
}

std::string ChildProcess::Error() const { return impl_->error; }

void ChildProcess::CloseInput() { CloseFd(impl_->input); }

void ChildProcess::Kill() {
  if (impl_->reaped) return;
  ::kill(impl_->pid, SIGKILL);
  Wait(-1);
}

int ChildProcess::Wait(int milliseconds) {
  using Clock = std::chrono::steady_clock;
  // A negative time blocks in waitpid. Otherwise waitpid is polled every 10 ms until the deadline,
  // so 0 polls once.
  const auto until = Clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
  while (!impl_->reaped) {
    const pid_t r = ::waitpid(impl_->pid, &impl_->status, milliseconds < 0 ? 0 : WNOHANG);
    // A waitpid error other than EINTR also ends the wait, so the loop cannot spin for ever.
    if (r == impl_->pid || (r < 0 && errno != EINTR)) {
      impl_->reaped = true;
      break;
    }
    if (milliseconds >= 0) {
      if (Clock::now() >= until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Normal exit gives the exit code; a signal gives -1. Once reaped, each later call answers from
  // the stored status.
  return WIFEXITED(impl_->status) ? WEXITSTATUS(impl_->status) : -1;
}

namespace {

class StandardStreams : public ByteChannel {
 public:
  // Descriptors 0 and 1 are this process's standard input and output.
  long ReadSome(char* data, std::size_t size) override { return ReadFd(0, data, size, error_); }
  bool WriteAll(const char* data, std::size_t size) override {
    return WriteFd(1, data, size, error_);
  }
  std::string Error() const override { return error_; }

 private:
  std::string error_;
};

}  // namespace

#endif

// Private: only Start builds a ChildProcess.
ChildProcess::ChildProcess(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<ByteChannel> StandardStreamsChannel() {
  return std::make_unique<StandardStreams>();
}

}  // namespace corvane
