#include "records/v_shijyo.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;

TEST(vSHIJYO, MarketPriceForms) {
  const struct {
    const char* digits;
    const char* shown;
  } cases[] = {
      {"0000000000", "0"},
      {"0050000000", "5,000万"},
      {"0012345678", "1,234.6万"},
      {"0001500000", "150万"},
      {"0001550000", "155万"},
      {"0001555000", "155.5万"},
      {"0001555050", "155.5万"},
      {"0001555500", "155.6万"},  // half a tenth rounds up
      {"0001550400", "155万"},    // a tenth that rounds to nothing is not shown
      {"0000005000", "0.5万"},
      {"0000000400", "0万"},
      // Beyond 32 bits.
      {"2147483647", "214,748.4万"},
      {"2147483648", "214,748.4万"},
      {"3000000000", "300,000万"},
      {"4294967296", "429,496.7万"},
      {"9999999999", "1,000,000万"},
      {"9999990000", "999,999万"},
      // Not a price.
      {"          ", ""},
      {"00012 4567", ""},
      {"000000000", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MarketPrice(c.digits), c.shown) << c.digits;
}

// The current layout: organiser at 52, market at 92, price at 189.
std::string CurrentSale(const char* price) {
  return RecordBytes("HS", vSHIJYO::kLength)
      .Put(3, "1").Put(4, "20240101").Put(12, "2021105678").Put(22, "1234567890")
      .Put(32, "0987654321").Put(42, "2021").Put(46, "000001")
      .Put(52, "日本競走馬協会").Put(92, "セレクトセール　２０２２").Put(189, price);
}

// The older layout: organiser at 48, market at 88, price at 185.
std::string OlderSale(const char* price) {
  return RecordBytes("HS", vSHIJYO::kOlderLength)
      .Put(3, "1").Put(4, "20220101").Put(12, "2020101234").Put(22, "12345678")
      .Put(30, "87654321").Put(38, "2020").Put(42, "000002")
      .Put(48, "北海道市場").Put(88, "サマーセール").Put(185, price);
}

TEST(vSHIJYO, ReadsEachFileInTheLayoutOfItsFirstLine) {
  testing::TempFolder folder;
  vSHIJYO hs;
  ASSERT_TRUE(hs.Jv_Open(folder.Write("HScur.txt", CurrentSale("0050000000"))));
  EXPECT_EQ(hs.Count(), 1);
  EXPECT_EQ(hs.KettoNo(), "2021105678");
  EXPECT_EQ(hs.Syusai(), "日本競走馬協会" + std::string(26, ' '));  // raw, 40 bytes
  EXPECT_EQ(hs.Sijyo().substr(0, 36), "セレクトセール　２０２２");
  EXPECT_EQ(hs.Sijyo().size(), 36u + 56u);
  EXPECT_EQ(hs.GetMoney(), "5,000万");

  // Two older slots: the last one is read, in the older layout.
  ASSERT_TRUE(hs.Jv_Open(folder.Write("HSold.txt", OlderSale("0001500000") +
                                                     OlderSale("0012345678"))));
  EXPECT_EQ(hs.Count(), 2);
  EXPECT_EQ(hs.KettoNo(), "2020101234");
  EXPECT_EQ(hs.Syusai(), "北海道市場" + std::string(30, ' '));
  EXPECT_EQ(hs.Sijyo(), "サマーセール" + std::string(68, ' '));
  EXPECT_EQ(hs.GetMoney(), "1,234.6万");

  // And back to the current layout for the next file.
  ASSERT_TRUE(hs.Jv_Open(folder.Write("HScur2.txt", CurrentSale("3000000000"))));
  EXPECT_EQ(hs.Syusai(), "日本競走馬協会" + std::string(26, ' '));
  EXPECT_EQ(hs.GetMoney(), "300,000万");
}

TEST(vSHIJYO, MissingFileLeavesFileFalse) {
  testing::TempFolder folder;
  vSHIJYO hs;
  EXPECT_FALSE(hs.Jv_Open(folder.path() / "HS2021105678.txt"));
  EXPECT_EQ(hs.File(), 0);
}

}  // namespace
}  // namespace corvane
