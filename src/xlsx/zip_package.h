// A workbook file as a zip package of named parts. Parts the caller does not replace are
// copied from the original archive as they are, so they come out byte for byte; replaced and
// new parts are compressed when they are written, so a large sheet's text need not outlive
// its compression. The whole original file is held in memory, so nothing
// keeps the file open and it can be replaced in place.
#pragma once

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xlsx/deflate.h"

namespace corvane::xlsx {

class ZipPackage {
 public:
  // An empty package (a new workbook).
  ZipPackage();
  // Reads `path`; throws Error naming it when it is missing or not a readable zip archive.
  static ZipPackage Open(const std::filesystem::path& path);
  ZipPackage(ZipPackage&&) noexcept;
  ZipPackage& operator=(ZipPackage&&) noexcept;
  ~ZipPackage();

  // The largest a part may inflate to; a larger one is refused as damaged rather than read
  // (a small file can inflate to gigabytes). Process-wide; the export sets it from the
  // settings.
  static void SetPartSizeLimit(std::uint64_t bytes);
  static std::uint64_t PartSizeLimit();

  bool Has(std::string_view name) const;
  // The part's bytes; throws Error when it is missing or cannot be inflated.
  std::string Read(std::string_view name) const;
  // Adds the part or replaces its bytes.
  void Write(std::string_view name, std::string bytes);
  // Adds the part or replaces it with bytes deflated by the caller.
  void WriteDeflated(std::string_view name, DeflatedPart deflated);
  void Remove(std::string_view name);
  // Part names in archive order.
  std::vector<std::string> Names() const;
  bool Replaced(std::string_view name) const;

  // The archive as bytes: untouched parts copied from the original, the others deflated.
  std::string Serialize() const;
  // The same bytes handed to `write` piece by piece, in order, once the archive is complete:
  // a save writes them to its file without a copy of the whole archive in memory.
  void SerializeTo(const std::function<void(std::string_view)>& write) const;

  // The file the package was read from (empty for a new package); used in messages.
  const std::filesystem::path& source() const { return path_; }

 private:
  struct Entry {
    std::string name;
    zip_int64_t sourceIndex = -1;      // index in the original archive, -1 for a new part
    std::optional<DeflatedPart> deflated;  // set when replaced or new
    bool removed = false;
  };
  const Entry* Find(std::string_view name) const;
  Entry* Find(std::string_view name);

  std::filesystem::path path_;
  std::unique_ptr<std::string> original_;  // stable address: the archive reads from it
  zip_t* archive_ = nullptr;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace corvane::xlsx
