/*
 * Checks JvKisi, which reads jockey (KS) records of 4173 bytes. KS fills the identity fields, two
 * graded-win entries and three statistics blocks. Every statistics count spells out its block,
 * group, entry and place, so each accessor's offset can be checked by value. Records are loaded
 * from a file or through SetRecord.
 */
#include "records/jv_kisi.h"

#include <gtest/gtest.h>

#include "market_fixture.h"

namespace corvane {
namespace {

using namespace market_test;

// Statistics blocks from `stats` where every count names itself: block y, group g (1 flat,
// 2 jump, 3 racecourse, 4 distance), entry e and place k as the six digits y g ee k (entry 00
// for the flat and jump groups).
void PutStatistics(RecordBytes& r, std::size_t stats) {
  for (int y = 1; y <= 3; ++y) {
    // Blocks are 1052 bytes. Flat places sit at +44, jump places at +80, 20 racecourse entries of
    // 36 bytes at +116, and six distance entries at +836, which end at 836 + 6 × 36 = 1052.
    const std::size_t block = stats + static_cast<std::size_t>(y - 1) * 1052;
    r.Put(block, std::to_string(2025 - y));
    r.Put(block + 4, Padded(y * 1000, 10));
    for (int k = 1; k <= 6; ++k) {
      r.Put(block + 44 + (k - 1) * 6, Padded(y * 10000 + 1000 + k, 6));
      r.Put(block + 80 + (k - 1) * 6, Padded(y * 10000 + 2000 + k, 6));
      for (int j = 1; j <= 20; ++j)
        r.Put(block + 116 + (j - 1) * 36 + (k - 1) * 6, Padded(y * 10000 + 3000 + j * 10 + k, 6));
      for (int d = 1; d <= 6; ++d)
        r.Put(block + 836 + (d - 1) * 36 + (k - 1) * 6, Padded(y * 10000 + 4000 + d * 10 + k, 6));
    }
  }
}

void PutGradedWins(RecordBytes& r, std::size_t start) {
  r.Put(start, "20240526050211").Put(start + 14, "11");
  // The entry's runner count is at +115, its horse id at +117 and its horse name at +127. The
  // second entry starts 163 bytes later, and a third entry is left unwritten.
  r.Put(start + 16, "東京優駿").Put(start + 114, "A").Put(start + 115, "18");
  r.Put(start + 117, "2021105678").Put(start + 127, "ダノンデサイル");
  r.Put(start + 163, "20231224").Put(start + 171, "06").Put(start + 177, "11");
  // The title has half-width blanks around it and a full-width blank inside; Jusyo_Hondai(2) drops
  // only the half-width ones.
  r.Put(start + 163 + 16, " 有馬記念　 ").Put(start + 163 + 114, "A");
  r.Put(start + 163 + 127, "ドウデュース");
}

RecordBytes KS(std::string_view code) {
  RecordBytes r("KS", 4173);
  r.Put(3, "2").Put(4, "20240520").Put(12, code).Put(17, "0");
  r.Put(18, "19870301").Put(26, "00000000").Put(34, "19690315");
  // Kisi() trims the leading half-width blank and keeps the full-width padding.
  r.Put(42, " 武豊　　");
  r.Put(110, "ﾀｹ").Put(125, "ﾕﾀｶ").Put(140, "武豊").Put(148, "Yutaka Take");
  r.Put(228, "1").Put(229, "2").Put(230, "1").Put(231, "2").Put(232, "   ").Put(252, "01002");
  r.Put(257, "武田");
  r.Put(265, "1987030107010101").Put(281, "12").Put(283, "1984101234").Put(293, "ハツノリ");
  r.Put(329, "05").Put(331, "0");
  r.Put(399, "1987030807010201").Put(415, "10").Put(427, "ハツカチ");
  PutGradedWins(r, 527);
  // The blocks start at 1016, 2068 and 3120, and the last ends at 4172, inside the 4173-byte
  // record.
  PutStatistics(r, 1016);
  return r;
}

TEST(JvKisi, IdentityMembersAndTheFirstRecordOfTheFile) {
  TempFolder dir;
  JvKisi k;
  // Two records are written. Count() sees both, but the members read the first one, jockey 00666.
  ASSERT_TRUE(k.Jv_Open(dir.Write("KS00666.txt", KS("00666").Bytes() + KS("00777").Bytes())));
  EXPECT_EQ(k.Count(), 2);
  struct Case {
    std::string got, want;
  } cases[] = {
      {k.KisiCode(), "00666"},       {k.Kisi(), "武豊　　"},
      {k.KisiKanaMyoji(), "ﾀｹ"},     {k.KisiKanaName(), "ﾕﾀｶ"},
      {k.BirthDay(), "1969/03/15"},  {k.LisenceDay(), "1987/03/01"},
      {k.Sex(), "牡"},               {k.Sikaku(), "平地"},
      {k.Minarai(), "☆"},            {k.Tozai(), "西"},
      {k.Syotai(), ""},              {k.Get("Chok"), "武田"},
      {k.Get("KisiEng"), "Yutaka Take"}, {k.Get("Hatu_Bamei", 1), "ハツノリ"},
      {k.Get("Hatu_Tosu", 1), "12"}, {k.Get("Hatu_Kachi_Bamei", 1), "ハツカチ"},
      {k.Get("Hatu_Kachi_Race", 1), "01"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(JvKisi, QualificationLabels) {
  const char* labels[] = {"地外", "平障", "平地", "障害", "", ""};
  const char* codes[] = {"0", "1", "2", "3", "4", " "};
  for (int i = 0; i < 6; ++i) {
    RecordBytes r = KS("00001");
    r.Put(229, codes[i]);
    JvKisi k;
    k.SetRecord(r.Bytes());
    EXPECT_EQ(k.Sikaku(), labels[i]) << codes[i];
  }
}

TEST(JvKisi, StatisticsBlocksByYearGroupEntryAndPlace) {
  JvKisi s;
  RecordBytes r = KS("00001");
  r.Put(2068 + 44 + 6, "000012");  // flat second places last year
  s.SetRecord(r.Bytes());
  // Leading zeros become blanks in a six-wide field, so 000012 reads as four blanks followed by
  // 12.
  EXPECT_EQ(s.ChakuKaisuHeichi_Zennen(2), "    12");
  auto shown = [](int v) {
    std::string t = std::to_string(v);
    return std::string(6 - t.size(), ' ') + t;
  };
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(s.ChakuKaisuHeichi_Honnen(k), shown(11000 + k));
    EXPECT_EQ(s.ChakuKaisuHeichi_Ruikei(k), shown(31000 + k));
    EXPECT_EQ(s.ChakuKaisuSyogai_Honnen(k), shown(12000 + k));
    EXPECT_EQ(s.ChakuKaisuSyogai_Zennen(k), shown(22000 + k));
    EXPECT_EQ(s.ChakuKaisuSyogai_Ruikei(k), shown(32000 + k));
    // Last year's flat second places were overwritten above, so only that entry skips the
    // self-naming check.
    if (k != 2) {
      EXPECT_EQ(s.ChakuKaisuHeichi_Zennen(k), shown(21000 + k));
    }
  }
  for (int y = 1; y <= 3; ++y)
    for (int k = 1; k <= 6; ++k) {
      for (int j = 1; j <= 20; ++j)
        ASSERT_EQ(s.ChakuKaisuJyo(y, j, k), shown(y * 10000 + 3000 + j * 10 + k)) << y << j << k;
      for (int d = 1; d <= 6; ++d)
        ASSERT_EQ(s.ChakuKaisuKyori(y, d, k), shown(y * 10000 + 4000 + d * 10 + k)) << y << d << k;
    }
  // 函館 (racecourse 2) flat is entry 3; its second places this year lie at 1210.
  r.Put(1210, "000042");
  // 1016 + 116 + (3 − 1) × 36 + (2 − 1) × 6 = 1210.
  s.SetRecord(r.Bytes());
  EXPECT_EQ(s.ChakuKaisuJyo(1, 3, 2), "    42");
  // Block 0 and block 4, entry 21 and place 7 all fall outside their ranges and read empty.
  EXPECT_EQ(s.ChakuKaisuJyo(0, 1, 1), "");
  EXPECT_EQ(s.ChakuKaisuJyo(1, 21, 1), "");
  EXPECT_EQ(s.ChakuKaisuKyori(1, 1, 7), "");
  EXPECT_EQ(s.ChakuKaisuKyori(4, 1, 1), "");
  EXPECT_EQ(s.Get("HonZenRuikei_SetYear", 2), "2023");
  // Index 3 picks the third block, whose prize PutStatistics set to 3 × 1000.
  EXPECT_EQ(s.Get("SyokinHeichiHon", 3), "0000003000");
}

TEST(JvKisi, GradedWins) {
  JvKisi k;
  k.SetRecord(KS("00001").Bytes());
  struct Case {
    std::string got, want;
  } cases[] = {
      {k.Jusyo_Date(1), "2024/05/26"}, {k.Jusyo_Baba(1), "東京"},
      {k.Jusyo_Race(1), "11"},         {k.Jusyo_Grade(1), "G1"},
      {k.Jusyo_Hondai(1), "東京優駿"}, {k.Jusyo_Bamei(1), "ダノンデサイル"},
      {k.Jusyo_Date(2), "2023/12/24"}, {k.Jusyo_Baba(2), "中山"},
      {k.Jusyo_Hondai(2), "有馬記念　"}, {k.Jusyo_Bamei(2), "ドウデュース"},
      {k.Jusyo_Baba(3), ""},           {k.Jusyo_Grade(3), ""},
      {k.Jusyo_Hondai(4), ""},         {k.Get("Jusyo_Tosu", 1), "18"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

}  // namespace
}  // namespace corvane
