/*
 * Tests vYURAI on a one-record HY file written to a temporary folder, checking each field after
 * Jv_Open, and that opening a missing file returns false with File() left at 0.
 */
#include "records/v_yurai.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;

TEST(vYURAI, NameOriginIsRaw) {
  testing::TempFolder folder;
  const std::string origin = "冠名＋人名より　";
  RecordBytes r("HY", vYURAI::kLength);
  // Fields sit at fixed offsets; the date at 4 reads back with slashes and the origin text starts
  // at 58.
  r.Put(3, "1").Put(4, "20240101").Put(12, "2021105678").Put(22, "ドウデュース").Put(58, origin);
  vYURAI hy;
  ASSERT_TRUE(hy.Jv_Open(folder.Write("HY.txt", r)));
  EXPECT_EQ(hy.Count(), 1);
  EXPECT_EQ(hy.id(), "HY");
  EXPECT_EQ(hy.MakeDate(), "2024/01/01");
  EXPECT_EQ(hy.KettoNo(), "2021105678");
  EXPECT_EQ(hy.Bamei(), "ドウデュース");
  // 64 bytes: the text and every blank after it.
  EXPECT_EQ(hy.Yurai(), origin + std::string(64 - 16, ' '));
}

TEST(vYURAI, MissingFileLeavesFileFalse) {
  testing::TempFolder folder;
  vYURAI hy;
  EXPECT_FALSE(hy.Jv_Open(folder.path() / "HY.txt"));
  EXPECT_EQ(hy.File(), 0);
}

}  // namespace
}  // namespace corvane
