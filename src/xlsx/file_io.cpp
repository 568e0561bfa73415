/*
 * Reads files whole through C stdio and replaces them through a temporary file beside the target.
 * That file is written, flushed to disk, given the old file's permissions and then renamed over
 * the target. Each failure is thrown as Error naming the requested path, after the temporary file
 * is removed. AskFileFault is asked at the create, write and commit steps, and any code it returns
 * is treated as that step's failure.
 */
#include "xlsx/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "core/file_fault.h"
#include "xlsx/error.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace corvane::xlsx {
namespace {

std::FILE* OpenFile(const std::filesystem::path& path, bool write) {
#ifdef _WIN32
  return _wfopen(path.c_str(), write ? L"wb" : L"rb");
#else
  return std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
}

// Pushes the written bytes to the disk so a crash after the rename cannot leave an empty file.
bool SyncFile(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

std::string SystemReason(int error) { return std::generic_category().message(error); }

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  // Checked first so a folder gets its own message rather than whatever open or read would report.
  if (std::filesystem::is_directory(path, ec)) throw Error(path, "フォルダです (ファイルではありません)");
  std::FILE* file = OpenFile(path, false);
  if (file == nullptr) throw Error(path, "開けません (" + SystemReason(errno) + ")");
  std::string bytes;
  char buffer[1 << 16];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw Error(path, "読み込めません");
  return bytes;
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  // The suffix goes on the full name, so "book.xlsx" becomes "book.xlsx.corvane-tmp" in the same
  // folder, and the rename stays within one filesystem.
  temporary += ".corvane-tmp";
  return temporary;
}

void WriteFileAtomically(const std::filesystem::path& requested, std::string_view bytes) {
  // The whole buffer goes through as a single piece.
  WriteFileAtomically(requested, [bytes](const PieceWriter& write) { write(bytes); });
}

void WriteFileAtomically(const std::filesystem::path& requested, const std::function<void(const PieceWriter&)>& produce) {
  namespace fs = std::filesystem;
  // A workbook the user linked elsewhere is written where the link points, and stays a link.
  fs::path target = requested;
  std::error_code linkError;
  if (fs::is_symlink(requested, linkError)) {
    // Replaces the link with the file it resolves to, so the rename below lands on that file and
    // leaves the link in place.
    target = fs::weakly_canonical(requested, linkError);
    if (linkError) throw Error(requested, "保存できません: リンク先が分かりません (" + linkError.message() + ")");
  }
  // A file the user made read-only is not replaced behind their back (a rename would).
  std::error_code statusError;
  const fs::file_status status = fs::status(target, statusError);
  // When the status cannot be read, the target counts as new: it gets no read-only check and no
  // permissions are copied.
  const bool exists = !statusError && fs::exists(status);
  if (exists && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    throw Error(requested, "保存できません: 読み取り専用のファイルです");
  }
  const fs::path temporary = TemporaryPathFor(target);
  std::FILE* file = nullptr;
  if (const std::error_code injected = AskFileFault(target, FileStep::Create)) {
    errno = injected.value();
  } else {
    file = OpenFile(temporary, true);
  }
  if (file == nullptr) {
    throw Error(requested, "保存できません: 一時ファイル " + PathText(temporary) + " を作れません (" +
                            SystemReason(errno) + ")");
  }
  int failure = 0;
  // Cleared so that a short fwrite which sets no errno is reported as EIO, not as a stale code.
  errno = 0;
  std::error_code ignored;
  if (const std::error_code injected = AskFileFault(target, FileStep::Write)) {
    failure = injected.value();
  } else {
    // After the first failed write the rest of the pieces are not written.
    auto write = [&](std::string_view piece) {
      if (failure == 0 && std::fwrite(piece.data(), 1, piece.size(), file) != piece.size())
        failure = errno != 0 ? errno : EIO;
    };
    try {
      produce(write);
    } catch (...) {
      std::fclose(file);
      std::filesystem::remove(temporary, ignored);
      throw;
    }
    if (failure == 0 && !SyncFile(file)) failure = errno != 0 ? errno : EIO;
  }
  // The file is always closed here; a close failure counts only when nothing failed before it.
  if (std::fclose(file) != 0 && failure == 0) failure = errno != 0 ? errno : EIO;
  if (failure != 0) {
    std::filesystem::remove(temporary, ignored);
    throw Error(requested, "保存できません: 書き込みに失敗しました (" + SystemReason(failure) + ")");
  }
  // A code from this step skips the rename, and the temporary file is still removed below.
  std::error_code ec = AskFileFault(target, FileStep::Commit);
  // The new file keeps the old one's permissions.
  if (exists) fs::permissions(temporary, status.permissions(), ignored);
  if (!ec) std::filesystem::rename(temporary, target, ec);
  if (ec) {
    std::filesystem::remove(temporary, ignored);
    throw Error(requested, "保存できません: " + ec.message());
  }
}

}  // namespace corvane::xlsx
