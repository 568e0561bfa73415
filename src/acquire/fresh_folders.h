// The folders a store made itself during this run, with the names it has written into each.
// A file in such a folder that is not among those names cannot exist, so the store need not
// look for an older copy before writing it: a first download into an empty store then costs
// one file-system lookup less per record. Only the few folders in use lately are kept; a file
// anywhere else is looked for as always.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvane {

class FreshFolders {
 public:
  static constexpr std::size_t kKept = 4;

  // `folder` was just made by this store and holds nothing yet.
  void Made(const std::filesystem::path& folder);
  // True when `file` lies directly in a kept folder and was not written there in this run.
  bool KnownAbsent(const std::filesystem::path& file);
  // `file` now exists (a no-op unless it lies in a kept folder).
  void Written(const std::filesystem::path& file);

 private:
  using Text = std::filesystem::path::string_type;
  struct Folder {
    Text path;
    std::unordered_set<Text> names;
  };
  // The kept folder holding `file` directly, moved to the front as the latest used, with the
  // file's name in name_. Null when none does.
  Folder* Find(const std::filesystem::path& file);

  std::vector<Folder> folders_;  // the latest used first
  Text text_;                    // reused between calls: no allocation per file
  Text name_;
};

}  // namespace corvane
