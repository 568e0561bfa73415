/*
 * Remembers up to kKept folders this store created, latest used first, each with the names written
 * into it, so a file directly inside one can be judged absent without a disk lookup. Paths are
 * normalized to one spelling before any comparison. Made puts a folder at the front. Find matches
 * a file's parent text against the list, moves the hit to the front and leaves the bare name in
 * name_ for KnownAbsent and Written.
 */
#include "acquire/fresh_folders.h"

#include <algorithm>

namespace corvane {
namespace {

using Text = std::filesystem::path::string_type;

bool IsSeparator(Text::value_type c) {
#ifdef _WIN32
  return c == L'\\' || c == L'/';
#else
  return c == '/';
#endif
}

// One spelling per folder: repeated separators go, and on Windows, whose file names ignore
// case and take either slash, "D:/JV/SE" and "d:\\jv\\se" are one file.
void Normalize(Text& text) {
  // Compacts in place with out never ahead of i: "a//b" keeps the first '/' and skips the second,
  // giving "a/b".
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = text[i];
    if (IsSeparator(c)) {
      // The first two stay: "\\\\server\\share" is not "\\server\\share".
      if (out > 1 && IsSeparator(text[out - 1])) continue;
#ifdef _WIN32
      c = L'\\';
#endif
    }
#ifdef _WIN32
    else if (c >= L'A' && c <= L'Z') {
      // Only ASCII capitals are folded; every other character is kept as it is.
      c = static_cast<wchar_t>(c - L'A' + L'a');
    }
#endif
    text[out++] = c;
  }
  text.resize(out);
}

}  // namespace

void FreshFolders::Made(const std::filesystem::path& folder) {
  Text path = folder.native();
  // Trailing separators go too, so the stored text equals the parent part Find cuts from a file
  // path; a path of separators only ends up empty and is not kept.
  Normalize(path);
  while (!path.empty() && IsSeparator(path.back())) path.pop_back();
  if (path.empty()) return;
  // A folder made again replaces its old entry and starts over with no names.
  folders_.erase(std::remove_if(folders_.begin(), folders_.end(),
                                [&](const Folder& f) { return f.path == path; }),
                 folders_.end());
  if (folders_.size() == kKept) folders_.pop_back();
  folders_.insert(folders_.begin(), Folder{std::move(path), {}});
}

FreshFolders::Folder* FreshFolders::Find(const std::filesystem::path& file) {
  if (folders_.empty()) return nullptr;
  Text& text = text_;
  text = file.native();
  Normalize(text);
  std::size_t cut = text.size();
  while (cut > 0 && !IsSeparator(text[cut - 1])) --cut;
  // No separator means no folder; a trailing one means no file name.
  if (cut == 0 || cut == text.size()) return nullptr;
  // After the decrement, cut is the folder's length without its last separator.
  const std::size_t nameStart = cut--;
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    // The size test makes this a whole-folder match, so a file in a subfolder of a kept folder
    // never matches it.
    if (folders_[i].path.size() != cut || text.compare(0, cut, folders_[i].path) != 0) continue;
    // Moves entry i to the front; entries before it each shift back one place, in order.
    std::rotate(folders_.begin(), folders_.begin() + static_cast<std::ptrdiff_t>(i),
                folders_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    name_.assign(text, nameStart);
    return &folders_.front();
  }
  return nullptr;
}

bool FreshFolders::KnownAbsent(const std::filesystem::path& file) {
  const Folder* folder = Find(file);
  return folder != nullptr && !folder->names.contains(name_);
}

void FreshFolders::Written(const std::filesystem::path& file) {
  if (Folder* folder = Find(file)) folder->names.insert(name_);
}

}  // namespace corvane
