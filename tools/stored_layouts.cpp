#include "tools/stored_layouts.h"

#include <vector>

namespace corvane {
namespace {

std::vector<Member> Header() {
  return {Field("id", 1, 2), Field("DataKubun", 3, 1), Field("MakeDate", 4, 8)};
}

// Race key of the race-day records: date, course, meeting, day, race.
std::vector<Member> RaceKey() {
  return {Field("Year", 12, 4),   Field("Month", 16, 2), Field("Day", 18, 2),
          Field("BabaNo", 20, 2), Field("Kaiji", 22, 2), Field("Nichi", 24, 2),
          Field("Race", 26, 2)};
}

// Breeder (BR): the breeder code grew from 6 to 8 digits in JV-Data 4.9 and each name field
// from 70 to 72 bytes.
std::vector<Member> Breeder(std::size_t code, std::size_t name) {
  const std::size_t n1 = 12 + code, n2 = n1 + name, kana = n2 + name, roman = kana + name;
  const std::size_t address = roman + 168, results = address + 20;
  return Join({Header(),
               {Field("BreederCode", 12, code), Field("BreederName", n1, name),
                Field("BreederNameBare", n2, name), Field("BreederNameKana", kana, name),
                Field("BreederNameRoman", roman, 168), Field("Address", address, 20),
                Indexed("SetYear", results, 4, 1, 2, 60),
                Indexed("HonSyokinTotal", results + 4, 10, 1, 2, 60),
                Indexed("FukaSyokin", results + 14, 10, 1, 2, 60),
                Indexed("ChakuKaisu", results + 24, 6, 1, 6, 6)}});
}

const RecordLayout& BreederCurrent() {
  static const RecordLayout layout("BR", 545, Breeder(8, 72));
  return layout;
}
const RecordLayout& BreederOlder() {
  static const RecordLayout layout("BR", 537, Breeder(6, 70));
  return layout;
}

// Owner (BN), 477 bytes.
const RecordLayout& Owner() {
  static const RecordLayout layout(
      "BN", 477,
      Join({Header(),
            {Field("BanusiCode", 12, 6), Field("BanusiName", 18, 64),
             Field("BanusiNameBare", 82, 64), Field("BanusiNameKana", 146, 50),
             Field("BanusiNameRoman", 196, 100), Field("Fukusyoku", 296, 60),
             Indexed("SetYear", 356, 4, 1, 2, 60), Indexed("HonSyokinTotal", 360, 10, 1, 2, 60),
             Indexed("FukaSyokin", 370, 10, 1, 2, 60), Indexed("ChakuKaisu", 380, 6, 1, 6, 6)}}));
  return layout;
}

// Runs by starter (CK): the race key, then the horse's pedigree number and name; the rest of
// the record (statistics of the horse, its jockey, trainer, owner and breeder) stays blank.
std::vector<Member> Starter() {
  return Join({Header(), RaceKey(), {Field("KettoNo", 28, 10), Field("Bamei", 38, 36)}});
}
const RecordLayout& StarterCurrent() {
  static const RecordLayout layout("CK", 6870, Starter());
  return layout;
}
const RecordLayout& StarterOlder() {
  static const RecordLayout layout("CK", 6864, Starter());
  return layout;
}

// Scratched or excluded horse (AV), 78 bytes.
const RecordLayout& Scratch() {
  static const RecordLayout layout(
      "AV", 78,
      Join({Header(), RaceKey(),
            {Field("HappyoTime", 28, 8), Field("UmaNo", 36, 2), Field("Bamei", 38, 36),
             Field("JiyuKubun", 74, 3)}}));
  return layout;
}

// Start-time change (TC), 45 bytes.
const RecordLayout& StartTimeChange() {
  static const RecordLayout layout(
      "TC", 45,
      Join({Header(), RaceKey(),
            {Field("HappyoTime", 28, 8), Field("HassoTimeAfter", 36, 4),
             Field("HassoTimeBefore", 40, 4)}}));
  return layout;
}

// Course change (CC), 50 bytes.
const RecordLayout& CourseChange() {
  static const RecordLayout layout(
      "CC", 50,
      Join({Header(), RaceKey(),
            {Field("HappyoTime", 28, 8), Field("KyoriAfter", 36, 4), Field("TrackCDAfter", 40, 2),
             Field("KyoriBefore", 42, 4), Field("TrackCDBefore", 46, 2),
             Field("JiyuCD", 48, 1)}}));
  return layout;
}

// Weather and going (WE), 42 bytes: keyed by course and day, no race number.
const RecordLayout& Weather() {
  static const RecordLayout layout(
      "WE", 42,
      Join({Header(),
            {Field("Year", 12, 4), Field("Month", 16, 2), Field("Day", 18, 2),
             Field("BabaNo", 20, 2), Field("Kaiji", 22, 2), Field("Nichi", 24, 2),
             Field("HappyoTime", 26, 8), Field("HenkoID", 34, 1), Field("TenkoCD", 35, 1),
             Field("SibaBabaCD", 36, 1), Field("DirtBabaCD", 37, 1),
             Field("TenkoCDBefore", 38, 1), Field("SibaBabaCDBefore", 39, 1),
             Field("DirtBabaCDBefore", 40, 1)}}));
  return layout;
}

}  // namespace

const RecordLayout* StoredOnlyLayout(std::string_view type, std::size_t length) {
  if (type == "BR") return length == 537 ? &BreederOlder() : length == 0 || length == 545 ? &BreederCurrent() : nullptr;
  if (type == "CK") return length == 6864 ? &StarterOlder() : length == 0 || length == 6870 ? &StarterCurrent() : nullptr;
  const RecordLayout* layout = type == "BN"   ? &Owner()
                               : type == "AV" ? &Scratch()
                               : type == "TC" ? &StartTimeChange()
                               : type == "CC" ? &CourseChange()
                               : type == "WE" ? &Weather()
                                              : nullptr;
  if (layout && length != 0 && length != layout->Length()) return nullptr;
  return layout;
}

}  // namespace corvane
