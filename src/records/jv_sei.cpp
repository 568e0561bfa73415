/*
 * Defines the SE layout as one constexpr Member per field, so the layout and the accessors share
 * the same objects and need no lookup by name. The converters turn fixed-width codes into display
 * text. They map blanks, zeros and sentinel values such as "999" to an empty string or a label,
 * insert decimal points, and strip leading zeros. Three members are computed rather than read:
 * Zogen joins the weight-change sign and amount, and DataFile and DataKubunKakutei turn the
 * record's DataKubun into "-1" or "0". The DataFile() and DataKubunKakutei() accessors repeat
 * those tests and return int16 values.
 */
#include "records/jv_sei.h"

#include "records/code_table.h"
#include "records/code_tables.h"
#include "records/jv_den.h"
#include "records/record_fields.h"
#include "records/text_routines.h"

namespace corvane {
namespace {

// A field of only blanks, or an empty field, counts as blank.
bool Blank(std::string_view field) { return TrimBlanks(field).empty(); }

// The field with a decimal point after its first `whole` characters ("570" -> "57.0").
std::string Pointed(std::string_view field, std::size_t whole) {
  // A field no longer than `whole` is returned unchanged. For example, "57" with whole 2 stays
  // "57", and "570" gives "57.0".
  if (field.size() <= whole) return std::string(field);
  return std::string(field.substr(0, whole)) + "." + std::string(field.substr(whole));
}

std::string HorseNumber(std::string_view field) {
  if (Blank(field)) return {};
  // Blanks are tested first, so only an exact "00" gives the scratched mark.
  if (field == "00") return "ﾄﾘｹｼ";
  return LeadingNumber(field);
}

std::string AgeText(std::string_view field) { return AlignNumber(field, 2); }

std::string BlinkerMark(std::string_view field) {
  // Only a value whose leading number is "1" shows "B"; anything else, including blanks, shows
  // nothing.
  return LeadingNumber(field) == "1" ? "B" : "";
}

std::string HorseWeight(std::string_view field) {
  // These are exact matches, so a blank field passes through unchanged.
  if (field == "000") return "ﾄﾘｹｼ";
  if (field == "999") return "計量不能";
  return std::string(field);
}

std::string WeightChangeSign(std::string_view field) {
  return Blank(field) ? std::string() : std::string(field);
}

std::string WeightChange(std::string_view field) {
  if (Blank(field)) return {};
  // The order is: blank gives empty, "999" gives the label, and anything else keeps only its
  // leading number.
  if (field == "999") return "計量不能";
  return LeadingNumber(field);
}

// Placings and popularity: blanks or "00" mean none.
std::string Placing(std::string_view field) {
  // Shared by both placings, the popularity and the mining rank, so all four treat blanks and "00"
  // alike.
  if (Blank(field) || field == "00") return {};
  return LeadingNumber(field);
}

std::string RunningTime(std::string_view field) {
  return field == "0000" ? std::string() : std::string(field);
}

std::string CornerPosition(std::string_view field) {
  return field == "00" ? std::string() : std::string(field);
}

std::string LastFurlongs(std::string_view field) {
  // Both "000" and "999" mean no time. Otherwise, for example, "345" gives "34.5".
  if (Blank(field) || field == "000" || field == "999") return {};
  return Pointed(field, 2);
}

std::string MiningTime(std::string_view field) {
  // The length test guards PackedTime, which then only ever sees five characters.
  if (Blank(field) || field == "00000" || field == "99999" || field.size() != 5) return {};
  return PackedTime(field);
}

std::string MiningError(std::string_view field) {
  // For example, "0123" gives "01.23".
  if (Blank(field) || field == "0000" || field == "9999") return {};
  return Pointed(field, 2);
}

// A blank rank is no rank, like "00": a forecast that was never made shows nothing.
std::string MiningRank(std::string_view field) { return Placing(field); }

constexpr CodeLabel kRunningStyles[] = {{"1", "逃"}, {"2", "先"}, {"3", "差"}};
std::string RunningStyle(std::string_view field) { return LookUp(kRunningStyles, field); }

// These constants are used both in TypeLayout and in the accessors below. Changing a position here
// therefore changes both at once.
constexpr Member kWak = Field("Wak", 28, 1);
constexpr Member kUmaNo = Field("UmaNo", 29, 2);
constexpr Member kUma = Field("Uma", 29, 2, HorseNumber);
constexpr Member kKettoNo = Field("KettoNo", 31, 10);
constexpr Member kBamei = Field("Bamei", 41, 36, Trimmed);
constexpr Member kSex = Field("Sex", 79, 1, SexLabel);
constexpr Member kKeiro = Field("Keiro", 81, 2, CoatColourLabel);
constexpr Member kAge = Field("Age", 83, 2, AgeText);
constexpr Member kTozai = Field("Tozai", 85, 1, AffiliationLabel);
constexpr Member kChokCode = Field("ChokCode", 86, 5);
constexpr Member kChok = Field("Chok", 91, 8, Trimmed);
constexpr Member kBanusi = Field("Banusi", 105, 64, Trimmed);
constexpr Member kFutan = Field("Futan", 289, 3, WeightCarried);
constexpr Member kBlinker = Field("Blinker", 295, 1, BlinkerMark);
constexpr Member kKisiCode = Field("KisiCode", 297, 5);
constexpr Member kKisi = Field("Kisi", 307, 8, Trimmed);
constexpr Member kMinarai = Field("Minarai", 323, 1, ApprenticeMark);
constexpr Member kBatai = Field("Batai", 325, 3, HorseWeight);
constexpr Member kZogenFugo = Field("ZogenFugo", 328, 1, WeightChangeSign);
constexpr Member kZogenSa = Field("ZogenSa", 329, 3, WeightChange);
constexpr Member kIjo = Field("Ijo", 332, 1, AbnormalityLabel);
constexpr Member kChakuNyusen = Field("ChakuNyusen", 333, 2, Placing);
constexpr Member kChakuKakutei = Field("ChakuKakutei", 335, 2, Placing);
constexpr Member kTime = Field("Time", 339, 4, RunningTime);
constexpr Member kChakusa = Field("Chakusa", 343, 3, MarginLabel);
// Four 2-byte corner positions run back to back from 352 to 359, ending just before Odds at 360.
constexpr Member kCorner = Indexed("Corner", 352, 2, 1, 4, 2, CornerPosition);
constexpr Member kOdds = Field("Odds", 360, 4, WinOddsText);
constexpr Member kNinki = Field("Ninki", 364, 2, Placing);
constexpr Member kHaronTimeL3 = Field("HaronTimeL3", 391, 3, LastFurlongs);
// Three names, 46 bytes apart, each trimmed.
constexpr Member kChakuWinName = Indexed("ChakuWinName", 404, 36, 1, 3, 46, Trimmed);
constexpr Member kTimeDiff = Field("TimeDiff", 532, 4, TimeDiffText);
constexpr Member kDataMiningTime = Field("DataMiningTime", 538, 5, MiningTime);
constexpr Member kDataMiningGosaP = Field("DataMiningGosaP", 543, 4, MiningError);
constexpr Member kDataMiningGosaM = Field("DataMiningGosaM", 547, 4, MiningError);
constexpr Member kDataMiningRank = Field("DataMiningRank", 551, 2, MiningRank);
constexpr Member kKyakusitu = Field("Kyakusitu", 553, 1, RunningStyle);

// DataKubun codes that carry a result; IsFinalKind is the subset of these that carry the final
// one.
bool IsResultKind(std::string_view k) {
  return k == "3" || k == "4" || k == "5" || k == "6" || k == "7" || k == "A" || k == "B";
}
bool IsFinalKind(std::string_view k) { return k == "7" || k == "A" || k == "B"; }
// A true value is "-1", the same value the int16 accessors DataFile and DataKubunKakutei return.
std::string FlagText(bool b) { return b ? "-1" : "0"; }

// Joins the two converted parts. For example, sign "+" and "004" give "+4"; a blank sign gives
// just the number; "999" gives the sign followed by the label.
constexpr Member kZogen = Computed("Zogen", [](const RecordReader& r, int) {
  return r.Get(kZogenFugo) + r.Get(kZogenSa);
});
constexpr Member kDataFile = FlagMember("DataFile", [](const RecordReader& r, int) {
  return FlagText(IsResultKind(r.DataKubun()));
});
constexpr Member kDataKubunKakutei = FlagMember("DataKubunKakutei", [](const RecordReader& r, int) {
  return FlagText(IsFinalKind(r.DataKubun()));
});

}  // namespace

// The first three digits are aligned and the fourth becomes the tenths. Any length other than 4
// gives an empty string.
std::string WinOddsText(std::string_view field) {
  if (field.size() != 4) return {};
  return AlignNumber(field.substr(0, 3), 3) + "." + std::string(field.substr(3, 1));
}

std::string TimeDiffText(std::string_view field) {
  // A sign is required; without one, or at the wrong length, the result is empty.
  if (field.size() != 4 || (field[0] != '-' && field[0] != '+')) return {};
  const std::string body = AlignNumber(field.substr(1, 2), 2) + "." + std::string(field.substr(3, 1));
  // For "+012", the body is the aligned "01" plus ".2". Trimming removes the padding, leaving
  // "1.2", and the sign is put back in front to give "+1.2".
  return std::string(1, field[0]) + std::string(TrimBlanks(body));
}

const RecordLayout& JvSei::TypeLayout() {
  static const RecordLayout layout(
      "SE", kLength,
      Join({RaceKeyAndDateMembers(),
            {kWak,          kUmaNo,          kUma,           kKettoNo,        kBamei,
             kSex,          kKeiro,          kAge,           kTozai,          kChokCode,
             kChok,         kBanusi,         kFutan,         kBlinker,        kKisiCode,
             kKisi,         kMinarai,        kBatai,         kZogenFugo,      kZogenSa,
             kIjo,          kChakuNyusen,    kChakuKakutei,  kTime,           kChakusa,
             kCorner,       kOdds,           kNinki,         kHaronTimeL3,    kChakuWinName,
             kTimeDiff,     kDataMiningTime, kDataMiningGosaP, kDataMiningGosaM,
             kDataMiningRank, kKyakusitu,    kZogen,         kDataFile,       kDataKubunKakutei}}));
  return layout;
}

JvSei::JvSei() : RecordReader(TypeLayout()) {}

// Only opens the file through Jv_Open and reports its result; the data kind is not checked here.
bool JvSei::Jv_OLD(const std::filesystem::path& path) { return Jv_Open(path); }

std::string JvSei::Wak() const { return Get(kWak); }
std::string JvSei::UmaNo() const { return Get(kUmaNo); }
std::string JvSei::Uma() const { return Get(kUma); }
std::string JvSei::KettoNo() const { return Get(kKettoNo); }
std::string JvSei::Bamei() const { return Get(kBamei); }
std::string JvSei::Sex() const { return Get(kSex); }
std::string JvSei::Keiro() const { return Get(kKeiro); }
std::string JvSei::Age() const { return Get(kAge); }
std::string JvSei::Tozai() const { return Get(kTozai); }
std::string JvSei::ChokCode() const { return Get(kChokCode); }
std::string JvSei::Chok() const { return Get(kChok); }
std::string JvSei::Banusi() const { return Get(kBanusi); }
std::string JvSei::Futan() const { return Get(kFutan); }
std::string JvSei::Blinker() const { return Get(kBlinker); }
std::string JvSei::KisiCode() const { return Get(kKisiCode); }
std::string JvSei::Kisi() const { return Get(kKisi); }
std::string JvSei::Minarai() const { return Get(kMinarai); }
std::string JvSei::Batai() const { return Get(kBatai); }
std::string JvSei::ZogenFugo() const { return Get(kZogenFugo); }
std::string JvSei::ZogenSa() const { return Get(kZogenSa); }
std::string JvSei::Ijo() const { return Get(kIjo); }
std::string JvSei::ChakuNyusen() const { return Get(kChakuNyusen); }
std::string JvSei::ChakuKakutei() const { return Get(kChakuKakutei); }
std::string JvSei::Time() const { return Get(kTime); }
std::string JvSei::Chakusa() const { return Get(kChakusa); }
std::string JvSei::Corner(int n) const { return Get(kCorner, n); }
std::string JvSei::Odds() const { return Get(kOdds); }
std::string JvSei::Ninki() const { return Get(kNinki); }
std::string JvSei::HaronTimeL3() const { return Get(kHaronTimeL3); }
std::string JvSei::ChakuWinName(int n) const { return Get(kChakuWinName, n); }
std::string JvSei::TimeDiff() const { return Get(kTimeDiff); }
std::string JvSei::DataMiningTime() const { return Get(kDataMiningTime); }
std::string JvSei::DataMiningGosaP() const { return Get(kDataMiningGosaP); }
std::string JvSei::DataMiningGosaM() const { return Get(kDataMiningGosaM); }
std::string JvSei::DataMiningRank() const { return Get(kDataMiningRank); }
std::string JvSei::Kyakusitu() const { return Get(kKyakusitu); }
std::string JvSei::Zogen() const { return Get(kZogen); }
// Tests DataKubun directly, using the same predicate as the kDataFile member, so the string member
// and this int16 always agree.
std::int16_t JvSei::DataFile() const { return IsResultKind(DataKubun()) ? -1 : 0; }
std::int16_t JvSei::DataKubunKakutei() const { return IsFinalKind(DataKubun()) ? -1 : 0; }

}  // namespace corvane
