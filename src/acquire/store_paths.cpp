/*
 * Turns a record into the path of its file in the store. Each builder reads its naming pieces
 * through Pieces, which accepts a piece only if it has exactly the expected length and only digits
 * or capital letters. The first piece that fails yields a BadPiece result carrying that piece's
 * name; types the store does not keep yield NotStored. Race-keyed records go to den/year/date,
 * horse and course records under uma, staff records under stf or uma, and real-time files to
 * odz/year/date.
 */
#include "acquire/store_paths.h"

#include <array>
#include <utility>

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Piece names shown when a record is turned away.
constexpr const char* kType = "レコード種別ID";
constexpr const char* kDate = "開催日";
constexpr const char* kCourse = "競馬場コード";
constexpr const char* kRace = "レース番号";
constexpr const char* kHorse = "馬番";
constexpr const char* kPedigree = "血統登録番号";
constexpr const char* kDistance = "距離";
constexpr const char* kTrack = "トラックコード";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Lowercase letters, dots and slashes all fail this test. So a piece that passes can never climb
// out of its folder or add a folder of its own.
bool IsCodeChar(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z'); }

// Reads the naming pieces of one record; the first piece that fails is remembered and every
// later piece reads as empty, so a caller checks once before it builds anything.
class Pieces {
 public:
  // Only a view is kept, so the record must outlive the Pieces object.
  explicit Pieces(std::string_view record) : record_(record) {}

  std::string_view Digits(std::size_t pos, std::size_t len, const char* name) {
    return Take(pos, len, name, IsDigit);
  }
  std::string_view Code(std::size_t pos, std::size_t len, const char* name) {
    return Take(pos, len, name, IsCodeChar);
  }

  bool Ok() const { return bad_.empty(); }
  StorePath Rejected() const {
    StorePath p;
    p.status = StorePath::Status::BadPiece;
    p.badPiece = bad_;
    return p;
  }

 private:
  template <typename Allowed>
  std::string_view Take(std::size_t pos, std::size_t len, const char* name, Allowed allowed) {
    // After the first failure every later read returns empty and leaves bad_ untouched. This keeps
    // the name of the first failing piece.
    if (!Ok()) return {};
    std::string_view v = RecordBytes(record_, pos, len);
    // RecordBytes clips a range that runs past the end of the record, so a short record fails
    // here. For example, a 15-byte record read with Digits(12, 8) yields 4 bytes and is rejected.
    bool good = v.size() == len;
    for (char c : v) good = good && allowed(c);
    if (!good) {
      bad_ = name;
      return {};
    }
    return v;
  }

  std::string_view record_;
  std::string bad_;
};

StorePath Built(fs::path file) {
  StorePath p;
  p.status = StorePath::Status::Built;
  p.file = std::move(file);
  return p;
}

// A default StorePath has status NotStored and no file.
StorePath NotStored() { return {}; }

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s.append(p);
  return s;
}

// The record types named by their race: P + D + C + R in the day folder.
bool IsRaceKeyed(std::string_view type, bool realtime) {
  // These fifteen types are keyed by race in both the stored and the real-time store.
  static constexpr std::array<std::string_view, 15> kBoth = {
      "TK", "RA", "HR", "H1", "H6", "O1", "O2", "O3", "O4", "O5", "O6", "WH", "TC", "CC", "DM"};
  for (std::string_view t : kBoth)
    if (t == type) return true;
  // AV and JC carry a horse number too; only the real-time store names them by it.
  return !realtime && (type == "AV" || type == "JC");
}

bool IsStaffType(std::string_view type) {
  return type == "KS" || type == "CH" || type == "BR" || type == "BN";
}

const char* StaffCodeName(std::string_view type) {
  if (type == "KS") return "騎手コード";
  if (type == "CH") return "調教師コード";
  if (type == "BR") return "生産者コード";
  return "馬主コード";
}

struct RaceKey {
  std::string_view year, date, course, race;
};

// Date is bytes 12-19, course is 20-21 and race is 26-27. The year is the first four digits of the
// date, so date "20240310" gives year "2024". It is empty when the date failed.
RaceKey ReadRaceKey(Pieces& pieces) {
  RaceKey k;
  k.date = pieces.Digits(12, 8, kDate);
  k.course = pieces.Code(20, 2, kCourse);
  k.race = pieces.Digits(26, 2, kRace);
  k.year = k.date.substr(0, k.date.size() < 4 ? 0 : 4);
  return k;
}

// Example: den/2024/20240310.
fs::path DayFolder(const fs::path& root, std::string_view year, std::string_view date) {
  return root / std::string(year) / std::string(date);
}

// Horses are grouped by the first four digits of their pedigree number. For example, "2019104321"
// gives uma/UM/2019/2019104321.
fs::path HorseFolder(const fs::path& uma, std::string_view pedigree) {
  return uma / "UM" / std::string(pedigree.substr(0, 4)) / std::string(pedigree);
}

}  // namespace

// The lookup is linear over eight pairs. Any type not in the table, "RA" for example, is returned
// as it is.
std::string RecordFilePrefix(std::string_view type) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kRenamed = {{
      {"H1", "HY"},
      {"H6", "HQ"},
      {"O1", "ZO"},
      {"O2", "UO"},
      {"O3", "WO"},
      {"O4", "SO"},
      {"O5", "YO"},
      {"O6", "QO"},
  }};
  for (const auto& [from, to] : kRenamed)
    if (from == type) return std::string(to);
  return std::string(type);
}

StoreFolders StoreFolders::From(const Settings& settings) {
  StoreFolders f;
  f.den = FolderPath(settings.DirDen);
  f.uma = FolderPath(settings.DirUma);
  f.stf = FolderPath(settings.DirStf);
  f.odz = FolderPath(settings.DirOdz);
  // A StaffDir of any nonzero value counts as apart.
  f.staffApart = settings.StaffDir != 0;
  return f;
}

std::string_view RecordBytes(std::string_view record, std::size_t pos, std::size_t len) {
  // The position is 1-based, so 0 and any position past the end give an empty view. substr clamps
  // len, so the result can be shorter than len.
  if (pos == 0 || pos > record.size()) return {};
  return record.substr(pos - 1, len);
}

std::size_t StaffCodeLength(std::string_view record) {
  const std::string_view type = RecordBytes(record, 1, 2);
  if (type == "KS" || type == "CH") return 5;
  if (type == "BN") return 6;
  // A 543-byte BR record gives 8; a 542-byte one gives 6.
  if (type == "BR") return record.size() >= 543 ? 8 : 6;
  return 0;
}

bool IsStaffFileName(std::string_view prefix, std::string_view fileName) {
  if (!IsStaffType(prefix) || !fileName.starts_with(prefix) || !fileName.ends_with(".txt"))
    return false;
  // The prefix is two capitals and the suffix is ".txt", and they cannot overlap, so the name
  // holds at least 6 bytes and this cannot underflow. "KS.txt" leaves an empty code and is
  // refused; "BR12345678.txt" passes.
  const std::string_view code = fileName.substr(2, fileName.size() - 2 - 4);
  bool digits = !code.empty();
  for (char c : code) digits = digits && IsDigit(c);
  if (!digits) return false;
  if (prefix == "KS" || prefix == "CH") return code.size() == 5;
  if (prefix == "BN") return code.size() == 6;
  return code.size() == 6 || code.size() == 8;
}

StorePath StaffRecordPath(std::string_view record, const fs::path& root) {
  const std::string_view type = RecordBytes(record, 1, 2);
  if (!IsStaffType(type)) return NotStored();
  Pieces pieces(record);
  // The code starts at byte 12 and its length depends on the type. Example: KS with code 01234
  // gives root/KS/KS01234.txt.
  const std::string_view code = pieces.Digits(12, StaffCodeLength(record), StaffCodeName(type));
  if (!pieces.Ok()) return pieces.Rejected();
  const std::string prefix(type);
  return Built(root / prefix / Join({prefix, code, ".txt"}));
}

StorePath StoredRecordPath(std::string_view record, const StoreFolders& folders) {
  Pieces pieces(record);
  const std::string_view type = RecordBytes(record, 1, 2);

  // AV and JC count as race-keyed here, and in this store they are named without a horse number.
  if (IsRaceKeyed(type, false) || type == "SE") {
    const RaceKey k = ReadRaceKey(pieces);
    // Only SE adds its horse number (bytes 29-30); the other types join an empty piece. Example:
    // RA dated 20240310, course 05, race 11 gives den/2024/20240310/RA202403100511.txt.
    const std::string_view horse = type == "SE" ? pieces.Digits(29, 2, kHorse) : "";
    if (!pieces.Ok()) return pieces.Rejected();
    return Built(DayFolder(folders.den, k.year, k.date) /
                 Join({RecordFilePrefix(type), k.date, k.course, k.race, horse, ".txt"}));
  }
  if (type == "UM") {
    const std::string_view n = pieces.Digits(12, 10, kPedigree);
    if (!pieces.Ok()) return pieces.Rejected();
    return Built(HorseFolder(folders.uma, n) / Join({"UM", n, ".txt"}));
  }
  if (type == "CK") {
    // The race key goes into the name of a CK file, which lives in the folder of the horse whose
    // pedigree number is at bytes 28-37.
    const RaceKey k = ReadRaceKey(pieces);
    const std::string_view n = pieces.Digits(28, 10, kPedigree);
    if (!pieces.Ok()) return pieces.Rejected();
    return Built(HorseFolder(folders.uma, n) / Join({"CK", n, k.date, k.course, k.race, ".txt"}));
  }
  if (type == "RC") {
    // A course record's course code sits at byte 21, not byte 20. Its distance is bytes 96-99 and
    // its track bytes 100-101, giving uma/RC/<course>/<distance>/RC<course><distance><track>.txt.
    const std::string_view course = pieces.Code(21, 2, kCourse);
    const std::string_view distance = pieces.Digits(96, 4, kDistance);
    const std::string_view track = pieces.Code(100, 2, kTrack);
    if (!pieces.Ok()) return pieces.Rejected();
    return Built(folders.uma / "RC" / std::string(course) / std::string(distance) /
                 Join({"RC", course, distance, track, ".txt"}));
  }
  // The staff folder is used only when staffApart is set; otherwise staff records go under the
  // master folder.
  if (IsStaffType(type))
    return StaffRecordPath(record, folders.staffApart ? folders.stf : folders.uma);
  return NotStored();
}

StorePath HorseEntryCopyPath(std::string_view record, const StoreFolders& folders) {
  if (RecordBytes(record, 1, 2) != "SE") return NotStored();
  Pieces pieces(record);
  const RaceKey k = ReadRaceKey(pieces);
  const std::string_view horse = pieces.Digits(29, 2, kHorse);
  // This pedigree number (bytes 31-40) picks the horse folder. The file name repeats it, then adds
  // the race key and horse number, so each race entry of a horse gets its own file.
  const std::string_view n = pieces.Digits(31, 10, kPedigree);
  if (!pieces.Ok()) return pieces.Rejected();
  return Built(HorseFolder(folders.uma, n) /
               Join({"SE", n, k.date, k.course, k.race, horse, ".txt"}));
}

StorePath RealtimeRecordPath(std::string_view record, const StoreFolders& folders) {
  const std::string_view type = RecordBytes(record, 1, 2);
  const bool withHorse = type == "SE" || type == "AV" || type == "JC";
  if (!IsRaceKeyed(type, true) && !withHorse) return NotStored();
  Pieces pieces(record);
  const RaceKey k = ReadRaceKey(pieces);
  std::string_view horse;
  if (type == "SE") horse = pieces.Digits(29, 2, kHorse);
  // AV and JC keep their horse number at bytes 36-37, while SE keeps it at 29-30. The type's
  // prefix is renamed exactly as in the stored store.
  if (type == "AV" || type == "JC") horse = pieces.Digits(36, 2, kHorse);
  if (!pieces.Ok()) return pieces.Rejected();
  return Built(DayFolder(folders.odz, k.year, k.date) /
               Join({RecordFilePrefix(type), k.date, k.course, k.race, horse, ".txt"}));
}

SeriesPath RealtimeSeriesPath(std::string_view record, SeriesKind kind,
                              const StoreFolders& folders) {
  SeriesPath s;
  Pieces pieces(record);
  // The type is checked like any other piece, because it becomes part of the series file name.
  const std::string_view type = pieces.Code(1, 2, kType);
  const std::string_view date = pieces.Digits(12, 8, kDate);
  const std::string_view course = pieces.Code(20, 2, kCourse);
  // Weather is read without a race number, which gives one weather file per day and course.
  const std::string_view race = kind == SeriesKind::Weather ? "" : pieces.Digits(26, 2, kRace);
  if (!pieces.Ok()) {
    s.path = pieces.Rejected();
    return s;
  }
  const char* extension = ".txt";
  if (kind == SeriesKind::Weather) {
    s.key = Join({"WE", date, course});
  } else {
    s.key = Join({RecordFilePrefix(type), date, course, race});
    extension = kind == SeriesKind::Odds ? ".odz" : ".jra";
  }
  // Example: an O1 record dated 20240310, course 05, race 11 with kind Odds gives
  // odz/2024/20240310/ZO202403100511.odz.
  s.path = Built(DayFolder(folders.odz, date.substr(0, 4), date) / (s.key + extension));
  return s;
}

}  // namespace corvane
