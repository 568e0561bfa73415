/*
 * Finds the store's record files. StoreRootsOf orders the configured folders and drops repeats.
 * WalkStoreFolder walks each folder recursively and asks RecordTypeOfFileName, which judges the
 * extension and two-letter prefix, whether a file is a record file and of which type.
 * StatStoreFile then adds its size and modification time. Each match is written into one reused
 * StoreFile before it is handed to the visitor, so the visitor must copy whatever it keeps.
 */
#include "db/store_scan.h"

#include <array>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "db/record_tables.h"

namespace corvane {
namespace fs = std::filesystem;
namespace {

// Prefixes whose record type differs from the prefix itself; any other prefix must match one of
// DatabaseTypes() exactly.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kPrefixTypes = {{
    {"HQ", "H6"},
    {"ZO", "O1"},
    {"UO", "O2"},
    {"WO", "O3"},
    {"SO", "O4"},
    {"YO", "O5"},
    {"QO", "O6"},
}};

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::vector<StoreRootFolder> StoreRootsOf(const StoreFolders& folders) {
  const std::array<StoreRootFolder, 4> all = {{{StoreRoot::Den, folders.den},
                                               {StoreRoot::Uma, folders.uma},
                                               {StoreRoot::Stf, folders.stf},
                                               {StoreRoot::Odz, folders.odz}}};
  std::vector<StoreRootFolder> out;
  for (const StoreRootFolder& f : all) {
    if (f.folder.empty()) continue;
    std::error_code ec;
    // Folders are compared after weakly_canonical, so two spellings of one folder count once, and
    // the root earlier in the array keeps it.
    const fs::path canonical = fs::weakly_canonical(f.folder, ec);
    bool seen = false;
    for (const StoreRootFolder& o : out) {
      std::error_code ec2;
      if (fs::weakly_canonical(o.folder, ec2) == canonical) seen = true;
    }
    if (!seen) out.push_back(f);
  }
  return out;
}

std::string RecordTypeOfFileName(const std::string& fileName, StoreRoot root) {
  const fs::path name(fileName);
  const std::string ext = name.extension().string();
  if (ext != ".txt" && ext != ".odz" && ext != ".jra") return {};
  // Requires the two-letter prefix plus at least one more character before the extension: "SE.txt"
  // (6 < 2+4+1) is refused, while "SEx.txt" passes.
  if (fileName.size() < 2 + ext.size() + 1) return {};
  const std::string_view prefix(fileName.data(), 2);
  // A day folder's "HY" files hold H1 votes; a horse folder's hold name origins.
  if (prefix == "HY") return root == StoreRoot::Den || root == StoreRoot::Odz ? "H1" : "HY";
  if (prefix == "SE" && root == StoreRoot::Uma) return {};
  for (const auto& [p, type] : kPrefixTypes)
    if (p == prefix) return std::string(type);
  for (const std::string& type : DatabaseTypes())
    if (type == prefix) return type;
  return {};
}

void WalkStoreFolder(const StoreRootFolder& folder,
                     const std::function<void(const StoreFile&)>& visit) {
  std::error_code ec;
  fs::recursive_directory_iterator it(folder.folder,
                                      fs::directory_options::skip_permission_denied, ec);
  if (ec) return;
  StoreFile file;
  // increment(ec) reports a failure in ec instead of throwing, and the walk then stops rather than
  // skipping just that entry.
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const fs::path& path = it->path();
    const std::string name = Utf8(path.filename());
    std::string type = RecordTypeOfFileName(name, folder.root);
    if (type.empty()) continue;
    file.path = path;
    file.pathText = Utf8(path);
    file.name = name;
    file.type = std::move(type);
    file.series = path.extension() != ".txt";
    file.root = folder.root;
    // A file that vanished or stopped being a regular file between listing and stat is skipped.
    if (!StatStoreFile(file)) continue;
    visit(file);
  }
}

bool StatStoreFile(StoreFile& file) {
#ifndef _WIN32
  // One stat for both: listing a large store is mostly these calls.
  struct stat st {};
  if (::stat(file.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  file.size = static_cast<std::int64_t>(st.st_size);
  // Nanoseconds since the epoch: 1 s and 5 ns give 1000000005.
  file.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
#else
  std::error_code ec;
  const auto size = fs::file_size(file.path, ec);
  if (ec) return false;
  const auto time = fs::last_write_time(file.path, ec);
  if (ec) return false;
  file.size = static_cast<std::int64_t>(size);
  // Here the count is in the file clock's own ticks, so mtime values compare only with values from
  // the same platform.
  file.mtime = static_cast<std::int64_t>(time.time_since_epoch().count());
  return true;
#endif
}

}  // namespace corvane
