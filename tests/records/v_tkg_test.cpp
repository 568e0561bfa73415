/*
 * Tests the horse-weight record. PutEntry writes chosen fields into any of the 18 entries, and the
 * readers turn them into display text, with special forms for a weight of 000 or 999.
 */
#include "records/v_tkg.h"

#include <gtest/gtest.h>

#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;

// Entries are 45 bytes each starting at byte 36, so entry 18 starts at 36 + 45 × 17 = 801.
constexpr std::size_t kEntry = 45;

// Writes entry n: horse number, name, weight, sign and change at their places.
void PutEntry(RecordBytes& r, int n, const char* uma, const char* name, const char* weight,
              const char* sign, const char* change) {
  const std::size_t at = 36 + kEntry * static_cast<std::size_t>(n - 1);
  // Within an entry: horse number at 0, name at 2, three weight digits at 38, sign at 41 and three
  // change digits at 42.
  r.Put(at, uma).Put(at + 2, name).Put(at + 38, weight).Put(at + 41, sign).Put(at + 42, change);
}

TEST(vTkg, WeightsAndChangesPerEntry) {
  RecordBytes r("WH", vTkg::kLength);
  r.Put(3, "1").Put(4, "20240526").RaceKey("20240526", "05", "03", "04", "11");
  r.Put(28, "05261450");
  PutEntry(r, 1, "01", "ドウデュース", "480", "+", "004");
  PutEntry(r, 2, "02", "取消馬", "000", " ", "   ");
  PutEntry(r, 3, "03", "計れず", "999", " ", "999");
  PutEntry(r, 4, "04", "変わらず", "502", " ", "000");
  PutEntry(r, 5, "05", "減った", "466", "-", "012");
  PutEntry(r, 18, "18", "大外", "512", "+", "010");

  testing::TempFolder folder;
  vTkg w;
  ASSERT_TRUE(w.Jv_Open(folder.Write("WH.txt", r)));
  EXPECT_EQ(w.Count(), 1);
  EXPECT_EQ(w.DateBabaRace(), "202405260511");
  EXPECT_EQ(w.HappyoTime(), "05261450");

  // Weight 000 reads ﾄﾘｹｼ with every change reader empty, and 999 reads 計量不能 everywhere but the
  // sign. Change digits lose their leading zeros, and Zogen joins the sign to them, so 000 gives a
  // bare 0. Entries 0 and 19 read empty.
  struct Case {
    int n;
    const char *uma, *batai, *fugo, *sa, *zogen;
  } cases[] = {
      {1, "01", "480", "+", "4", "+4"},
      {2, "02", "ﾄﾘｹｼ", "", "", ""},
      {3, "03", "計量不能", "", "計量不能", "計量不能"},
      {4, "04", "502", "", "0", "0"},
      {5, "05", "466", "-", "12", "-12"},
      {18, "18", "512", "+", "10", "+10"},
      {0, "", "", "", "", ""},
      {19, "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(w.UmaNo(c.n), c.uma);
    EXPECT_EQ(w.Batai(c.n), c.batai);
    EXPECT_EQ(w.ZogenFugo(c.n), c.fugo);
    EXPECT_EQ(w.ZogenSa(c.n), c.sa);
    EXPECT_EQ(w.Zogen(c.n), c.zogen);
  }
  EXPECT_EQ(w.Bamei(1), "ドウデュース");
  EXPECT_EQ(w.Bamei(18), "大外");
}

}  // namespace
}  // namespace corvane
