/*
 * Describes the RA race record as a table of members. Each member has a byte start counted from 1,
 * a length and an optional conversion. Computed members derive the start time, lucky number and
 * class texts from other members. TypeLayout builds the table once, and every JvDen reader is
 * constructed over it; each accessor is one Get on a member constant. Jv_OLD clears the buffer,
 * reads a record from a file, and counts it as loaded only when its data kind marks a result.
 */
#include "records/jv_den.h"

#include "records/code_tables.h"
#include "records/text_routines.h"

namespace corvane {

// Puts a point before the last digit: "345" becomes "34" + "." + "5" = "34.5". A field of any
// other length, such as an empty or two-character one, also gives empty text, so substr never
// reads past the field.
std::string TenthsTime(std::string_view field) {
  if (field.size() != 3 || field == "000") return {};
  return std::string(field.substr(0, 2)) + "." + std::string(field.substr(2, 1));
}

namespace {

// Only the exact text "0000" turns empty; blanks or any other value, such as "1234", come back
// unchanged.
std::string UnlessZeros(std::string_view field) {
  return field == "0000" ? std::string() : std::string(field);
}

constexpr Member kG1Number = Field("G1_Number", 29, 4);
constexpr Member kHondai = Field("Hondai", 33, 60, Trimmed);
constexpr Member kFukudai = Field("Fukudai", 93, 60, Trimmed);
constexpr Member kRyakusyo10 = Field("Ryakusyo10", 573, 20, Trimmed);
constexpr Member kRyakusyo6 = Field("Ryakusyo6", 593, 12, Trimmed);
constexpr Member kRyakusyo3 = Field("Ryakusyo3", 605, 6);
constexpr Member kGrade = Field("Grade", 615, 1, GradeLabel);
constexpr Member kSara = Field("Sara", 617, 2, RaceTypeLabel);
constexpr Member kKigo = Field("Kigo", 619, 3, RaceSymbolLabel);
constexpr Member kJuryo = Field("Juryo", 622, 1, WeightTypeLabel);
constexpr Member kKyori = Field("Kyori", 698, 4);
// TrackCD and the four members after it read the same two bytes, and each conversion turns that
// one code into a different text (full label, surface, turn, inside or outside).
constexpr Member kTrackCD = Field("TrackCD", 706, 2);
constexpr Member kTrack = Field("Track", 706, 2, TrackLabel);
constexpr Member kTrackRyaku = Field("TrackRyaku", 706, 2, TrackSurfaceShort);
constexpr Member kTrackRL = Field("TrackRL", 706, 2, TrackTurnShort);
constexpr Member kTrackUchiSoto = Field("TrackUchiSoto", 706, 2, TrackInOutShort);
constexpr Member kCourse = Field("Course", 710, 2);
// Each prize field is 8 bytes; the member shows its first 6 (units of 10,000 yen).
constexpr Member kHonsyokin = Indexed("Honsyokin", 714, 6, 1, 7, 8);
constexpr Member kHassoTime = Field("HassoTime", 874, 4);
constexpr Member kTosu = Field("Tosu", 882, 2);
constexpr Member kTenki = Field("Tenki", 888, 1, WeatherLabel);
constexpr Member kJotaiSiba = Field("JotaiSiba", 889, 1, GoingLabel);
constexpr Member kJotaiDirt = Field("JotaiDirt", 890, 1, GoingLabel);
// Indexed(name, start, length, first, last, stride): lap n reads three bytes at 891 + (n - 1) * 3.
// Lap 25 therefore ends at byte 965, just before SyogaiMileTime at 966, and each lap goes through
// TenthsTime.
constexpr Member kLapTime = Indexed("LapTime", 891, 3, 1, 25, 3, TenthsTime);
constexpr Member kSyogaiMileTime = Field("SyogaiMileTime", 966, 4, UnlessZeros);
constexpr Member kHaronTimeS3 = Field("HaronTimeS3", 970, 3, TenthsTime);
constexpr Member kHaronTimeS4 = Field("HaronTimeS4", 973, 3, TenthsTime);
constexpr Member kHaronTimeL3 = Field("HaronTimeL3", 976, 3, TenthsTime);
constexpr Member kHaronTimeL4 = Field("HaronTimeL4", 979, 3, TenthsTime);

// The condition code is reached through JvDen::kConditionCode, which the layout list leaves out;
// Class, ClassREIWA and JokenREIWA all start from it.
std::string Condition(const RecordReader& r) { return r.Get(JvDen::kConditionCode); }

// "1530" becomes "15:30"; any length other than four, such as empty text, gives empty text. The
// characters are not checked for digits.
constexpr Member kStartTime = Computed("StartTime", [](const RecordReader& r, int) {
  const std::string t = r.Get(kHassoTime);
  return t.size() == 4 ? t.substr(0, 2) + ":" + t.substr(2, 2) : std::string();
});
// Year, month and day are added as numbers before LuckyNumber sees them, so only their sum
// matters.
constexpr Member kLuckeyNumber = Computed("LuckeyNumber", [](const RecordReader& r, int) {
  return std::to_string(LuckyNumber(r.Year() + r.Month() + r.Day()));
});
// Get(kGrade) hands over the converted grade label, not the raw code, and RaceClass compares that
// label with "特別" to decide whether the grade names the race.
constexpr Member kClass = Computed("Class", [](const RecordReader& r, int) {
  return RaceClass(r.Get(kGrade), Condition(r));
});
constexpr Member kClassREIWA = Computed("ClassREIWA", [](const RecordReader& r, int) {
  return RaceClassReiwa(r.Get(kGrade), Condition(r));
});
constexpr Member kJokenREIWA = Computed(
    "JokenREIWA", [](const RecordReader& r, int) { return RaceJokenReiwa(Condition(r)); });

// Exactly these five one-character kinds count; any other value, including empty text, leaves the
// record unloaded.
bool IsResultKind(std::string_view kubun) {
  return kubun == "7" || kubun == "8" || kubun == "9" || kubun == "A" || kubun == "B";
}

}  // namespace

// Key members come first, then the date members in their own order; the name filter drops every
// member called Week, not only the first.
std::vector<Member> RaceKeyAndDateMembers() {
  std::vector<Member> out = RaceKeyMembers();
  for (const Member& m : RaceDateMembers())
    if (m.name != "Week") out.push_back(m);
  return out;
}

// The function-local static is built on the first call and shared afterwards; Join puts the shared
// key and date members ahead of the race-detail members.
const RecordLayout& JvDen::TypeLayout() {
  static const RecordLayout layout(
      "RA", kLength,
      Join({RaceKeyAndDateMembers(),
            {kG1Number,      kHondai,        kFukudai,     kRyakusyo10,  kRyakusyo6,
             kRyakusyo3,     kGrade,         kSara,        kKigo,        kJuryo,
             kKyori,         kTrackCD,       kTrack,       kTrackRyaku,  kTrackRL,
             kTrackUchiSoto, kCourse,        kHonsyokin,   kHassoTime,   kTosu,
             kTenki,         kJotaiSiba,     kJotaiDirt,   kLapTime,     kSyogaiMileTime,
             kHaronTimeS3,   kHaronTimeS4,   kHaronTimeL3, kHaronTimeL4, kStartTime,
             kLuckeyNumber,  kClass,         kClassREIWA,  kJokenREIWA}}));
  return layout;
}

JvDen::JvDen() : RecordReader(TypeLayout()) {}

// Resets the buffer to kLength NUL bytes and clears the loaded flag and count before reading, so a
// failed read leaves neither old fields nor an old loaded state behind.
bool JvDen::Jv_OLD(const std::filesystem::path& path) {
  MutableRecord().assign(kLength, '\0');
  SetLoaded(false);
  SetCount(0);
  if (!ReadSlot(path)) return false;  // a missing file or a folder reads nothing
  // DataKubun comes from the bytes just read, so this test must follow ReadSlot; a record of
  // another kind is read yet returns false.
  SetLoaded(IsResultKind(DataKubun()));
  return Loaded();
}

std::string JvDen::G1_Number() const { return Get(kG1Number); }
std::string JvDen::Hondai() const { return Get(kHondai); }
std::string JvDen::Fukudai() const { return Get(kFukudai); }
std::string JvDen::Ryakusyo10() const { return Get(kRyakusyo10); }
std::string JvDen::Ryakusyo6() const { return Get(kRyakusyo6); }
std::string JvDen::Ryakusyo3() const { return Get(kRyakusyo3); }
std::string JvDen::Grade() const { return Get(kGrade); }
std::string JvDen::Sara() const { return Get(kSara); }
std::string JvDen::Kigo() const { return Get(kKigo); }
std::string JvDen::Juryo() const { return Get(kJuryo); }
std::string JvDen::Kyori() const { return Get(kKyori); }
std::string JvDen::TrackCD() const { return Get(kTrackCD); }
std::string JvDen::Track() const { return Get(kTrack); }
std::string JvDen::TrackRyaku() const { return Get(kTrackRyaku); }
std::string JvDen::TrackRL() const { return Get(kTrackRL); }
std::string JvDen::TrackUchiSoto() const { return Get(kTrackUchiSoto); }
std::string JvDen::Course() const { return Get(kCourse); }
std::string JvDen::Honsyokin(int place) const { return Get(kHonsyokin, place); }
std::string JvDen::HassoTime() const { return Get(kHassoTime); }
std::string JvDen::Tosu() const { return Get(kTosu); }
std::string JvDen::Tenki() const { return Get(kTenki); }
std::string JvDen::JotaiSiba() const { return Get(kJotaiSiba); }
std::string JvDen::JotaiDirt() const { return Get(kJotaiDirt); }
std::string JvDen::LapTime(int n) const { return Get(kLapTime, n); }
std::string JvDen::SyogaiMileTime() const { return Get(kSyogaiMileTime); }
std::string JvDen::HaronTimeS3() const { return Get(kHaronTimeS3); }
std::string JvDen::HaronTimeS4() const { return Get(kHaronTimeS4); }
std::string JvDen::HaronTimeL3() const { return Get(kHaronTimeL3); }
std::string JvDen::HaronTimeL4() const { return Get(kHaronTimeL4); }
std::string JvDen::StartTime() const { return Get(kStartTime); }
std::string JvDen::LuckeyNumber() const { return Get(kLuckeyNumber); }
std::string JvDen::Class() const { return Get(kClass); }
std::string JvDen::ClassREIWA() const { return Get(kClassREIWA); }
std::string JvDen::JokenREIWA() const { return Get(kJokenREIWA); }

}  // namespace corvane
