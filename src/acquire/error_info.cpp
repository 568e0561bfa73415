/*
 * Turns file-system error codes and exceptions into numbered Japanese messages for the user.
 * DescribeError maps std::errc conditions to a number and a text, with 75 and the system message
 * as the fallback. DescribeException sends system errors through DescribeError and adds numbers
 * for memory exhaustion and all other exceptions. ErrorLine and FileErrorMessage format an
 * ErrorInfo. FolderCreationCause explains why a folder could not be made by looking at the nearest
 * part of its path that exists.
 */
#include "acquire/error_info.h"

#include <new>

namespace corvane {

ErrorInfo DescribeError(const std::error_code& code) {
  // Comparing the default condition with errc matches both generic and platform-specific codes.
  // The first matching check wins.
  const std::error_condition c = code.default_error_condition();
  using std::errc;
  if (c == errc::no_such_file_or_directory || c == errc::not_a_directory)
    return {76, "パスが見つかりません。"};
  if (c == errc::permission_denied || c == errc::operation_not_permitted ||
      c == errc::read_only_file_system)
    return {70, "書き込みできません。"};
  if (c == errc::no_space_on_device || c == errc::file_too_large)
    return {61, "ディスクの空き容量が不足しています。"};
  if (c == errc::io_error) return {57, "デバイス I/O エラーです。"};
  if (c == errc::filename_too_long || c == errc::invalid_argument)
    return {52, "ファイル名または番号が不正です。"};
  if (c == errc::too_many_files_open || c == errc::too_many_files_open_in_system)
    return {67, "ファイルが多すぎます。"};
  if (c == errc::file_exists || c == errc::is_a_directory)
    return {58, "既に同名のファイルが存在しています。"};
  if (c == errc::device_or_resource_busy || c == errc::text_file_busy)
    return {55, "ファイルは既に開かれています。"};
  return {75, "パスまたはファイルへのアクセスエラーです。(" + code.message() + ")"};
}

std::string ErrorLine(const ErrorInfo& error) {
  return "Err " + std::to_string(error.number) + " " + error.description;
}

std::string FileErrorMessage(const std::string& fileName, const ErrorInfo& error,
                             const std::string& cause) {
  std::string text = fileName + "\n" + ErrorLine(error);
  if (!cause.empty()) text += "\n" + cause;
  // Of the texts above, numbers 55, 58, 67 and 75 contain "ファイル" and 52 is named, so those get the
  // disk-check advice; 61, 70 and 76 do not.
  if (error.description.find("ファイル") != std::string::npos || error.number == 52) {
    text +=
        "\n\n"
        "ハードディスクの異常が考えられます\n"
        "ファイルシステムエラーを自動修復をチェック\n"
        "不良セクタをスキャンし回復するをチェック\n"
        "ハードディスクのプロパティ－エラーチェックを実行してください";
  }
  return text;
}

ErrorInfo DescribeException(const std::exception& error) {
  // A filesystem_error is a system_error and goes through DescribeError; other exceptions get 51
  // with their what() text.
  if (const auto* system = dynamic_cast<const std::system_error*>(&error))
    return DescribeError(system->code());
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    return {7, "メモリが不足しています。"};
  return {51, std::string("内部エラーです。(") + error.what() + ")"};
}

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

std::string FolderCreationCause(const fs::path& folder, const std::error_code& error) {
  const std::string head = "フォルダ " + Utf8(folder) + " を作れません: ";
  // The nearest piece of the path that exists says most: a file where a folder should be, or
  // the folder in which the new one could not be made. The walk starts without the trailing
  // separator: Windows finds a file by "name\" too, and the message names the file as it is.
  fs::path existing = folder;
  // "a/b/" has an empty filename, so the walk starts at "a/b". A bare root has no relative path
  // and stays as it is.
  if (!existing.has_filename() && existing.has_relative_path()) existing = existing.parent_path();
  std::error_code ec;
  while (!existing.empty() && !fs::exists(existing, ec)) {
    const fs::path parent = existing.parent_path();
    // At the root the parent equals the path, so the walk ends there.
    if (parent == existing) break;
    existing = parent;
  }
  // An existing piece that is not a folder is the file standing where a folder should be.
  if (!existing.empty() && fs::exists(existing, ec) && !fs::is_directory(existing, ec))
    return head + "同じ名前のファイル " + Utf8(existing) + " があります";
  const std::error_condition c = error.default_error_condition();
  if (c == std::errc::permission_denied || c == std::errc::operation_not_permitted)
    return head + Utf8(existing) + " に書き込む権限がありません";
  if (c == std::errc::read_only_file_system) return head + "読み取り専用のドライブです";
  if (c == std::errc::no_space_on_device) return head + "ディスクの空き容量が不足しています";
  return head + error.message();
}

}  // namespace corvane
