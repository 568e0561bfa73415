/*
 * Builds CH trainer records byte by byte with RecordBytes and checks that JvChok decodes each
 * field from its place. Records reach JvChok either from a written file through Jv_Open or
 * directly through SetRecord. Dates come back with slashes, codes come back as labels, and counts
 * come back right-aligned.
 */
#include "records/jv_chok.h"

#include <gtest/gtest.h>

#include "market_fixture.h"

namespace corvane {
namespace {

using namespace market_test;

// Fills a 3862-byte CH record with fixed values at fixed positions; only the trainer code at
// position 12 varies between calls.
RecordBytes CH(std::string_view code) {
  RecordBytes r("CH", 3862);
  r.Put(3, "1").Put(4, "20240520").Put(12, code).Put(17, "0");
  r.Put(18, "19950301").Put(34, "19600101");
  r.Put(42, "藤沢和雄　").Put(76, "ﾌｼﾞｻﾜ").Put(91, "ｶｽﾞｵ").Put(106, "藤沢和");
  r.Put(194, "1").Put(195, "1").Put(196, "香港");
  r.Put(216, "2024052605020811").Put(232, "日本ダービー").Put(330, "A").Put(343, "レイデオロ");
  r.Put(379, "20231105").Put(387, "05").Put(506, "ソウルラッシュ");
  return r;
}

TEST(JvChok, TrainerFieldsAtTheirOwnPlaces) {
  TempFolder dir;
  JvChok c;
  // The file holds two records, and after opening, the reader's fields are those of 01002.
  ASSERT_TRUE(c.Jv_Open(dir.Write("CH01002.txt", CH("01002").Bytes() + CH("09999").Bytes())));
  struct Case {
    std::string got, want;
  } cases[] = {
      {c.ChokCode(), "01002"},        {c.Chok(), "藤沢和雄　"},
      {c.ChokKanaMyoji(), "ﾌｼﾞｻﾜ"},   {c.ChokKanaName(), "ｶｽﾞｵ"},
      {c.BirthDay(), "1960/01/01"},   {c.LisenceDay(), "1995/03/01"},
      {c.Sex(), "牡"},                {c.Tozai(), "東"},
      {c.Syotai(), "香港"},           {c.Jusyo_Date(1), "2024/05/26"},
      {c.Jusyo_Baba(1), "東京"},      {c.Jusyo_Race(1), "11"},
      {c.Jusyo_Grade(1), "G1"},       {c.Jusyo_Hondai(1), "日本ダービー"},
      {c.Jusyo_Bamei(1), "レイデオロ"}, {c.Jusyo_Bamei(2), "ソウルラッシュ"},
      {c.Jusyo_Baba(2), "東京"},      {c.Get("Sikaku"), ""},
      {c.Get("Minarai"), ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(JvChok, StatisticsBlocksFrom705) {
  RecordBytes r = CH("01002");
  r.Put(899, "000007");                        // 函館 flat second places this year
  r.Put(705 + 44, "000001");                   // flat wins this year
  // 2809 + 836 + 180 + 12 = 3837; the six digits end at 3842, inside the 3862-byte record.
  r.Put(1757 + 80 + 5 * 6, "000123");          // jump worse-than-fifth last year
  r.Put(2809 + 836 + 5 * 36 + 2 * 6, "000099");  // career dirt over 2200 m, thirds
  r.Put(2809 + 116 + 19 * 36, "000005");       // career 小倉 jump wins
  JvChok c;
  c.SetRecord(r.Bytes());
  // The stored "000007" comes back as "     7": leading zeros become blanks in a six-character
  // field.
  EXPECT_EQ(c.ChakuKaisuJyo(1, 3, 2), "     7");
  EXPECT_EQ(c.ChakuKaisuHeichi_Honnen(1), "     1");
  EXPECT_EQ(c.ChakuKaisuSyogai_Zennen(6), "   123");
  EXPECT_EQ(c.ChakuKaisuKyori(3, 6, 3), "    99");
  EXPECT_EQ(c.ChakuKaisuJyo(3, 20, 1), "     5");
  EXPECT_EQ(c.ChakuKaisuJyo(2, 3, 2), "     0");  // blank counts read 0
}

}  // namespace
}  // namespace corvane
