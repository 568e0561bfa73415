#include "acquire/store_lock.h"

#include <string_view>
#include <system_error>

#include "acquire/error_info.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace corvane {

bool StoreLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  Release();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    // The store cannot hold a download's files either: say why, before anything runs.
    error = FolderCreationCause(folder, ec);
    return false;
  }
  const std::filesystem::path file = folder / kStoreLockName;
#ifdef _WIN32
  // No sharing: a second opener is refused while this handle lives.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    error = code == ERROR_SHARING_VIOLATION ? "別のダウンロードが実行中です"
                                            : std::system_category().message(static_cast<int>(code));
    return false;
  }
  handle_ = handle;
  char mark[16] = {};
  DWORD got = 0;
  previousRunDied_ = ReadFile(handle, mark, sizeof mark, &got, nullptr) &&
                     std::string_view(mark, got).starts_with(kStoreLockRunning);
  // The mark is a hint for the next download; a lock file that cannot take it still locks.
  DWORD written = 0;
  SetFilePointer(handle, 0, nullptr, FILE_BEGIN);
  WriteFile(handle, kStoreLockRunning.data(), static_cast<DWORD>(kStoreLockRunning.size()), &written,
            nullptr);
  SetEndOfFile(handle);
#else
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const std::u8string name = file.u8string();
    error = std::string(name.begin(), name.end()) + "\n" +
            ErrorLine(DescribeError(std::error_code(errno, std::generic_category())));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    error = code == EWOULDBLOCK ? "別のダウンロードが実行中です" : std::generic_category().message(code);
    return false;
  }
  fd_ = fd;
  char mark[16] = {};
  const ssize_t got = ::pread(fd, mark, sizeof mark, 0);
  previousRunDied_ = got > 0 && std::string_view(mark, static_cast<std::size_t>(got)).starts_with(kStoreLockRunning);
  // The mark is a hint for the next download; a lock file that cannot take it still locks.
  if (::pwrite(fd, kStoreLockRunning.data(), kStoreLockRunning.size(), 0) >= 0)
    (void)::ftruncate(fd, static_cast<off_t>(kStoreLockRunning.size()));
#endif
  return true;
}

void StoreLock::Release() {
#ifdef _WIN32
  if (handle_ != nullptr) {
    // Ended in order: the next download finds no mark.
    SetFilePointer(static_cast<HANDLE>(handle_), 0, nullptr, FILE_BEGIN);
    SetEndOfFile(static_cast<HANDLE>(handle_));
    CloseHandle(static_cast<HANDLE>(handle_));
  }
  handle_ = nullptr;
#else
  if (fd_ >= 0) {
    // Ended in order: the next download finds no mark.
    (void)::ftruncate(fd_, 0);
    ::close(fd_);
  }
  fd_ = -1;
#endif
}

}  // namespace corvane
