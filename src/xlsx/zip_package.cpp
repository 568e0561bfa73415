/*
 * Loads a whole zip book into memory, lets parts be read, replaced, added or removed by
 * case-insensitive name, and produces a new archive without touching the file. Open reads the file
 * into original_ and opens a read-only libzip archive over that buffer; entries_ keeps parts in
 * archive order and index_ maps folded names to positions. Written parts are deflated at once, and
 * removed ones are only flagged. So Read, Names and Find see the edits while the original archive
 * stays unchanged. SerializeTo builds a fresh archive in memory, copying untouched parts from the
 * original and feeding replaced ones through a custom source, then streams it out.
 */
#include "xlsx/zip_package.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <utility>

#include "xlsx/error.h"
#include "xlsx/file_io.h"

namespace corvane::xlsx {

namespace {
// This is 8 MiB. LevelFor uses the fast level only above it, so a part of exactly 8 MiB still gets
// level 3.
constexpr size_t kLargePart = size_t{8} << 20;

// The level a new part is deflated at. Sheet XML is repetitive: libdeflate's level 3 makes it
// about as small as zlib's default in a third of the time. Parts of many megabytes (sheets of
// a million cells) take the fastest level, still smaller than zlib's fastest.
int LevelFor(size_t bytes) { return bytes > kLargePart ? 1 : 3; }
}  // namespace
namespace {

std::string ZipReason(zip_error_t* error) {
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
      return "zip 形式ではありません (壊れたブックです)";
    case ZIP_ER_INCONS:
      return "zip の目次が壊れています";
    case ZIP_ER_CRC:
      return "zip の内容が壊れています (CRC)";
    default:
      return std::string("zip を読めません (") + zip_error_strerror(error) + ")";
  }
}

// OPC part names compare without regard to ASCII case.
std::string FoldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

}  // namespace

ZipPackage::ZipPackage() = default;

// archive_ is exchanged with null so the moved-from object's destructor does not discard the
// archive now owned here.
ZipPackage::ZipPackage(ZipPackage&& other) noexcept
    : path_(std::move(other.path_)),
      original_(std::move(other.original_)),
      archive_(std::exchange(other.archive_, nullptr)),
      entries_(std::move(other.entries_)),
      index_(std::move(other.index_)) {}

ZipPackage& ZipPackage::operator=(ZipPackage&& other) noexcept {
  if (this != &other) {
    // This object's own archive is discarded first, with its changes abandoned. Moving original_
    // as a pointer keeps the buffer the incoming archive reads from at the same address.
    if (archive_ != nullptr) zip_discard(archive_);
    path_ = std::move(other.path_);
    original_ = std::move(other.original_);
    archive_ = std::exchange(other.archive_, nullptr);
    entries_ = std::move(other.entries_);
    index_ = std::move(other.index_);
  }
  return *this;
}

ZipPackage::~ZipPackage() {
  if (archive_ != nullptr) zip_discard(archive_);
}

ZipPackage ZipPackage::Open(const std::filesystem::path& path) {
  ZipPackage package;
  package.path_ = path;
  package.original_ = std::make_unique<std::string>(ReadWholeFile(path));
  zip_error_t error;
  zip_error_init(&error);
  // The bytes sit behind a unique_ptr so their address survives moves of the package. This buffer
  // source points into them, and with freep 0 libzip does not free them.
  zip_source_t* source =
      zip_source_buffer_create(package.original_->data(), package.original_->size(), 0, &error);
  if (source == nullptr) {
    const std::string reason = ZipReason(&error);
    zip_error_fini(&error);
    throw Error(path, reason);
  }
  package.archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  // ZIP_CHECKCONS asks libzip for stricter consistency checks on the archive when it is opened.
  if (package.archive_ == nullptr) {
    // No archive took the source, so it is freed here.
    zip_source_free(source);
    const std::string reason = ZipReason(&error);
    zip_error_fini(&error);
    throw Error(path, reason);
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(package.archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(package.archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    // Nameless entries are skipped. When two names fold to the same key, emplace keeps the first;
    // the later entry stays in entries_, so Names and SerializeTo include it, but Find never
    // returns it.
    if (name == nullptr) continue;
    package.index_.emplace(FoldCase(name), package.entries_.size());
    package.entries_.push_back(Entry{name, i, std::nullopt, false});
  }
  return package;
}

const ZipPackage::Entry* ZipPackage::Find(std::string_view name) const {
  const auto found = index_.find(FoldCase(name));
  // A removed part keeps its index slot but is invisible to Find, and so to Has, Replaced and
  // Read.
  if (found == index_.end() || entries_[found->second].removed) return nullptr;
  return &entries_[found->second];
}

ZipPackage::Entry* ZipPackage::Find(std::string_view name) {
  return const_cast<Entry*>(static_cast<const ZipPackage*>(this)->Find(name));
}

bool ZipPackage::Has(std::string_view name) const { return Find(name) != nullptr; }

bool ZipPackage::Replaced(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry != nullptr && entry->deflated.has_value();
}

namespace {
// One process-wide limit, 256 MiB by default, shared by every package. It is atomic so it can be
// set while other threads read it.
std::atomic<std::uint64_t> g_partSizeLimit{std::uint64_t{256} << 20};

std::string Megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }
}  // namespace

void ZipPackage::SetPartSizeLimit(std::uint64_t bytes) { g_partSizeLimit = bytes; }
std::uint64_t ZipPackage::PartSizeLimit() { return g_partSizeLimit; }

std::string ZipPackage::Read(std::string_view name) const {
  const Entry* entry = Find(name);
  if (entry == nullptr) throw Error(path_, "部品 " + std::string(name) + " がありません");
  // A replaced part is inflated from memory, and the size limit applies only to parts read from
  // the archive.
  if (entry->deflated) {
    std::string bytes;
    if (!Inflate(*entry->deflated, bytes)) throw Error(path_, "部品 " + entry->name + " が壊れています");
    return bytes;
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(entry->sourceIndex), 0, &stat) != 0) {
    throw Error(path_, "部品 " + entry->name + " を読めません");
  }
  const std::uint64_t limit = PartSizeLimit();
  auto tooLarge = [&] {
    return Error(path_, "部品 " + entry->name + " が大きすぎます (展開すると " + Megabytes(limit) +
                            " を超えます。設定 [Excel] MaxPartMB)");
  };
  // The size the archive states may lie; the reading below holds to the limit either way.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit) throw tooLarge();
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(entry->sourceIndex), 0);
  if (file == nullptr) throw Error(path_, "部品 " + entry->name + " を読めません");
  std::string bytes;
  if (stat.valid & ZIP_STAT_SIZE) bytes.reserve(static_cast<size_t>(stat.size));
  char buffer[1 << 16];
  zip_int64_t got = 0;
  bool over = false;
  // The loop stops as soon as the text exceeds the limit, so at most one 64 KiB buffer past it is
  // held. Both the end of the data and a failed read stop the loop, and got tells them apart.
  while (!over && (got = zip_fread(file, buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<size_t>(got));
    over = bytes.size() > limit;
  }
  const bool failed = got < 0;
  zip_fclose(file);
  // A part that is too large is reported ahead of a read failure, since over ends the loop before
  // any further read.
  if (over) throw tooLarge();
  if (failed) throw Error(path_, "部品 " + entry->name + " が壊れています");
  return bytes;
}

void ZipPackage::Write(std::string_view name, std::string bytes) {
  // Example: a 9 MiB sheet is deflated at level 1, a 2 MiB one at level 3.
  DeflatedPart deflated = Deflate(bytes, LevelFor(bytes.size()));
  std::string().swap(bytes);  // the text goes before the next part is built
  WriteDeflated(name, std::move(deflated));
}

void ZipPackage::WriteDeflated(std::string_view name, DeflatedPart deflated) {
  // Three cases. A live part has its bytes replaced in place. A removed part, found only through
  // index_, comes back at its old position with its old spelling. Any other name is appended.
  if (Entry* entry = Find(name)) {
    entry->deflated = std::move(deflated);
    return;
  }
  const std::string folded = FoldCase(name);
  const auto found = index_.find(folded);
  if (found != index_.end()) {  // a removed part comes back
    Entry& entry = entries_[found->second];
    entry.removed = false;
    entry.deflated = std::move(deflated);
    return;
  }
  index_.emplace(folded, entries_.size());
  // sourceIndex -1 marks a part with no copy in the original archive, so it is always serialized
  // from its deflated bytes.
  entries_.push_back(Entry{std::string(name), -1, std::move(deflated), false});
}

void ZipPackage::Remove(std::string_view name) {
  // Removing a missing or already removed part does nothing. The index slot stays, so a later
  // write revives the same position.
  if (Entry* entry = Find(name)) entry->removed = true;
}

std::vector<std::string> ZipPackage::Names() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) {
    if (!entry.removed) names.push_back(entry.name);
  }
  return names;
}

namespace {

// A zip source handing libzip a part we deflated ourselves: its stat names the method, CRC and
// both sizes, so libzip copies the stream into the archive as it is.
struct DeflatedSource {
  // Points into an Entry of entries_, which SerializeTo does not change while libzip reads from
  // this source.
  const DeflatedPart* part;
  size_t offset = 0;
  zip_error_t error;
};

zip_int64_t ReadDeflated(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* source = static_cast<DeflatedSource*>(state);
  const DeflatedPart& part = *source->part;
  switch (command) {
    case ZIP_SOURCE_OPEN:
      source->offset = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // offset never passes data.size(), so the subtraction cannot wrap. A read at the end returns
      // 0, which ends the stream.
      const size_t count = std::min(static_cast<size_t>(length), part.data.size() - source->offset);
      if (count > 0) std::memcpy(data, part.data.data() + source->offset, count);
      source->offset += count;
      return static_cast<zip_int64_t>(count);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
      if (stat == nullptr) return -1;
      stat->size = part.size;
      stat->comp_size = part.data.size();
      stat->crc = part.crc;
      stat->comp_method = ZIP_CM_DEFLATE;
      stat->encryption_method = ZIP_EM_NONE;
      stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
      return static_cast<zip_int64_t>(sizeof(zip_stat_t));
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&source->error);
      // libzip sends FREE when the source is released, so the state's lifetime ends with the
      // source's.
      delete source;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
      zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

zip_source_t* DeflatedPartSource(zip_t* archive, const DeflatedPart& part) {
  auto* state = new DeflatedSource{&part, 0, {}};
  zip_error_init(&state->error);
  zip_source_t* source = zip_source_function(archive, ReadDeflated, state);
  // When libzip cannot create the source, nothing owns the state yet, so it is released here.
  if (source == nullptr) {
    zip_error_fini(&state->error);
    delete state;
  }
  return source;
}

}  // namespace

std::string ZipPackage::Serialize() const {
  std::string bytes;
  SerializeTo([&](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

void ZipPackage::SerializeTo(const std::function<void(std::string_view)>& write) const {
  zip_error_t error;
  zip_error_init(&error);
  // An empty, growable buffer source, which ZIP_TRUNCATE opens as a new empty archive.
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* out = target != nullptr ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
  if (out == nullptr) {
    if (target != nullptr) zip_source_free(target);
    const std::string reason = ZipReason(&error);
    zip_error_fini(&error);
    throw Error(path_, reason);
  }
  zip_error_fini(&error);
  zip_source_keep(target);  // read the finished archive from it after zip_close

  // Discards the half-built archive and drops the reference kept on target before throwing.
  auto fail = [&](const std::string& reason) {
    zip_discard(out);
    zip_source_free(target);
    throw Error(path_, reason);
  };
  for (const Entry& entry : entries_) {
    if (entry.removed) continue;
    zip_source_t* part = nullptr;
    if (entry.deflated) {
      part = DeflatedPartSource(out, *entry.deflated);
    } else {
      // Takes the whole entry (length -1) from the original archive, which must stay open until
      // zip_close below has read it.
      part = zip_source_zip(out, archive_, static_cast<zip_uint64_t>(entry.sourceIndex), 0, 0, -1);
    }
    if (part == nullptr) fail("部品 " + entry.name + " を書けません");
    const zip_int64_t index = zip_file_add(out, entry.name.c_str(), part, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(part);
      fail("部品 " + entry.name + " を書けません");
    }
    // A new part is already deflated and goes in as it is. An untouched part keeps its own
    // method, so libzip copies its stored bytes as they are (a stored part would otherwise be
    // compressed on the way through).
    if (zip_stat_t stat; !entry.deflated &&
                         zip_stat_index(archive_, static_cast<zip_uint64_t>(entry.sourceIndex), 0, &stat) == 0 &&
                         (stat.valid & ZIP_STAT_COMP_METHOD))
      zip_set_file_compression(out, static_cast<zip_uint64_t>(index), static_cast<zip_int32_t>(stat.comp_method), 0);
  }
  // zip_close reads every source and writes the archive into target. The message is copied before
  // fail discards out.
  if (zip_close(out) != 0) {
    const std::string reason = zip_strerror(out);
    fail("zip を作れません (" + reason + ")");
  }

  zip_stat_t stat;
  zip_stat_init(&stat);
  // The kept source is asked for its final size, then reopened for reading from its start.
  if (zip_source_stat(target, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || zip_source_open(target) != 0) {
    zip_source_free(target);
    throw Error(path_, "zip を作れません");
  }
  // Read back in pieces through one small buffer: a buffer of the archive's size would be
  // megabytes of fresh memory filled only to be copied out again.
  constexpr size_t kPiece = size_t{64} << 10;
  const std::unique_ptr<char[]> piece = std::make_unique_for_overwrite<char[]>(kPiece);
  zip_uint64_t total = 0;
  try {
    for (;;) {
      const zip_int64_t got = zip_source_read(target, piece.get(), kPiece);
      if (got < 0) throw Error(path_, "zip を作れません");
      if (got == 0) break;
      total += static_cast<zip_uint64_t>(got);
      write(std::string_view(piece.get(), static_cast<size_t>(got)));
    }
    // A total short of the stated size counts as a failure, so a truncated book is never reported
    // as written.
    if (total != stat.size) throw Error(path_, "zip を作れません");
  } catch (...) {
    zip_source_close(target);
    zip_source_free(target);
    throw;
  }
  zip_source_close(target);
  zip_source_free(target);
}

}  // namespace corvane::xlsx
