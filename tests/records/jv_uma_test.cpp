/*
 * Tests the UM horse reader against two record layouts, 1609 and 1577 bytes long, that hold the
 * same fields at different places. HorseRecord writes one set of values through a UmPlaces table,
 * so ExpectTheHorse can check every accessor the same way in either layout, adjusting only the
 * breeder padding. Other tests show that each open picks the layout from the file, how the summed
 * record texts align and cut their counts, that out-of-range indexes and unknown arguments give
 * empty texts, and how the registry's reader lists grids in Inspect.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "records/jv_uma.h"
#include "records/reader_registry.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;
using testing::TempFolder;

// Field places of the two UM layouts, from JV-Data's published layouts (4.9 and before).
struct UmPlaces {
  // The total record length, which Layout().Length() reports once a file of that layout is open.
  std::size_t length;
  // The breeder field's width; Breeder() returns the name padded with blanks to this width.
  std::size_t breederLength;
  // Where the first pedigree name starts and how far apart successive pedigree entries are; each
  // name takes 36 bytes and a breeding number fills the stride - 36 bytes before it (10 bytes in
  // the current layout, 8 in the older).
  std::size_t kettoBamei, stride;
  std::size_t breeder, sanchi, banusi;
  std::size_t honsyoHeiti, honsyoSyogai, syutokuHeichi, syutokuSyogai;
  // Start positions of the count grids: six places of 3 digits each, with rows 18 bytes apart in
  // the grids.
  std::size_t sogo, chuo, baba, jotai, kyori, kyakusitu;
};
// Values in the struct's field order: length, breeder width, first name, stride, then the
// positions.
constexpr UmPlaces kCurrent = {1609, 72, 215, 46, 891, 963, 989, 1053, 1062, 1089,
                               1098, 1107, 1125, 1143, 1269, 1485, 1593};
constexpr UmPlaces kOlder = {1577, 70, 213, 44, 861, 931, 957, 1021, 1030, 1057,
                             1066, 1075, 1093, 1111, 1237, 1453, 1561};

// Zero-pads to three digits, for example 7 -> "007"; callers keep n within 0..999.
std::string Three(int n) {
  std::string s = std::to_string(n);
  return std::string(3 - s.size(), '0') + s;
}

// A horse born 2021/03/15 with its pedigree, connections, prize money and counts; the same
// values in either layout. Breeding numbers (8 or 10 digits) precede each pedigree name.
RecordBytes HorseRecord(const UmPlaces& p) {
  RecordBytes r("UM", p.length);
  r.Put(3, "4").Put(4, "20240601").Put(12, "2021105432").Put(39, "20210315");
  for (int n = 1; n <= 14; ++n) {
    const std::size_t name = p.kettoBamei + p.stride * (n - 1);
    // The breeding number is written just before each name, so a layout's stride decides its digit
    // count.
    r.Put(name - (p.stride - 36), std::string(p.stride - 36, '1'));  // breeding number
    r.Put(name, "祖先" + std::to_string(n));
  }
  r.Put(p.breeder, "ノーザンファーム").Put(p.sanchi, "安平町").Put(p.banusi, "ダノックス");
  // The money fields hold 9 digits, and the accessors return their first 7, for example
  // "000034567" -> "0000345".
  r.Put(p.honsyoHeiti, "000034567").Put(p.honsyoSyogai, "000000000");
  r.Put(p.syutokuHeichi, "000012345").Put(p.syutokuSyogai, "000000100");
  // Overall places 1..6 hold 001..006, and the second set holds 011..016.
  for (int place = 1; place <= 6; ++place) {
    r.Put(p.sogo + 3 * (place - 1), Three(place));
    r.Put(p.chuo + 3 * (place - 1), Three(10 + place));
  }
  // Counts that tell rows and places apart: row t, place q holds 10 * t + q ... kept small
  // enough for two-byte records only where a test says so.
  for (int t = 1; t <= 7; ++t)
    for (int q = 1; q <= 6; ++q) r.Put(p.baba + 18 * (t - 1) + 3 * (q - 1), Three(t * (q == 1)));
  // Going-condition rows 1..12 carry their row number only in place 2.
  for (int g = 1; g <= 12; ++g)
    for (int q = 1; q <= 6; ++q) r.Put(p.jotai + 18 * (g - 1) + 3 * (q - 1), Three(g * (q == 2)));
  // Distance bands 1..6 carry their band number only in places 4..6.
  for (int b = 1; b <= 6; ++b)
    for (int q = 1; q <= 6; ++q) r.Put(p.kyori + 18 * (b - 1) + 3 * (q - 1), Three(b * (q >= 4)));
  // Running-style counts 1..4 hold 21..24.
  for (int n = 1; n <= 4; ++n) r.Put(p.kyakusitu + 3 * (n - 1), Three(n + 20));
  return r;
}

// The same checks fit both layouts; only the breeder padding (72 or 70 bytes) differs.
void ExpectTheHorse(const JvUma& uma, std::size_t breederLength) {
  EXPECT_EQ(uma.id(), "UM");
  EXPECT_EQ(uma.DataKubun(), "4");
  EXPECT_EQ(uma.MakeDate(), "2024/06/01");
  EXPECT_EQ(uma.KettoNo(), "2021105432");
  EXPECT_EQ(uma.BirthDateYear(), "2021");
  EXPECT_EQ(uma.BirthDateMonth(), "03");
  EXPECT_EQ(uma.BirthDateDay(), "15");
  EXPECT_EQ(uma.BirthDay(), "2021/03/15");
  EXPECT_EQ(uma.LuckeyNumber(), 5);  // 2+0+2+1+0+3+1+5 = 14, 1+4 = 5
  // Pedigree names are raw: the blanks that pad them stay.
  EXPECT_EQ(uma.KettoBamei(1), "祖先1" + std::string(31, ' '));
  EXPECT_EQ(uma.KettoBamei(14), "祖先14" + std::string(30, ' '));
  // The breeder name takes 16 of the field's bytes.
  EXPECT_EQ(uma.Breeder(), "ノーザンファーム" + std::string(breederLength - 16, ' '));
  EXPECT_EQ(uma.Sanchi(), "安平町" + std::string(14, ' '));
  EXPECT_EQ(uma.Banusi(), "ダノックス" + std::string(54, ' '));
  EXPECT_EQ(uma.RuikeiHonsyoHeiti(), "0000345");
  EXPECT_EQ(uma.RuikeiHonsyoSyogai(), "0000000");
  EXPECT_EQ(uma.RuikeiSyutokuHeichi(), "0000123");
  EXPECT_EQ(uma.RuikeiSyutokuSyogai(), "0000001");
  EXPECT_EQ(uma.ChakuSogo(1), "001");
  EXPECT_EQ(uma.ChakuSogo(6), "006");
  EXPECT_EQ(uma.ChakuChuo(6), "016");
  EXPECT_EQ(uma.ChakuBaba(7, 1), "007");
  EXPECT_EQ(uma.ChakuBaba(7, 2), "000");
  EXPECT_EQ(uma.ChakuJotai(12, 2), "012");
  EXPECT_EQ(uma.ChakuKyori(6, 6), "006");
  EXPECT_EQ(uma.Kyakusitu(1), "021");
  EXPECT_EQ(uma.Kyakusitu(4), "024");
  // Records summing the right rows and places.
  EXPECT_EQ(uma.Sei_Total(), " 1- 2- 3- 15");
  EXPECT_EQ(uma.Sei_Chuo(), "11-12-13- 45");
  EXPECT_EQ(uma.Sei_Baba("芝"), " 6- 0- 0- 0");
  EXPECT_EQ(uma.Sei_Baba("ダ"), "15- 0- 0- 0");
  EXPECT_EQ(uma.Sei_Baba("障"), " 7- 0- 0- 0");
  EXPECT_EQ(uma.Sei_Chok_Right_Left("直"), " 5- 0- 0- 0");
  EXPECT_EQ(uma.Sei_Chok_Right_Left("右"), " 7- 0- 0- 0");
  EXPECT_EQ(uma.Sei_Chok_Right_Left("左"), " 9- 0- 0- 0");
  EXPECT_EQ(uma.Sei_Baba_OmoFuryo("芝"), " 0- 7- 0- 0");
  EXPECT_EQ(uma.Sei_Baba_OmoFuryo("ダ"), " 0-15- 0- 0");
  EXPECT_EQ(uma.Sei_Baba_OmoFuryo("障"), " 0-23- 0- 0");
  // For example 中距離 sums bands 2 and 5 over places 4..6: 3 * (2 + 5) = 21.
  EXPECT_EQ(uma.Sei_Kyori("短距離"), " 0- 0- 0-15");  // bands 1 and 4, places 4-6
  EXPECT_EQ(uma.Sei_Kyori("中距離"), " 0- 0- 0-21");
  EXPECT_EQ(uma.Sei_Kyori("長距離"), " 0- 0- 0-27");
}

TEST(JvUma, ReadsTheCurrentLayout) {
  TempFolder folder;
  JvUma uma;
  // Before any file is read, the reader assumes the 1609-byte layout.
  EXPECT_EQ(uma.Layout().Length(), 1609u);  // a new reader expects the current layout
  ASSERT_TRUE(uma.Jv_Open(folder.Write("UM.txt", HorseRecord(kCurrent).Bytes())));
  EXPECT_EQ(uma.Count(), 1);
  ExpectTheHorse(uma, 72);
}

TEST(JvUma, ReadsTheOlderLayout) {
  TempFolder folder;
  JvUma uma;
  ASSERT_TRUE(uma.Jv_Open(folder.Write("UM.txt", HorseRecord(kOlder).Bytes())));
  EXPECT_EQ(uma.Count(), 1);
  EXPECT_EQ(uma.Layout().Length(), 1577u);
  ExpectTheHorse(uma, 70);
}

// Each open re-reads the layout from its file, both from older to current and back again.
TEST(JvUma, OneReaderFollowsEachFilesLayout) {
  TempFolder folder;
  const auto older = folder.Write("old.txt", HorseRecord(kOlder).Bytes());
  const auto current = folder.Write("new.txt", HorseRecord(kCurrent).Bytes());
  JvUma uma;
  ASSERT_TRUE(uma.Jv_Open(older));
  ASSERT_TRUE(uma.Jv_Open(current));
  ExpectTheHorse(uma, 72);
  ASSERT_TRUE(uma.Jv_Open(older));
  ExpectTheHorse(uma, 70);
  // Two slots of the older layout: slots are counted in that layout's length.
  ASSERT_TRUE(uma.Jv_Open(folder.Write("two.txt", HorseRecord(kOlder).Bytes() +
                                                      HorseRecord(kOlder).Bytes())));
  // 3154 bytes divided by the older length of 1577 gives two slots.
  EXPECT_EQ(uma.Count(), 2);
  ExpectTheHorse(uma, 70);
}

// Counts for the record texts: sogo places, and turf track 1 places.
RecordBytes CountsRecord(const std::array<int, 6>& sogo, const std::array<int, 6>& turf) {
  RecordBytes r("UM", 1609);
  // All count fields from the overall places up to the running-style counts start as "000", so
  // only the placed counts show.
  for (std::size_t pos = kCurrent.sogo; pos < kCurrent.kyakusitu; pos += 3) r.Put(pos, "000");
  for (int q = 0; q < 6; ++q) {
    r.Put(kCurrent.sogo + 3 * q, Three(sogo[q]));
    r.Put(kCurrent.baba + 3 * q, Three(turf[q]));
  }
  return r;
}

// The total's last field is three characters wide and the surface text's only two; a wider value
// keeps its first two characters, so "100" shows as "10" and place 1's 999 as "99". For example
// {3,1,0,4,2,7} sums places 4..6 to 4 + 2 + 7 = 13.
TEST(JvUma, RecordTextsAlignEachCount) {
  const struct {
    std::array<int, 6> counts;
    const char* total;
    const char* condition;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0}, " 0- 0- 0-  0", " 0- 0- 0- 0"},  // never ran
      {{3, 1, 0, 4, 2, 7}, " 3- 1- 0- 13", " 3- 1- 0-13"},
      {{10, 12, 3, 20, 5, 0}, "10-12- 3- 25", "10-12- 3-25"},
      {{1, 0, 0, 50, 40, 10}, " 1- 0- 0-100", " 1- 0- 0-10"},  // 100 cut to two bytes
      {{999, 0, 0, 0, 0, 999}, "99- 0- 0-999", "99- 0- 0-99"},
  };
  for (const auto& c : cases) {
    JvUma uma;
    // The same counts go into the overall places and into turf row 1, so both texts read the same
    // six numbers.
    uma.SetRecord(CountsRecord(c.counts, c.counts).Bytes());
    EXPECT_EQ(uma.Sei_Total(), c.total);
    EXPECT_EQ(uma.Sei_Baba("芝"), c.condition);
  }
  // Blank count fields read as 0.
  JvUma blank;
  // A record of blanks only, with no count field set.
  blank.SetRecord(RecordBytes("UM", 1609).Bytes());
  EXPECT_EQ(blank.Sei_Total(), " 0- 0- 0-  0");
  EXPECT_EQ(blank.Sei_Kyori("長距離"), " 0- 0- 0- 0");
}

// Each index is checked against its own dimension, not against a flattened grid.
TEST(JvUma, UnknownArgumentsAndIndexesGiveEmptyTexts) {
  JvUma uma;
  uma.SetRecord(HorseRecord(kCurrent).Bytes());
  EXPECT_EQ(uma.Sei_Baba("サ"), "");
  EXPECT_EQ(uma.Sei_Baba(""), "");
  EXPECT_EQ(uma.Sei_Baba_OmoFuryo("ダート"), "");
  EXPECT_EQ(uma.Sei_Kyori("芝"), "");
  EXPECT_EQ(uma.Sei_Chok_Right_Left("外"), "");
  for (int bad : {0, 15, -1}) EXPECT_EQ(uma.KettoBamei(bad), "") << bad;
  for (int bad : {0, 7}) EXPECT_EQ(uma.ChakuSogo(bad), "") << bad;
  EXPECT_EQ(uma.ChakuBaba(8, 1), "");
  EXPECT_EQ(uma.ChakuBaba(1, 7), "");  // would alias track 2, place 1 if only flattened
  EXPECT_EQ(uma.ChakuBaba(0, 1), "");
  EXPECT_EQ(uma.ChakuJotai(13, 1), "");
  EXPECT_EQ(uma.ChakuJotai(12, 0), "");
  EXPECT_EQ(uma.ChakuKyori(7, 1), "");
  EXPECT_EQ(uma.Kyakusitu(5), "");
}

TEST(JvUma, InspectNamesGridsByRowAndPlaceAndRecordsByTheirText) {
  TempFolder folder;
  // The registry picks the reader from the type and record length; 1577 selects the older layout.
  auto reader = MakeReaderFor("UM", 1577);
  ASSERT_TRUE(reader->Jv_Open(folder.Write("UM.txt", HorseRecord(kOlder).Bytes())));
  const auto lines = reader->Inspect();
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{"File", "-1"}));
  EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{"Count", "1"}));
  // Looks up an entry by its listed name and fails the test if the name is absent.
  auto value = [&](const std::string& name) {
    for (const auto& [n, v] : lines)
      if (n == name) return v;
    ADD_FAILURE() << name << " missing";
    return std::string();
  };
  EXPECT_EQ(value("KettoNo"), "2021105432");
  EXPECT_EQ(value("ChakuBaba(7,1)"), "007");
  EXPECT_EQ(value("ChakuJotai(12,6)"), "000");
  EXPECT_EQ(value("ChakuKyori(1,1)"), "000");
  EXPECT_EQ(value("Kyakusitu(4)"), "024");
  EXPECT_EQ(value("LuckeyNumber"), "5");
  EXPECT_EQ(value("Sei_Baba(ダ)"), "15- 0- 0- 0");
  EXPECT_EQ(value("Sei_Kyori(中距離)"), " 0- 0- 0-21");
  EXPECT_EQ(value("Sei_Chok_Right_Left(左)"), " 9- 0- 0- 0");
  int grid = 0;
  for (const auto& line : lines) {
    EXPECT_NE(line.first, "ChakuBaba(8)");  // grids never show their flat index
    // rfind with position 0 is a prefix test; 12 rows times 6 places gives the expected 72.
    if (line.first.rfind("ChakuJotai(", 0) == 0) ++grid;
  }
  EXPECT_EQ(grid, 72);
}

}  // namespace
}  // namespace corvane
