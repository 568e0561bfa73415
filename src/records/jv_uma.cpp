/*
 * Reads UM records in two layouts, one for each record length. Both are built by UmMembers from
 * the same slot order, so every accessor picks its member by enum index, whichever layout is
 * active. Count grids are single indexed members addressed as (row − 1) × 6 + place. Grid and
 * Inspect rebuild the row and place from that index. Finishing-record strings come from
 * kRecordRules: each rule names a count grid and its rows, and FinishingRecord sums them per
 * place. LayoutForLineLength chooses the layout by the exact line length.
 */
#include "records/jv_uma.h"

#include <array>
#include <charconv>

#include "records/text_routines.h"

namespace corvane {
namespace {

// Member slots, the same in both layouts so accessors need no lookup by name.
enum UmSlot {
  // The enum order is also the index order in UmMembers, and Inspect walks 0 up to kSlotCount. A
  // new member needs an entry here before kSlotCount.
  kId,
  kDataKubun,
  kMakeDate,
  kKettoNo,
  kBirthDateYear,
  kBirthDateMonth,
  kBirthDateDay,
  kKettoBamei,
  kBreeder,
  kSanchi,
  kBanusi,
  kRuikeiHonsyoHeiti,
  kRuikeiHonsyoSyogai,
  kRuikeiSyutokuHeichi,
  kRuikeiSyutokuSyogai,
  kChakuSogo,
  kChakuChuo,
  kChakuBaba,
  kChakuJotai,
  kChakuKyori,
  kKyakusitu,
  kBirthDay,
  kLuckeyNumber,
  kSeiTotal,
  kSeiChuo,
  kSlotCount
};

// The places per row; each grid row is six 3-byte counts.
constexpr int kPlaces = 6;  // first to fifth, then out of the first five

// Where the fields that moved in JV-Data 4.9 lie in one layout.
struct UmPlaces {
  // From sanchi onward, every position in kCurrent is 32 bytes later than in kOlder, and so is the
  // length: 1609 against 1577.
  std::size_t length;
  std::size_t kettoBamei, kettoBameiStride;
  std::size_t breeder, breederLength;
  std::size_t sanchi, banusi;
  std::size_t honsyoHeiti, honsyoSyogai, syutokuHeichi, syutokuSyogai;
  std::size_t chakuSogo, chakuChuo, chakuBaba, chakuJotai, chakuKyori;
  std::size_t kyakusitu;
};

// 10-digit breeding numbers and 8-digit breeder codes.
constexpr UmPlaces kCurrent = {1609, 215, 46, 891, 72, 963, 989, 1053, 1062, 1089,
                               1098, 1107, 1125, 1143, 1269, 1485, 1593};
// 8-digit breeding numbers and 6-digit breeder codes.
constexpr UmPlaces kOlder = {1577, 213, 44, 861, 70, 931, 957, 1021, 1030, 1057,
                             1066, 1075, 1093, 1111, 1237, 1453, 1561};

// Reads one count by slot index, so it works with either layout. If from_chars finds no digits, v
// stays 0, so blank counts add nothing.
int CountAt(const RecordReader& r, int slot, int index) {
  const std::string text = r.Get(r.Layout().Members()[slot], index);
  std::string_view s = TrimBlanks(text);
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// One finishing record: the sums over `rows` of a count grid, as "w-s-t-o" with the last
// part `lastWidth` bytes wide.
struct RecordRule {
  std::string_view member;
  std::string_view argument;  // empty for the records without one
  // An enum slot, used as an index into the active layout's members.
  int source;                 // slot of the counts
  std::array<int, 3> rows;    // 1-based rows of the grid; 0 ends the list
  std::size_t lastWidth;
};

// For a given member, each rule picks rows from one grid. For example, "Sei_Baba" with "ダ" sums
// rows 4, 5 and 6 of ChakuBaba, and "Sei_Chok_Right_Left" with "直" sums rows 1 and 4 of the same
// grid.
constexpr RecordRule kRecordRules[] = {
    {"Sei_Total", "", kChakuSogo, {1, 0, 0}, 3},
    {"Sei_Chuo", "", kChakuChuo, {1, 0, 0}, 3},
    {"Sei_Baba", "芝", kChakuBaba, {1, 2, 3}, 2},
    {"Sei_Baba", "ダ", kChakuBaba, {4, 5, 6}, 2},
    {"Sei_Baba", "障", kChakuBaba, {7, 0, 0}, 2},
    {"Sei_Baba_OmoFuryo", "芝", kChakuJotai, {3, 4, 0}, 2},
    {"Sei_Baba_OmoFuryo", "ダ", kChakuJotai, {7, 8, 0}, 2},
    {"Sei_Baba_OmoFuryo", "障", kChakuJotai, {11, 12, 0}, 2},
    {"Sei_Kyori", "短距離", kChakuKyori, {1, 4, 0}, 2},
    {"Sei_Kyori", "中距離", kChakuKyori, {2, 5, 0}, 2},
    {"Sei_Kyori", "長距離", kChakuKyori, {3, 6, 0}, 2},
    {"Sei_Chok_Right_Left", "直", kChakuBaba, {1, 4, 0}, 2},
    {"Sei_Chok_Right_Left", "右", kChakuBaba, {2, 5, 0}, 2},
    {"Sei_Chok_Right_Left", "左", kChakuBaba, {3, 6, 0}, 2},
};

// Sums each place across the listed rows, then folds places 4 to 6 into one total. For example,
// places 3, 1, 0, 2, 1, 0 give the parts 3, 1, 0 and 3, aligned to widths 2, 2, 2 and lastWidth.
std::string FinishingRecord(const RecordReader& r, const RecordRule& rule) {
  std::array<int, kPlaces> sums{};
  for (int row : rule.rows) {
    if (row == 0) break;
    // Row 2, place 3 is flat index (2 − 1) × 6 + 3 = 9.
    for (int p = 1; p <= kPlaces; ++p) sums[p - 1] += CountAt(r, rule.source, (row - 1) * kPlaces + p);
  }
  const int rest = sums[3] + sums[4] + sums[5];
  return AlignNumber(sums[0], 2) + "-" + AlignNumber(sums[1], 2) + "-" + AlignNumber(sums[2], 2) +
         "-" + AlignNumber(rest, rule.lastWidth);
}

// The first rule matching both member and argument wins. An unknown pair, or an argument that
// matches no rule, gives an empty string.
std::string FinishingRecord(const RecordReader& r, std::string_view member,
                            std::string_view argument) {
  for (const RecordRule& rule : kRecordRules)
    if (rule.member == member && rule.argument == argument) return FinishingRecord(r, rule);
  return {};
}

// Joins the three raw date parts with slashes; a blank birth date still yields the slashes.
std::string BirthDayText(const RecordReader& r) {
  const auto& m = r.Layout().Members();
  return r.Get(m[kBirthDateYear]) + "/" + r.Get(m[kBirthDateMonth]) + "/" + r.Get(m[kBirthDateDay]);
}

// The count grids: one member each, indexed flat by (row - 1) * 6 + place so that a grid is a
// single run of 3-byte counts; the accessors take (row, place).
struct Grid {
  int slot;
  int rows;
};
// Row counts per grid. Inspect uses them to tell grids from plain indexed members; the grid
// accessors pass the same numbers to Grid.
constexpr Grid kGrids[] = {{kChakuBaba, 7}, {kChakuJotai, 12}, {kChakuKyori, 6}};

std::vector<Member> UmMembers(const UmPlaces& p) {
  // Sized kSlotCount up front so each assignment lands at its enum index; a slot left unassigned
  // would keep a default Member.
  std::vector<Member> m(kSlotCount);
  m[kId] = Field("id", 1, 2);
  m[kDataKubun] = Field("DataKubun", 3, 1);
  m[kMakeDate] = Field("MakeDate", 4, 8, SlashedDate);
  m[kKettoNo] = Field("KettoNo", 12, 10);
  m[kBirthDateYear] = Field("BirthDateYear", 39, 4);
  m[kBirthDateMonth] = Field("BirthDateMonth", 43, 2);
  m[kBirthDateDay] = Field("BirthDateDay", 45, 2);
  // Fourteen names, each 36 bytes, spaced by the layout's own stride.
  m[kKettoBamei] = Indexed("KettoBamei", p.kettoBamei, 36, 1, 14, p.kettoBameiStride);
  m[kBreeder] = Field("Breeder", p.breeder, p.breederLength);
  m[kSanchi] = Field("Sanchi", p.sanchi, 20);
  m[kBanusi] = Field("Banusi", p.banusi, 64);
  // Prize fields are 9 bytes; the members show their first 7 (units of 10,000 yen).
  m[kRuikeiHonsyoHeiti] = Field("RuikeiHonsyoHeiti", p.honsyoHeiti, 7);
  m[kRuikeiHonsyoSyogai] = Field("RuikeiHonsyoSyogai", p.honsyoSyogai, 7);
  m[kRuikeiSyutokuHeichi] = Field("RuikeiSyutokuHeichi", p.syutokuHeichi, 7);
  m[kRuikeiSyutokuSyogai] = Field("RuikeiSyutokuSyogai", p.syutokuSyogai, 7);
  m[kChakuSogo] = Indexed("ChakuSogo", p.chakuSogo, 3, 1, kPlaces, 3);
  m[kChakuChuo] = Indexed("ChakuChuo", p.chakuChuo, 3, 1, kPlaces, 3);
  // Each grid is rows × 6 counts of 3 bytes, read as one member.
  m[kChakuBaba] = Indexed("ChakuBaba", p.chakuBaba, 3, 1, 7 * kPlaces, 3);
  m[kChakuJotai] = Indexed("ChakuJotai", p.chakuJotai, 3, 1, 12 * kPlaces, 3);
  m[kChakuKyori] = Indexed("ChakuKyori", p.chakuKyori, 3, 1, 6 * kPlaces, 3);
  m[kKyakusitu] = Indexed("Kyakusitu", p.kyakusitu, 3, 1, 4, 3);
  m[kBirthDay] = Computed("BirthDay", [](const RecordReader& r, int) { return BirthDayText(r); });
  m[kLuckeyNumber] = Computed("LuckeyNumber", [](const RecordReader& r, int) {
    return std::to_string(LuckyNumber(BirthDayText(r)));
  });
  // These two computed members call FinishingRecord with an empty argument, which matches their
  // rules in kRecordRules.
  m[kSeiTotal] = Computed("Sei_Total", [](const RecordReader& r, int) {
    return FinishingRecord(r, "Sei_Total", "");
  });
  m[kSeiChuo] = Computed("Sei_Chuo", [](const RecordReader& r, int) {
    return FinishingRecord(r, "Sei_Chuo", "");
  });
  return m;
}

}  // namespace

const RecordLayout& JvUma::CurrentLayout() {
  // Each layout is built once, on the first call to its function.
  static const RecordLayout layout("UM", kCurrent.length, UmMembers(kCurrent));
  return layout;
}

const RecordLayout& JvUma::OlderLayout() {
  static const RecordLayout layout("UM", kOlder.length, UmMembers(kOlder));
  return layout;
}

JvUma::JvUma() : RecordReader(CurrentLayout()) {}

const RecordLayout* JvUma::LayoutForLineLength(std::size_t lineLength) const {
  // Only a line of exactly kOlderLength selects the older layout; every other length, including
  // wrong ones, uses the current layout.
  return lineLength == kOlderLength ? &OlderLayout() : &CurrentLayout();
}

// Indexes the active layout's members by enum slot. This relies on both layouts sharing the slot
// order.
std::string JvUma::Slot(int slot, int index) const { return Get(Layout().Members()[slot], index); }

std::string JvUma::Grid(int slot, int row, int rows, int place) const {
  // Out-of-range rows or places return an empty string rather than reading a neighbouring cell of
  // the flat run.
  if (row < 1 || row > rows || place < 1 || place > kPlaces) return {};
  return Slot(slot, (row - 1) * kPlaces + place);
}

std::string JvUma::KettoNo() const { return Slot(kKettoNo); }
std::string JvUma::BirthDateYear() const { return Slot(kBirthDateYear); }
std::string JvUma::BirthDateMonth() const { return Slot(kBirthDateMonth); }
std::string JvUma::BirthDateDay() const { return Slot(kBirthDateDay); }
std::string JvUma::KettoBamei(int n) const { return Slot(kKettoBamei, n); }
std::string JvUma::Breeder() const { return Slot(kBreeder); }
std::string JvUma::Sanchi() const { return Slot(kSanchi); }
std::string JvUma::Banusi() const { return Slot(kBanusi); }
std::string JvUma::RuikeiHonsyoHeiti() const { return Slot(kRuikeiHonsyoHeiti); }
std::string JvUma::RuikeiHonsyoSyogai() const { return Slot(kRuikeiHonsyoSyogai); }
std::string JvUma::RuikeiSyutokuHeichi() const { return Slot(kRuikeiSyutokuHeichi); }
std::string JvUma::RuikeiSyutokuSyogai() const { return Slot(kRuikeiSyutokuSyogai); }
std::string JvUma::ChakuSogo(int place) const { return Slot(kChakuSogo, place); }
std::string JvUma::ChakuChuo(int place) const { return Slot(kChakuChuo, place); }
std::string JvUma::ChakuBaba(int track, int place) const {
  return Grid(kChakuBaba, track, 7, place);
}
std::string JvUma::ChakuJotai(int going, int place) const {
  return Grid(kChakuJotai, going, 12, place);
}
std::string JvUma::ChakuKyori(int band, int place) const {
  return Grid(kChakuKyori, band, 6, place);
}
std::string JvUma::Kyakusitu(int n) const { return Slot(kKyakusitu, n); }
std::string JvUma::BirthDay() const { return Slot(kBirthDay); }
// Computes the number from BirthDay directly instead of reading the LuckeyNumber member; it
// returns int16.
std::int16_t JvUma::LuckeyNumber() const {
  return static_cast<std::int16_t>(LuckyNumber(BirthDay()));
}

std::string JvUma::Sei_Total() const { return Slot(kSeiTotal); }
std::string JvUma::Sei_Chuo() const { return Slot(kSeiChuo); }
// The surface must equal a rule's argument exactly, for example "芝". Any other string gives an
// empty string.
std::string JvUma::Sei_Baba(std::string_view surface) const {
  return FinishingRecord(*this, "Sei_Baba", surface);
}
std::string JvUma::Sei_Baba_OmoFuryo(std::string_view surface) const {
  return FinishingRecord(*this, "Sei_Baba_OmoFuryo", surface);
}
std::string JvUma::Sei_Kyori(std::string_view band) const {
  return FinishingRecord(*this, "Sei_Kyori", band);
}
std::string JvUma::Sei_Chok_Right_Left(std::string_view direction) const {
  return FinishingRecord(*this, "Sei_Chok_Right_Left", direction);
}

// Produces name and value pairs for every member of the current record. Grids are listed as (row,
// place), other indexed members from first to last, and scalars by name. After them come the
// finishing records for each rule that has an argument.
std::vector<std::pair<std::string, std::string>> JvUma::Inspect() const {
  std::vector<std::pair<std::string, std::string>> out;
  out.emplace_back("File", std::to_string(File()));
  out.emplace_back("Count", std::to_string(Count()));
  const auto& members = Layout().Members();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const Member& m = members[slot];
    const std::string name(m.name);
    int rows = 0;
    // Each slot appears at most once in kGrids, so rows is either that grid's row count or 0.
    for (const auto& g : kGrids)
      if (g.slot == slot) rows = g.rows;
    if (rows > 0) {
      for (int row = 1; row <= rows; ++row)
        for (int p = 1; p <= kPlaces; ++p)
          out.emplace_back(name + "(" + std::to_string(row) + "," + std::to_string(p) + ")",
                           Grid(slot, row, rows, p));
    } else if (m.Indexed()) {
      for (int i = m.first; i <= m.last; ++i)
        out.emplace_back(name + "(" + std::to_string(i) + ")", Get(m, i));
    } else {
      out.emplace_back(name, Get(m));
    }
  }
  // Rules without an argument are skipped here because they already appear as the Sei_Total and
  // Sei_Chuo members in the loop above.
  for (const RecordRule& rule : kRecordRules)
    if (!rule.argument.empty())
      out.emplace_back(std::string(rule.member) + "(" + std::string(rule.argument) + ")",
                       FinishingRecord(*this, rule));
  return out;
}

}  // namespace corvane
