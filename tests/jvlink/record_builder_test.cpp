/*
 * Checks RecordBuilder, which fills fixed-length records by member name, by reading its output
 * back through JvDen, JvSei and JvUma. It also checks that padding depends on the kind of text,
 * that a length chooses an older layout, and that misuse throws std::logic_error straight away.
 */
#include "tools/record_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "jvlink/record_lengths.h"
#include "records/jv_den.h"
#include "records/jv_sei.h"
#include "records/jv_uma.h"
#include "records/sjis.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

TEST(RecordBuilder, FieldsLandWhereTheReaderLooks) {
  const std::string ra = RecordBuilder("RA")
                             .Set("DataKubun", "7")
                             .Set("MakeDate", "20240527")
                             .Set("Year", "2024")
                             .Set("Month", 5)
                             .Set("Day", 26)
                             .Set("BabaNo", 5)
                             .Set("Race", 11)
                             .Set("Hondai", "東京優駿")
                             .Set("Kyori", 2400)
                             .Set("Honsyokin", 2, 120000)
                             .Bytes();
  // The RA length, CR LF included, matches the length the archive test uses.
  ASSERT_EQ(ra.size(), 1272u);
  EXPECT_EQ(ra.substr(1270), "\r\n");
  JvDen den;
  den.SetRecord(ra);
  // The key joins year, two-digit month and day, BabaNo and Race, so Month 5 and BabaNo 5 are each
  // read as "05".
  EXPECT_EQ(den.DateBabaRace(), "202405260511");
  std::string padded = "東京優駿";
  for (int i = 0; i < 26; ++i) padded += "　";
  // Hondai is read as 30 characters: the four set ones followed by 26 full-width blanks.
  EXPECT_EQ(den.Hondai(), padded);
  EXPECT_EQ(den.Kyori(), "2400");
  EXPECT_EQ(den.Honsyokin(2), "120000");
  // MakeDate is stored as eight digits, and the reader returns it with slashes.
  EXPECT_EQ(den.MakeDate(), "2024/05/27");
  // Double-byte text is padded with full-width blanks, other text with half-width ones.
  EXPECT_EQ(ra.substr(32, 10), Utf8ToCp932("東京優駿　"));
}

TEST(RecordBuilder, PaddingByContent) {
  RecordBuilder se("SE");
  // Numeric UmaNo "7" is read back zero-filled as "07". Chok, which is kanji, is padded with
  // full-width blanks, and SetKanji with an empty value fills Banusi entirely with them.
  se.Set("Bamei", "ｱｲｳ").Set("Chok", "国枝").Set("UmaNo", "7").SetKanji("Banusi", "");
  JvSei sei;
  sei.SetRecord(se.Bytes());
  EXPECT_EQ(sei.UmaNo(), "07");
  // The three half-width kana take three CP932 bytes and are padded with 33 spaces, filling 36
  // bytes.
  EXPECT_EQ(se.Bytes().substr(40, 36), Utf8ToCp932("ｱｲｳ") + std::string(33, ' '));
  EXPECT_EQ(sei.Chok(), "国枝　　");
  std::string blanks;
  for (int i = 0; i < 32; ++i) blanks += "　";
  EXPECT_EQ(Cp932ToUtf8(se.Bytes().substr(104, 64)), blanks);
}

TEST(RecordBuilder, OlderLayoutsByLength) {
  // Without a length, the current layout is used; 1577, 196, 537 or 6864 select the older layouts.
  EXPECT_EQ(RecordBuilder("UM").Length(), 1609u);
  EXPECT_EQ(RecordBuilder("UM", 1577).Length(), 1577u);
  EXPECT_EQ(RecordBuilder("HS", 196).Length(), 196u);
  EXPECT_EQ(RecordBuilder("BR").Length(), 545u);
  EXPECT_EQ(RecordBuilder("BR", 537).Length(), 537u);
  EXPECT_EQ(RecordBuilder("CK", 6864).Length(), 6864u);
  // The same member lands where each layout's reader reads it.
  testing::TempFolder folder;
  for (std::size_t length : {std::size_t{1609}, std::size_t{1577}}) {
    RecordBuilder um("UM", length);
    um.Set("KettoNo", "2021105678").Set("Breeder", "ノーザンファーム").Set("ChakuSogo", 1, 3);
    JvUma uma;
    ASSERT_TRUE(uma.Jv_Open(folder.Write("UM" + std::to_string(length) + ".txt", um.Bytes())));
    EXPECT_EQ(uma.ChakuSogo(1), "003") << length;
    EXPECT_EQ(uma.KettoNo(), "2021105678") << length;
  }
}

TEST(RecordBuilder, MisuseFailsAtOnce) {
  RecordBuilder ra("RA");
  // Each of these throws: an unknown member, a value too long for its field, a computed member, an
  // index out of range, a write over the closing CR LF, an unsupported length, an unknown type,
  // and a layout whose length is not one RA has.
  EXPECT_THROW(ra.Set("NoSuchMember", "1"), std::logic_error);
  EXPECT_THROW(ra.Set("Race", "123"), std::logic_error);
  EXPECT_THROW(ra.Set("Race", 123), std::logic_error);
  EXPECT_THROW(ra.Set("Hondai", std::string(31, 'x') + "東京優駿東京優駿東京優駿東京優駿"), std::logic_error);
  EXPECT_THROW(ra.Set("StartTime", "1540"), std::logic_error);  // computed
  EXPECT_THROW(ra.Set("LapTime", 26, "123"), std::logic_error);
  EXPECT_THROW(ra.SetAt(1271, 2, "xx"), std::logic_error);       // over the CR LF
  EXPECT_THROW(RecordBuilder("UM", 1600), std::logic_error);
  EXPECT_THROW(RecordBuilder("ZZ"), std::logic_error);
  RecordLayout wrong("RA", 1000, {});
  EXPECT_THROW(RecordBuilder{wrong}, std::logic_error);
}

}  // namespace
}  // namespace corvane
