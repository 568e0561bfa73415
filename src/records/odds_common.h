// What the six odds readers share: where a race's odds files lie and which one to read, the
// series files read slot by slot, the display texts of odds fields, and the cell number of
// every combination of horses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/record_reader.h"

namespace corvane {

// ---------------------------------------------------------------------------------------------
// Files

// The two folders odds files live under: confirmed odds in the race-data folder, collected
// and delivered series in the real-time folder. Empty folders are never searched.
struct OddsFolders {
  std::filesystem::path den;  // Settings::DirDen
  std::filesystem::path odz;  // Settings::DirOdz
};

// Key of a race's odds file without folder and extension: year, date folder, prefix and race
// key, e.g. OddsKey("ZO", "202405260511") is "2024/20240526/ZO202405260511". Both "/" and "\"
// separate the pieces of a key.
std::string OddsKey(std::string_view prefix, std::string_view dateBabaRace);

// `folder` + key + extension, or an empty path when the key could leave the folder (absolute,
// a drive, or a ".." piece) or the folder is empty.
std::filesystem::path OddsFilePath(const std::filesystem::path& folder, std::string_view key,
                                   std::string_view extension);

// Candidate files in the order they are tried. Untimed: confirmed ".txt", collected ".odz",
// then delivered ".jra" (when the type has it). Timed: ".odz", ".jra", then ".txt".
std::vector<std::filesystem::path> OddsCandidates(const OddsFolders& folders,
                                                  std::string_view key, bool hasJra,
                                                  bool timed);

// The collected win/place series of one meeting day, for the race list: every file
// prefix + "????" + extension in `dayFolder` whose characters 11 and 12 are a course code
// "01" to "10", in name order (course code, then race number). The race list passes
// "ZO" + date and ".odz".
std::vector<std::filesystem::path> OddsRaceFiles(const std::filesystem::path& dayFolder,
                                                 std::string_view prefix,
                                                 std::string_view extension);

// A record file read slot after slot: fixed-length slots, or text lines (one record a line)
// for the record types too long for fixed slots. Opened once, read in any order; every read
// seeks straight to its slot, so reading all slots costs one pass over the file. Slot numbers
// and counts are 64-bit: a file can hold more than 2^31 short slots.
class SlotSeries {
 public:
  virtual ~SlotSeries() = default;
  // Number of slots: fixed slots by the length rounding of the reader base; lines counted.
  virtual std::int64_t Count() = 0;
  // Slot n (from 1) into `out` (lines without their line break, at most the longest record
  // the series was opened for); false when there is none.
  virtual bool Read(std::int64_t n, std::string& out) = 0;
  // The first `bytes` bytes of slot n (fewer when the slot is shorter).
  virtual bool ReadPrefix(std::int64_t n, std::size_t bytes, std::string& out) = 0;

  // nullptr when the file cannot be opened.
  static std::unique_ptr<SlotSeries> OpenSlots(const std::filesystem::path& path,
                                               std::size_t slotLength);
  // Lines of at most `maxLine` bytes are read whole; of a longer one only its first `maxLine`
  // bytes, so a damaged file without line breaks costs no more memory than one record.
  static std::unique_ptr<SlotSeries> OpenLines(const std::filesystem::path& path,
                                               std::size_t maxLine);
};

// Line files index at most this many lines (8 bytes each); lines past it are not read. A real
// series holds a few hundred announcements; a file of nothing but line breaks must not cost
// gigabytes of index.
inline constexpr std::int64_t kMaxSeriesLines = std::int64_t{1} << 20;

// The last line of a text file (without its line break), found by reading backwards from the
// end; false when the file holds no line. At most its first `maxLine` bytes are read.
bool ReadLastLine(const std::filesystem::path& path, std::string& out, std::size_t maxLine);
// The first line of a text file (without its line break); false when the file holds none. At
// most its first `maxLine` bytes are read.
bool ReadFirstLine(const std::filesystem::path& path, std::string& out, std::size_t maxLine);

// ---------------------------------------------------------------------------------------------
// Display texts of odds fields

// How one family of members shows blank, all-zero and cancelled fields.
struct OddsStyle {
  std::string_view blank;      // a field of blanks
  bool zeroIsBlank;            // an all-zero field shows `blank` instead of 0.0
  std::string_view cancelled;  // all "-" or all "*"
};

// A field of w characters holding the odds times ten, as display text: the first w - 1
// characters as a number right-aligned in w - 1 characters, ".", the last character.
std::string OddsText(std::string_view field, const OddsStyle& style);

// Member conversions (each the style of one member family).
std::string WinPlaceOddsText(std::string_view field);       // vWak Tan, FukL, FukH, Odds
std::string BracketCellOdds(std::string_view field);   // vWak zOdds
std::string PairOddsText(std::string_view field);      // vUma, vTan, vFuk Odds
std::string CellOddsText(std::string_view field);      // vUma, vTan, vFuk zOdds; vWide z*
std::string WideOddsText(std::string_view field);      // vWide WideL, WideH
std::string TrifectaOddsText(std::string_view field);  // vTan3 Odds, zOdds
// The number the odds text of `field` reads as, for the usual field (digits, not all zero):
// false for anything else, whose text is needed (blanks, cancelled, zero). The same for every
// conversion above, which `convert` is tested to be one of.
bool IsOddsText(std::string (*convert)(std::string_view));
bool OddsValue(std::string_view field, double& value);
// Popularity of a win or place cell: empty for "00" or "--", else the number ("0" when the
// field holds no digits).
std::string PopularityText(std::string_view field);
// A horse number right-aligned in two characters; empty for a blank field.
std::string CellHorseNumber(std::string_view field);
// A bracket digit; empty for a blank field.
std::string CellBracket(std::string_view field);
// A number right-aligned in two characters (blank reads 0).
std::string HorseNumber2(std::string_view field);
// A count right-aligned in eleven characters without leading zeros.
std::string VoteTotal11(std::string_view field);

// ---------------------------------------------------------------------------------------------
// Combination cells (1-based cell numbers; 0 when the numbers name no cell)

constexpr int kMaxHorses = 18;

int BracketPairCell(int a, int b);         // a-b in either order, 1 <= a, b <= 8: 1..36
int QuinellaCell(int a, int b);            // a-b in either order, a != b: 1..153
int ExactaCell(int first, int second);     // ordered, first != second: 1..306
int TrioCell(int a, int b, int c);         // any order, all different: 1..816
int TrifectaCell(int first, int second, int third);  // ordered, all different: 1..4896

// Number of trio combinations whose smallest horse is below x (x = 1 to 16).
int TrioOffset(int x);

// Bracket of horse n in a race of `runners` horses, the way brackets are filled.
int Wakjun(int n, int runners);

// The number of runners a Tosu field holds (its digits; blank reads 0). The readers that
// bound horse numbers or brackets by it cache it after every read.
int RunnersFromField(std::string_view field);

// ---------------------------------------------------------------------------------------------
// Reader base of the six odds readers

// What tells the odds types apart beyond their layouts.
struct OddsKind {
  bool hasJra;        // delivered time series exist (O1, O2)
  bool lineRecord;    // one text line per record instead of fixed slots (O6)
};

// Members every odds layout starts with: the race key, Tosu, SyussoTosu, the announcement
// fields GetOdds, OddsTime, GetOddsDate (and the raw HappyoTime they come from).
std::vector<Member> OddsHeaderMembers();

// One field of a combination cell: its offset in the cell, length and conversion.
struct CellPart {
  std::string_view name;
  std::size_t offset;
  std::size_t len;
  Convert convert = nullptr;
};

// The members of a combination block of `cells` cells from `block`: zUma1 .. zUma<horses>
// (two characters each from the start of the cell, right-aligned, empty when blank), then
// the given parts, each indexed by cell number.
std::vector<Member> CombinationMembers(std::size_t block, std::size_t cellSize, int cells,
                                       int horses, std::initializer_list<CellPart> parts);

class OddsReader : public RecordReader {
 public:
  OddsReader(const RecordLayout& layout, OddsKind kind, OddsFolders folders);
  ~OddsReader() override;
  OddsReader(const OddsReader&) = delete;
  OddsReader& operator=(const OddsReader&) = delete;

  // Last slot (last line) of an existing file. Count: slots by length.
  bool Jv_Open_Loop(const std::filesystem::path& path) override;
  // First existing candidate (confirmed, collected, delivered); its last slot.
  bool Jv_Open_AUTO(std::string_view key);
  // Empty time: Jv_Open_AUTO. Otherwise the first existing of collected, delivered,
  // confirmed, and in it the last announcement at or before `time` (12 digits, year to
  // minute), or the first one when all are later. Only intermediate odds (data kubun 1) are
  // announcements; a file without any gives its last record. Count: the slot chosen.
  bool Jv_Open_Time(std::string_view key, std::string_view time);
  // Holds the file open for Jv_Read; Count = number of slots; no slot read yet. Missing file:
  // File false (Count unchanged, or 0 for line records).
  bool Jv_REAL_TIME(const std::filesystem::path& path);
  // Slot n becomes the current record (nothing when no series is open or n has no slot).
  void Jv_Read(std::int64_t n);
  // Releases the file opened by Jv_REAL_TIME.
  void Jv_Close();

  // The cached number of runners (Tosu of the current record).
  int Runners() const { return runners_; }
  const OddsFolders& Folders() const { return folders_; }

  std::string Tosu() const { return Get("Tosu"); }
  std::string GetOdds() const { return Get("GetOdds"); }
  std::string OddsTime() const { return Get("OddsTime"); }
  std::string GetOddsDate() const { return Get("GetOddsDate"); }

 protected:
  void AfterRead() override;
  // Raw bytes of a combination field, cut straight from the record (no decoding needed: odds
  // fields are ASCII).
  std::string_view CellField(std::size_t blockStart, std::size_t cellSize, int cell,
                             std::size_t offset, std::size_t length) const;
  // True when a..c are horse numbers of this race (1 to the cached runners).
  bool InRace(int a, int b, int c = 1) const;

  // Appends "name(a,b)" or "name(a,b,c)" lines for every argument from 1 to `upTo`.
  template <typename Fn>
  static void AppendPairs(std::vector<std::pair<std::string, std::string>>& out,
                          std::string_view name, int upTo, Fn fn) {
    for (int a = 1; a <= upTo; ++a)
      for (int b = 1; b <= upTo; ++b)
        out.emplace_back(std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) +
                             ")",
                         fn(a, b));
  }
  template <typename Fn>
  static void AppendTriples(std::vector<std::pair<std::string, std::string>>& out,
                            std::string_view name, int upTo, Fn fn) {
    for (int a = 1; a <= upTo; ++a)
      for (int b = 1; b <= upTo; ++b)
        for (int c = 1; c <= upTo; ++c)
          out.emplace_back(std::string(name) + "(" + std::to_string(a) + "," +
                               std::to_string(b) + "," + std::to_string(c) + ")",
                           fn(a, b, c));
  }

 private:
  std::unique_ptr<SlotSeries> OpenSeries(const std::filesystem::path& path) const;
  // Reads slot n of `series` into the record; false when there is no such slot.
  bool LoadSlot(SlotSeries& series, std::int64_t n);
  bool OpenLast(const std::filesystem::path& path);
  bool OpenAt(const std::filesystem::path& path, std::string_view time);

  OddsKind kind_;
  OddsFolders folders_;
  int runners_ = 0;
  std::unique_ptr<SlotSeries> series_;  // open between Jv_REAL_TIME and Jv_Close
  std::string scratch_;                 // the next slot is read here, then swapped in
};

}  // namespace corvane
