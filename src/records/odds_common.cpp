/*
 * Builds odds file keys and safe paths below the configured folders, lists a day's race files, and
 * reads records from them either as fixed-length slots or as lines, with bounded reads of a file's
 * first or last line. It also turns raw odds fields into display texts and maps horse or bracket
 * combinations to 1-based cell numbers. OddsReader ties these together: the Jv_Open_* calls pick
 * the first existing candidate file and load its last record or the one matching a time, while
 * Jv_REAL_TIME keeps a SlotSeries open so Jv_Read can load any slot by number. Each loaded record
 * refreshes the runner count that InRace checks.
 */
#include "records/odds_common.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

#include "records/sjis.h"
#include "records/text_routines.h"

namespace corvane {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Files

std::string OddsKey(std::string_view prefix, std::string_view dateBabaRace) {
  // The key is the first four characters, a slash, the first eight, a slash, then prefix and the
  // whole text: "20240526ABCD" with prefix "P" gives "2024/20240526/P20240526ABCD". A shorter text
  // just yields shorter pieces.
  std::string key(dateBabaRace.substr(0, 4));
  key += '/';
  key += dateBabaRace.substr(0, 8);
  key += '/';
  key += prefix;
  key += dateBabaRace;
  return key;
}

namespace {

// Building the path from a u8string makes the bytes be taken as UTF-8 rather than in the local
// code page.
fs::path Utf8Path(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

// The file name comes back as its UTF-8 bytes, so it compares with the UTF-8 prefix and extension
// used elsewhere.
std::string NameOf(const fs::path& p) {
  std::u8string s = p.filename().u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

// Returns an empty path when the folder or key is empty or when any piece is rejected below;
// callers treat an empty result as no candidate. Only the last piece gets the extension.
fs::path OddsFilePath(const fs::path& folder, std::string_view key, std::string_view extension) {
  if (folder.empty() || key.empty()) return {};
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  // The loop runs up to and including key.size(), so a key ending in a separator yields a trailing
  // empty piece, which the check below then rejects, as it does for leading or doubled separators.
  while (from <= key.size()) {
    std::size_t sep = key.find_first_of("/\\", from);
    if (sep == std::string_view::npos) sep = key.size();
    pieces.push_back(key.substr(from, sep - from));
    from = sep + 1;
  }
  // The key names a file below the folder; nothing in it may lead elsewhere.
  for (std::string_view piece : pieces)
    if (piece.empty() || piece == "." || piece == ".." || piece.find(':') != piece.npos)
      return {};
  fs::path path = folder;
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) path /= Utf8Path(pieces[i]);
  std::string last(pieces.back());
  last += extension;
  return path / Utf8Path(last);
}

// The order is the order of preference, since the Jv_Open_* callers open the first existing file.
// Untimed lookups try the den ".txt" first, while timed lookups try ".odz", then ".jra" if
// enabled, and take the den text file last.
std::vector<fs::path> OddsCandidates(const OddsFolders& folders, std::string_view key,
                                     bool hasJra, bool timed) {
  std::vector<fs::path> out;
  auto add = [&](const fs::path& folder, std::string_view ext) {
    fs::path p = OddsFilePath(folder, key, ext);
    if (!p.empty()) out.push_back(std::move(p));
  };
  if (!timed) add(folders.den, ".txt");
  add(folders.odz, ".odz");
  if (hasJra) add(folders.odz, ".jra");
  if (timed) add(folders.den, ".txt");
  return out;
}

// Keeps regular files named prefix + four characters + extension whose characters at 0-based
// positions 10 and 11 are two digits from "01" to "10" in text order. The result is sorted by file
// name.
std::vector<fs::path> OddsRaceFiles(const fs::path& dayFolder, std::string_view prefix,
                                    std::string_view extension) {
  std::vector<fs::path> out;
  std::error_code ec;
  // Errors are taken through error_code: one ends the walk and returns what was found so far, and
  // nothing is thrown.
  for (fs::directory_iterator it(dayFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = NameOf(it->path());
    if (name.size() != prefix.size() + 4 + extension.size()) continue;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) continue;
    if (name.size() < 12) continue;
    const std::string course = name.substr(10, 2);
    if (course < "01" || course > "10" || course.find_first_not_of("0123456789") != course.npos)
      continue;
    out.push_back(it->path());
  }
  std::sort(out.begin(), out.end(),
            [](const fs::path& a, const fs::path& b) { return NameOf(a) < NameOf(b); });
  return out;
}

namespace {

// Records packed end to end with no separators: slot n (1-based) starts at byte (n - 1) * length.
class FixedSlots : public SlotSeries {
 public:
  FixedSlots(std::ifstream in, std::uintmax_t size, std::size_t length)
      : in_(std::move(in)), size_(size), length_(length) {}

  std::int64_t Count() override {
    return static_cast<std::int64_t>(RecordReader::SlotCount(size_, length_));
  }

  bool Read(std::int64_t n, std::string& out) override { return ReadPrefix(n, length_, out); }

  bool ReadPrefix(std::int64_t n, std::size_t bytes, std::string& out) override {
    // Only complete slots are readable: n may go up to size_ / length_, so a trailing partial slot
    // is never returned.
    if (n < 1 || static_cast<std::uintmax_t>(n) > size_ / length_) return false;
    bytes = std::min(bytes, length_);
    out.resize(bytes);
    // A previous read that hit end of file leaves the stream failed, and seekg would then do
    // nothing, so the state is cleared first.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(static_cast<std::uintmax_t>(n - 1) * length_));
    in_.read(out.data(), static_cast<std::streamsize>(bytes));
    // A short read, for example when the file shrank since its size was taken, reports failure;
    // out then holds a partial buffer.
    return static_cast<std::size_t>(in_.gcount()) == bytes;
  }

 private:
  std::ifstream in_;
  std::uintmax_t size_;
  std::size_t length_;
};

// Lines are found once, front to back, as far as they are asked for; each read then seeks to
// its line. Reading every line of a series therefore reads the file about twice, whatever
// the order of the reads.
class LineSlots : public SlotSeries {
 public:
  // The size is the one taken at open; it bounds scanning and can only shrink.
  LineSlots(std::ifstream in, std::uintmax_t size, std::size_t maxLine)
      : in_(std::move(in)), size_(size), maxLine_(maxLine) {}

  // Counting needs every line end, so this scans the whole file, or up to kMaxSeriesLines.
  std::int64_t Count() override {
    while (!done_) ScanMore();
    return static_cast<std::int64_t>(ends_.size());
  }

  bool Read(std::int64_t n, std::string& out) override { return ReadPrefix(n, maxLine_, out); }

  bool ReadPrefix(std::int64_t n, std::size_t bytes, std::string& out) override {
    if (n < 1) return false;
    bytes = std::min(bytes, maxLine_);
    while (ends_.size() < static_cast<std::uint64_t>(n) && !done_) ScanMore();
    if (ends_.size() < static_cast<std::uint64_t>(n)) return false;
    const std::size_t i = static_cast<std::size_t>(n - 1);
    const std::uintmax_t start = i == 0 ? 0 : ends_[i - 1] + 1;
    std::uintmax_t end = ends_[i];
    std::uintmax_t length = end - start;
    const bool whole = bytes >= length;
    if (!whole) length = bytes;
    out.resize(static_cast<std::size_t>(length));
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(start));
    in_.read(out.data(), static_cast<std::streamsize>(length));
    if (static_cast<std::uintmax_t>(in_.gcount()) != length) return false;
    // The '\r' is dropped only when the whole line was read; a cut prefix keeps its bytes as they
    // are.
    if (whole && !out.empty() && out.back() == '\r') out.pop_back();
    return true;
  }

 private:
  // Reads the next block and notes the line ends in it (the offset of each "\n"; the end of
  // the file for a last line without one).
  void ScanMore() {
    // Finishing records the end of the file as the end of a last line that has no "\n", but only
    // if bytes follow the last "\n", so a file ending in a line break gets no empty extra line.
    if (scanned_ >= size_ || ends_.size() >= static_cast<std::size_t>(kMaxSeriesLines)) {
      const std::uintmax_t lastStart = ends_.empty() ? 0 : ends_.back() + 1;
      if (lastStart < size_) ends_.push_back(size_);
      done_ = true;
      return;
    }
    buffer_.resize(kBlock);
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(scanned_));
    in_.read(buffer_.data(), static_cast<std::streamsize>(kBlock));
    const std::size_t got = static_cast<std::size_t>(in_.gcount());
    if (got == 0) {
      size_ = scanned_;  // the file shrank under us: what was read is all there is
      return;
    }
    const char* p = buffer_.data();
    const char* end = p + got;
    // Each "\n" in the block is stored as its absolute file offset, scanned_ being the block's
    // start.
    while (const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      const char* nl = static_cast<const char*>(hit);
      ends_.push_back(scanned_ + static_cast<std::uintmax_t>(nl - buffer_.data()));
      p = nl + 1;
      // Reaching the cap inside a block stops without adding a final line end and without
      // advancing scanned_.
      if (ends_.size() >= static_cast<std::size_t>(kMaxSeriesLines)) {
        done_ = true;
        return;
      }
    }
    scanned_ += got;
  }

  // Scanning reads 64 KiB per block.
  static constexpr std::size_t kBlock = 1 << 16;
  std::ifstream in_;
  std::uintmax_t size_;
  std::size_t maxLine_;
  std::uintmax_t scanned_ = 0;
  bool done_ = false;
  std::vector<std::uintmax_t> ends_;
  std::vector<char> buffer_;
};

// The size is taken before opening, and binary mode keeps "\r\n" untranslated so byte offsets
// match the file.
bool OpenForReading(const fs::path& path, std::ifstream& in, std::uintmax_t& size) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  size = fs::file_size(path, ec);
  if (ec) return false;
  in.open(path, std::ios::binary);
  return static_cast<bool>(in);
}

}  // namespace

// A zero slot length is refused, since FixedSlots divides by it.
std::unique_ptr<SlotSeries> SlotSeries::OpenSlots(const fs::path& path, std::size_t slotLength) {
  std::ifstream in;
  std::uintmax_t size = 0;
  if (slotLength == 0 || !OpenForReading(path, in, size)) return nullptr;
  return std::make_unique<FixedSlots>(std::move(in), size, slotLength);
}

std::unique_ptr<SlotSeries> SlotSeries::OpenLines(const fs::path& path, std::size_t maxLine) {
  std::ifstream in;
  std::uintmax_t size = 0;
  if (!OpenForReading(path, in, size)) return nullptr;
  return std::make_unique<LineSlots>(std::move(in), size, maxLine);
}

bool ReadLastLine(const fs::path& path, std::string& out, std::size_t maxLine) {
  std::ifstream in;
  std::uintmax_t size = 0;
  if (!OpenForReading(path, in, size) || size == 0) return false;
  auto byteAt = [&](std::uintmax_t pos) {
    char c = 0;
    in.clear();
    in.seekg(static_cast<std::streamoff>(pos));
    in.get(c);
    return c;
  };
  // The final line break belongs to the last line, not to an empty line after it.
  std::uintmax_t end = size;
  // For "ab\ncd\r\n" (size 7) end falls from 7 to 5; the walk back then finds the "\n" at offset
  // 2, so the last line is bytes 3-4, "cd". A file holding only "\n" gives an empty line and
  // returns true.
  if (byteAt(end - 1) == '\n') {
    --end;
    if (end > 0 && byteAt(end - 1) == '\r') --end;
  }
  // Walk back block by block to the line break before the last line.
  std::uintmax_t start = 0;
  std::vector<char> block(1 << 16);
  // With no line break anywhere before end, start stays 0 and the whole file up to end is the
  // line.
  for (std::uintmax_t to = end; to > 0;) {
    const std::uintmax_t from = to > block.size() ? to - block.size() : 0;
    const std::size_t n = static_cast<std::size_t>(to - from);
    in.clear();
    in.seekg(static_cast<std::streamoff>(from));
    in.read(block.data(), static_cast<std::streamsize>(n));
    if (static_cast<std::size_t>(in.gcount()) != n) return false;
    std::size_t k = n;
    while (k > 0 && block[k - 1] != '\n') --k;
    if (k > 0) {
      start = from + k;
      break;
    }
    to = from;
  }
  // Only the line's first maxLine bytes are kept: the walk back above holds one block at a
  // time, so however long the line, memory stays bounded.
  const std::uintmax_t length = end - start;
  const bool whole = length <= maxLine;
  out.resize(static_cast<std::size_t>(whole ? length : maxLine));
  in.clear();
  in.seekg(static_cast<std::streamoff>(start));
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  if (static_cast<std::size_t>(in.gcount()) != out.size()) return false;
  // As with LineSlots, a '\r' is stripped only when the line was kept whole.
  if (whole && !out.empty() && out.back() == '\r') out.pop_back();
  return true;
}

bool ReadFirstLine(const fs::path& path, std::string& out, std::size_t maxLine) {
  std::ifstream in;
  std::uintmax_t size = 0;
  if (!OpenForReading(path, in, size) || size == 0) return false;
  // Straight into `out`, a block at a time, the first block as long as the line can matter
  // (a vote file's one line is 100 kB): no block buffer to clear and copy out of.
  const std::uintmax_t useful = size <= maxLine ? size : static_cast<std::uintmax_t>(maxLine) + 1;
  // Reading one byte past maxLine, when the file is longer, lets the cut test below see that the
  // line runs on. Blocks are capped at 1 MiB.
  std::size_t block = static_cast<std::size_t>(std::min<std::uintmax_t>(useful, std::uintmax_t{1} << 20));
  out.clear();
  bool found = false;
  while (!found && out.size() < useful && block > 0) {
    const std::size_t have = out.size();
    const std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(block, useful - have));
    out.resize(have + want);
    in.read(out.data() + have, static_cast<std::streamsize>(want));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    // A short read shrinks out back to the bytes actually read, and a read of zero bytes ends the
    // loop.
    out.resize(have + got);
    if (got == 0) break;
    // Only the newly read bytes are searched; out is then cut at the "\n", which is not kept.
    if (const void* hit = std::memchr(out.data() + have, '\n', got)) {
      out.resize(static_cast<std::size_t>(static_cast<const char*>(hit) - out.data()));
      found = true;
    }
  }
  // Past what a record can be the rest of the line is of no use: it is cut there.
  const bool cut = out.size() > maxLine;
  if (cut) out.resize(maxLine);
  if (!cut && !out.empty() && out.back() == '\r') out.pop_back();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Display texts

namespace {

// An empty string is not "all of" anything, so a blank field never counts as cancelled or zero
// here.
bool AllOf(std::string_view s, char c) {
  return !s.empty() && s.find_first_not_of(c) == std::string_view::npos;
}

}  // namespace

// The last byte of the field is the tenths digit and the rest is the whole part. In the all-digit
// path, "0123" (w = 4) gives whole "012" and digits "12", placed right-aligned in five spaces as "
// 12  ", then '.' and '3', giving " 12.3". "0005" gives "  0.5", and "0000" with zeroIsBlank gives
// the style's blank.
std::string OddsText(std::string_view field, const OddsStyle& style) {
  const std::size_t w = field.size();
  // The usual field, all digits: the odds text made in one string (a sheet shows thousands).
  // The same text as below: the whole part without leading zeros, right-aligned in its width.
  if (std::uint64_t ignored = 0; w >= 2 && DigitFieldValue(field, ignored)) {
    const std::string_view whole = field.substr(0, w - 1);
    const std::size_t z = whole.find_first_not_of('0');
    if (z == std::string_view::npos && style.zeroIsBlank && field.back() == '0') return std::string(style.blank);
    const std::string_view digits = z == std::string_view::npos ? std::string_view("0") : whole.substr(z);
    std::string out(w + 1, ' ');
    out.replace(w - 1 - digits.size(), digits.size(), digits);
    out[w - 1] = '.';
    out[w] = field.back();
    return out;
  }
  // An empty field is caught here, before field.back() is used below.
  if (TrimBlanks(field).empty()) return std::string(style.blank);
  if (AllOf(field, '-') || AllOf(field, '*')) return std::string(style.cancelled);
  // This is reached only by fields the digit path did not take, such as a single "0".
  if (style.zeroIsBlank && AllOf(field, '0')) return std::string(style.blank);
  std::string out = AlignNumber(field.substr(0, w - 1), w - 1);
  out += '.';
  // A decimal that is not a plain character makes no number; show it as 0.
  const unsigned char last = static_cast<unsigned char>(field.back());
  // Any non-ASCII byte in the tenths place shows as '0'.
  out += last < 0x80 ? static_cast<char>(last) : '0';
  return out;
}

namespace {

// The styles differ in their padding and in whether an all-zero field shows as blank; each wrapper
// below binds one style to OddsText.
constexpr OddsStyle kWinStyle{"     ", true, " ﾄﾘｹｼ"};
constexpr OddsStyle kBracketCellStyle{"", true, "  ﾄﾘｹｼ"};
constexpr OddsStyle kPairStyle{"      ", false, "  ﾄﾘｹｼ"};
constexpr OddsStyle kCellStyle{"", true, "  ﾄﾘｹｼ"};
constexpr OddsStyle kWideStyle{"      ", false, "  ﾄﾘｹｼ"};
constexpr OddsStyle kTrifectaStyle{"", false, "   ﾄﾘｹｼ"};

}  // namespace

std::string WinPlaceOddsText(std::string_view field) { return OddsText(field, kWinStyle); }
std::string BracketCellOdds(std::string_view field) { return OddsText(field, kBracketCellStyle); }
std::string PairOddsText(std::string_view field) { return OddsText(field, kPairStyle); }
std::string CellOddsText(std::string_view field) { return OddsText(field, kCellStyle); }
std::string WideOddsText(std::string_view field) { return OddsText(field, kWideStyle); }
std::string TrifectaOddsText(std::string_view field) { return OddsText(field, kTrifectaStyle); }

// Compares the converter's address with the six wrappers, so any other converter, even one
// producing the same text, reports false.
bool IsOddsText(std::string (*convert)(std::string_view)) {
  return convert == WinPlaceOddsText || convert == BracketCellOdds || convert == PairOddsText ||
         convert == CellOddsText || convert == WideOddsText || convert == TrifectaOddsText;
}

// The field reads as tenths: "0123" gives 12.3. A field shorter than two bytes, one
// DigitFieldValue rejects, or an all-zero one fails and leaves value unchanged.
bool OddsValue(std::string_view field, double& value) {
  std::uint64_t tenths = 0;
  if (field.size() < 2 || !DigitFieldValue(field, tenths) || tenths == 0) return false;
  // Tenths divided by ten round as the decimal text reads: the same double either way.
  value = static_cast<double>(tenths) / 10.0;
  return true;
}

// "00" and "--" both mean no popularity and give an empty text.
std::string PopularityText(std::string_view field) {
  if (field == "00" || field == "--") return {};
  return LeadingNumber(field);
}

// A blank horse number gives an empty text instead of an aligned zero.
std::string CellHorseNumber(std::string_view field) {
  if (TrimBlanks(field).empty()) return {};
  return AlignNumber(field, 2);
}

std::string CellBracket(std::string_view field) { return std::string(TrimBlanks(field)); }

std::string HorseNumber2(std::string_view field) { return AlignNumber(field, 2); }

std::string VoteTotal11(std::string_view field) { return AlignNumber(field, 11); }

// ---------------------------------------------------------------------------------------------
// Combination cells

namespace {

// The range check is shared by all the cell functions below, which return 0 for any number outside
// it.
bool IsHorse(int n) { return n >= 1 && n <= kMaxHorses; }

// With 18 horses, T(2) = 17 * 16 / 2 = 136 trios have horse 1 smallest, and T(3) = 136 + 120 =
// 256. The static_assert checks these values. Index 0 is unused, and 16 is the largest possible
// smallest horse of a trio.
constexpr std::array<int, 17> MakeTrioOffsets() {
  // T(1) = 0; T(x) = T(x - 1) + the number of pairs above x - 1 among the horses after it.
  std::array<int, 17> t{};
  for (int x = 2; x <= 16; ++x) t[static_cast<std::size_t>(x)] = t[static_cast<std::size_t>(x - 1)] + (19 - x) * (18 - x) / 2;
  return t;
}
constexpr std::array<int, 17> kTrioOffsets = MakeTrioOffsets();
static_assert(kTrioOffsets[2] == 136 && kTrioOffsets[3] == 256 && kTrioOffsets[4] == 361);

}  // namespace

// Out of range gives 0, not a table read.
int TrioOffset(int x) {
  return x >= 1 && x <= 16 ? kTrioOffsets[static_cast<std::size_t>(x)] : 0;
}

// Bracket pairs allow a == b and ignore order, giving 36 cells: (1,1) = 1, (1,8) = 8, (2,2) = 9
// and (8,8) = 72 - 28 - 8 = 36.
int BracketPairCell(int a, int b) {
  if (a < 1 || b < 1 || a > 8 || b > 8) return 0;
  const int lo = std::min(a, b), hi = std::max(a, b);
  return 9 * lo - lo * (lo - 1) / 2 - 8 + (hi - lo);
}

// Unordered pairs of different horses, numbered row by row: (1,2) = 1, (1,18) = 17, (2,3) = 18 and
// (17,18) = 153, all 153 pairs of 18.
int QuinellaCell(int a, int b) {
  if (!IsHorse(a) || !IsHorse(b) || a == b) return 0;
  const int lo = std::min(a, b), hi = std::max(a, b);
  return (lo - 1) * (36 - lo) / 2 + (hi - lo);
}

// Ordered pairs: the second horse is renumbered to skip the first. (1,2) = 1, (2,1) = 18 and
// (18,17) = 17 * 17 + 17 = 306.
int ExactaCell(int first, int second) {
  if (!IsHorse(first) || !IsHorse(second) || first == second) return 0;
  return 17 * (first - 1) + second - (second > first ? 1 : 0);
}

int TrioCell(int a, int b, int c) {
  if (!IsHorse(a) || !IsHorse(b) || !IsHorse(c)) return 0;
  if (a == b || b == c || a == c) return 0;
  // The three in ascending order (as TrioKey orders them), without building the key.
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
  const int x = a, y = b, z = c;
  const int d1 = y - x, d2 = z - x, m = 18 - x;
  // After TrioOffset(x), the rows for each second horse y hold m - 1, m - 2, and so on cells.
  // (1,2,3) = 1 and (1,3,4) = 0 + 1 * 32 / 2 + 1 = 17.
  return TrioOffset(x) + (d1 - 1) * (2 * m - d1) / 2 + (d2 - d1);
}

int TrifectaCell(int first, int second, int third) {
  if (!IsHorse(first) || !IsHorse(second) || !IsHorse(third)) return 0;
  if (first == second || first == third || second == third) return 0;
  const int s = second > first ? second - 1 : second;
  const int t = third > first ? third - 1 : third;
  // s and t are renumbered to skip the first horse, and t then skips s, so each first horse owns
  // 17 * 16 = 272 cells. (1,2,3) = 1 and (18,17,16) = 4624 + 256 + 16 = 4896.
  return 272 * (first - 1) + 16 * (s - 1) + t - (t > s ? 1 : 0);
}

// Runners are split over eight brackets: the first `small` brackets hold a horses and the rest a +
// 1. With 10 runners, a = 1 and small = 6, so horses 1-6 are brackets 1-6, horses 7 and 8 are
// bracket 7, and horses 9 and 10 are bracket 8. Up to eight runners, the horse number is its
// bracket.
int Wakjun(int n, int runners) {
  if (runners <= 8) return n;
  const int a = runners / 8;
  const int small = 8 - runners % 8;  // brackets of a horses; the rest hold a + 1
  if (small * a < n) return 8 - (runners - n) / (a + 1);
  return (n - 1) / a + 1;
}

// Non-digit bytes, such as blanks, are skipped; an empty or blank field gives 0.
int RunnersFromField(std::string_view field) {
  int n = 0;
  for (char c : field)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

// ---------------------------------------------------------------------------------------------
// Reader base

std::vector<Member> OddsHeaderMembers() {
  // OddsTime joins the four bytes at 32 as "hh:mm". GetOddsDate puts the year at 12 in front of
  // the eight bytes at 28, giving the same twelve-digit stamp that OpenAt compares.
  return Join({
      RaceKeyMembers(),
      RaceDateMembers(),
      {
          Field("HappyoTime", 28, 8),
          Field("Tosu", 36, 2),
          Field("SyussoTosu", 38, 2),
          Field("GetOdds", 32, 4),
          Computed("OddsTime",
                   [](const RecordReader& r, int) { return r.Text(32, 2) + ":" + r.Text(34, 2); }),
          Computed("GetOddsDate",
                   [](const RecordReader& r, int) { return r.Text(12, 4) + r.Text(28, 8); }),
      },
  });
}

// At most three horse-number columns are made, the h-th taking the two bytes at block + 2h in each
// cell. Every column, these and each part's, is indexed over `cells` cells spaced cellSize apart.
std::vector<Member> CombinationMembers(std::size_t block, std::size_t cellSize, int cells,
                                       int horses, std::initializer_list<CellPart> parts) {
  static constexpr std::string_view kHorseNames[] = {"zUma1", "zUma2", "zUma3"};
  std::vector<Member> out;
  for (int h = 0; h < horses && h < 3; ++h)
    out.push_back(Indexed(kHorseNames[h], block + 2 * static_cast<std::size_t>(h), 2, 1, cells,
                          cellSize, CellHorseNumber));
  for (const CellPart& part : parts)
    out.push_back(Indexed(part.name, block + part.offset, part.len, 1, cells, cellSize,
                          part.convert));
  return out;
}

OddsReader::OddsReader(const RecordLayout& layout, OddsKind kind, OddsFolders folders)
    : RecordReader(layout), kind_(kind), folders_(std::move(folders)) {}

OddsReader::~OddsReader() = default;

// Reads the same bytes as the Tosu member; a blank or missing field gives 0, which makes InRace
// false for every horse.
void OddsReader::AfterRead() { runners_ = RunnersFromField(Bytes(36, 2)); }

// For line records the layout length serves as the longest line kept.
std::unique_ptr<SlotSeries> OddsReader::OpenSeries(const fs::path& path) const {
  return kind_.lineRecord ? SlotSeries::OpenLines(path, Layout().Length())
                          : SlotSeries::OpenSlots(path, Layout().Length());
}

// The slot is read into scratch_ and swapped in only on success, so a failed read leaves the
// previous record and Loaded state untouched. The old buffer stays in scratch_ for reuse.
bool OddsReader::LoadSlot(SlotSeries& series, std::int64_t n) {
  if (!series.Read(n, scratch_)) return false;
  std::swap(MutableRecord(), scratch_);
  SetLoaded(true);
  AfterRead();
  return true;
}

bool OddsReader::Jv_Open_Loop(const fs::path& path) {
  if (!kind_.lineRecord) return RecordReader::Jv_Open_Loop(path);
  SetLoaded(false);
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return false;
  // The count comes from the file size and the record length; the record itself is the file's last
  // line.
  SetCount(static_cast<std::int64_t>(SlotCount(size, Layout().Length())));
  std::string line;
  if (!ReadLastLine(path, line, Layout().Length())) return false;
  MutableRecord() = std::move(line);
  SetLoaded(true);
  AfterRead();
  return true;
}

bool OddsReader::OpenLast(const fs::path& path) { return Jv_Open_Loop(path); }

bool OddsReader::OpenAt(const fs::path& path, std::string_view time) {
  SetLoaded(false);
  std::unique_ptr<SlotSeries> series = OpenSeries(path);
  if (!series) return false;
  SetCount(1);
  // Only intermediate odds (data kubun 1) carry an announcement time; the day-before, final
  // and confirmed records have zeros there and must not pass for an early announcement.
  // Without any intermediate slot the file's last record is what there is.
  std::int64_t chosen = 0, firstAnnounced = 0, slots = 0;
  std::string head;
  // Only the first 35 bytes of each slot are read, which is enough for the kind byte and the
  // stamp. The loop ends when a slot cannot be read.
  for (std::int64_t k = 1; series->ReadPrefix(k, 35, head); ++k) {
    slots = k;
    if (head.size() < 3 || head[2] != '1') continue;
    if (firstAnnounced == 0) firstAnnounced = k;
    // Year (12-15) and month, day, hour, minute (28-35): twelve digits, compared as text.
    std::string stamp = head.size() >= 15 ? head.substr(11, 4) : std::string();
    if (head.size() > 27) stamp += head.substr(27, 8);
    // Stamps rise through the file, so the first intermediate record later than `time` ends the
    // search. With intermediates at 10:00, 10:30 and 11:00 and a time of 10:45, slot two is
    // chosen. A time before them all falls back to the first.
    if (stamp > time) break;
    chosen = k;
  }
  // With no intermediate record at all, the last slot read is used, or slot 1 if none could be
  // read.
  if (chosen == 0) chosen = firstAnnounced != 0 ? firstAnnounced : std::max<std::int64_t>(slots, 1);
  SetCount(chosen);
  return LoadSlot(*series, chosen);
}

bool OddsReader::Jv_Open_AUTO(std::string_view key) {
  SetLoaded(false);
  std::error_code ec;
  for (const fs::path& p : OddsCandidates(folders_, key, kind_.hasJra, false))
    if (fs::is_regular_file(p, ec)) return OpenLast(p);
  return false;
}

bool OddsReader::Jv_Open_Time(std::string_view key, std::string_view time) {
  // An empty time falls back to the untimed search order and the file's last record.
  if (time.empty()) return Jv_Open_AUTO(key);
  SetLoaded(false);
  std::error_code ec;
  for (const fs::path& p : OddsCandidates(folders_, key, kind_.hasJra, true))
    if (fs::is_regular_file(p, ec)) return OpenAt(p, time);
  return false;
}

bool OddsReader::Jv_REAL_TIME(const fs::path& path) {
  series_.reset();
  SetLoaded(false);
  // The series stays open in series_ for Jv_Read; Loaded here means a series is open, and records
  // arrive through Jv_Read.
  series_ = OpenSeries(path);
  if (!series_) {
    // On failure only line records reset the count; fixed-slot readers keep the count they had.
    if (kind_.lineRecord) SetCount(0);
    return false;
  }
  // For line records Count() scans the whole file to find every line end.
  SetCount(series_->Count());
  SetLoaded(true);
  return true;
}

// n is 1-based; a number outside the series leaves the current record as it was.
void OddsReader::Jv_Read(std::int64_t n) {
  if (!Loaded() || !series_) return;
  LoadSlot(*series_, n);
}

void OddsReader::Jv_Close() { series_.reset(); }

// Cells count from 1: block 100, cell size 13, cell 3 and offset 2 read from byte 128. A cell
// below 1 gives an empty view.
std::string_view OddsReader::CellField(std::size_t blockStart, std::size_t cellSize, int cell,
                                       std::size_t offset, std::size_t length) const {
  if (cell < 1) return {};
  return Bytes(blockStart + static_cast<std::size_t>(cell - 1) * cellSize + offset, length);
}

// All three numbers must lie in 1..runners_, so every horse passed is checked.
bool OddsReader::InRace(int a, int b, int c) const {
  auto in = [&](int n) { return n >= 1 && n <= runners_; };
  return runners_ > 0 && in(a) && in(b) && in(c);
}

}  // namespace corvane
