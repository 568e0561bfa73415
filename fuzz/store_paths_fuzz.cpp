// The store's path building on arbitrary record bytes: every path a record gets must lie
// inside the store root it belongs to, after "." and ".." are resolved, and carry no piece
// that a file system would read as something else (NUL, a separator inside a name).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "acquire/store_paths.h"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const fs::path& file, const fs::path& root) {
  std::fprintf(stderr, "%s: %s (root %s)\n", what, file.c_str(), root.c_str());
  std::abort();
}

// True when `file`, made lexically normal, lies strictly under `root`.
bool Inside(const fs::path& file, const fs::path& root) {
  const fs::path normal = file.lexically_normal();
  const fs::path base = root.lexically_normal();
  auto f = normal.begin();
  for (auto r = base.begin(); r != base.end(); ++r, ++f) {
    if (r->empty()) continue;  // the trailing separator of the root
    if (f == normal.end() || *f != *r) return false;
  }
  return f != normal.end();
}

void Check(const StorePath& path, const fs::path& root) {
  if (!path.Built()) return;
  const std::string& text = path.file.native();
  if (text.find('\0') != std::string::npos) Fail("NUL in a store path", path.file, root);
  for (const auto& piece : path.file.lexically_relative(root))
    if (piece == ".." || piece == ".") Fail("dot piece in a store path", path.file, root);
  if (!Inside(path.file, root)) Fail("store path outside its root", path.file, root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view record(reinterpret_cast<const char*>(data), size);
  StoreFolders folders;
  folders.den = "/store/den/";
  folders.uma = "/store/uma/";
  folders.stf = "/store/stf/";
  folders.odz = "/store/odz/";
  for (bool apart : {false, true}) {
    folders.staffApart = apart;
    const StorePath stored = StoredRecordPath(record, folders);
    if (stored.Built()) {
      // A stored record goes under one of the three stored roots, whichever its type picks.
      const bool ok = Inside(stored.file, folders.den) || Inside(stored.file, folders.uma) ||
                      Inside(stored.file, folders.stf);
      if (!ok) Fail("stored path outside the store", stored.file, "/store");
      Check(stored, "/store/");
    }
    Check(HorseEntryCopyPath(record, folders), folders.uma);
    Check(StaffRecordPath(record, folders.stf), folders.stf);
    Check(RealtimeRecordPath(record, folders), folders.odz);
    for (SeriesKind kind : {SeriesKind::Weather, SeriesKind::Odds, SeriesKind::OddsSeries}) {
      const SeriesPath series = RealtimeSeriesPath(record, kind, folders);
      Check(series.path, folders.odz);
      if (series.path.Built() && series.path.file.stem() != series.key)
        Fail("series key differs from its file name", series.path.file, folders.odz);
    }
  }
  StaffCodeLength(record);
  return 0;
}
