#include "records/jv_pay.h"

#include <gtest/gtest.h>

#include "market_fixture.h"

namespace corvane {
namespace {

using namespace market_test;

// A payout record of an 18-runner race: a dead heat for first (horses 3 and 7 both paid as
// winners), horse 12 scratched and refunded, a bracket quinella 3-6.
RecordBytes HR() {
  RecordBytes r("HR", 719);
  OddsRaceKey(r, "20240526", "05", "11", '2');
  r.Put(28, "18").Put(30, "17");
  r.Put(32, "000000000").Put(41, "000000000").Put(50, "100000000");
  r.Put(59, std::string(28, '0')).Put(59 + 11, "1");  // horse 12 returned
  r.Put(87, "00000000").Put(95, "00000000");
  // Win: two slots used, the third vacant.
  r.Put(103, "03").Put(105, "000000150").Put(114, "01");
  r.Put(116, "07").Put(118, "000000980").Put(127, "05");
  r.Put(129, "00").Put(131, "000000000").Put(140, "00");
  // Place: four of five slots used, slot 5 vacant with blanks.
  const char* place[] = {"03", "07", "11", "05"};
  for (int n = 0; n < 4; ++n)
    r.Put(142 + n * 13, place[n]).Put(144 + n * 13, "000000110").Put(153 + n * 13, Two(n + 1));
  // Bracket quinella 3-6.
  r.Put(207, "36").Put(209, "000001230").Put(218, "04");
  r.Put(220, "00").Put(222, "000000000").Put(231, "00");
  // Quinella 3-7 and quinella place.
  r.Put(246, "0307").Put(250, "000002340").Put(259, "003");
  for (int n = 0; n < 7; ++n) r.Put(294 + n * 16, "0000").Put(298 + n * 16, "000000000").Put(307 + n * 16, "000");
  r.Put(294, "0307").Put(298, "000000450").Put(307, "002");
  r.Put(294 + 16, "0311").Put(298 + 16, "000000880").Put(307 + 16, "008");
  // Exacta: two slots for the dead heat, 3-7 and 7-3.
  r.Put(454, "0307").Put(458, "000003000").Put(467, "006");
  r.Put(470, "0703").Put(474, "000004500").Put(483, "011");
  // Trio and trifecta.
  r.Put(550, "030711").Put(556, "000012340").Put(565, "021");
  r.Put(604, "030711").Put(610, "000123450").Put(619, "0099");
  r.Put(604 + 19, "070311").Put(610 + 19, "000234560").Put(619 + 19, "1234");
  r.Put(604 + 5 * 19, "000000").Put(610 + 5 * 19, "000000000").Put(619 + 5 * 19, "0000");
  return r;
}

TEST(JvPay, SlotsOfEveryBetTypeWithADeadHeat) {
  TempFolder dir;
  RecordBytes older = HR();
  older.Put(105, "000000999");
  JvPay p;
  // Two versions of the race's payouts: the second one counts.
  ASSERT_TRUE(p.Jv_Open(dir.Write("HR.txt", older.Bytes() + HR().Bytes())));
  EXPECT_EQ(p.Count(), 2);
  EXPECT_EQ(p.Runners(), 18);
  struct Case {
    std::string got, want;
  } cases[] = {
      {p.Baba(), "東京"},          {p.DateBabaRace(), "202405260511"},
      {p.Tosu(), "18"},            {p.SyussoTosu(), "17"},
      {p.Tan(1), " 3"},            {p.Tan(2), " 7"},
      {p.Tan(3), ""},              {p.TanPay(1), "      150"},
      {p.TanPay(2), "      980"},  {p.TanPay(3), "        0"},
      {p.TanNinki(1), "1"},        {p.TanNinki(3), ""},
      {p.Fuk(3), "11"},            {p.FukNinki(4), "4"},
      {p.Fuk(5), ""},              {p.FukNinki(5), ""},
      {p.FukPay(5), "        0"},  {p.Wak1(1), "3"},
      {p.Wak2(1), "6"},            {p.WakPay(1), "     1230"},
      {p.WakNinki(1), "4"},        {p.Wak1(2), ""},
      {p.Wak2(2), ""},             {p.Uma1(1), " 3"},
      {p.Uma2(1), " 7"},           {p.UmaPay(1), "     2340"},
      {p.UmaNinki(1), "3"},        {p.Wide2(2), "11"},
      {p.WidePay(2), "      880"}, {p.WideNinki(2), "8"},
      {p.Wide1(7), ""},            {p.Tan2_Uma1(2), " 7"},
      {p.Tan2_Uma2(2), " 3"},      {p.Tan2Pay(2), "     4500"},
      {p.Tan2Ninki(2), "11"},      {p.Fuk3_Uma3(1), "11"},
      {p.Fuk3Pay(1), "    12340"}, {p.Fuk3Ninki(1), "21"},
      {p.Tan3_Uma1(2), " 7"},      {p.Tan3_Uma2(2), " 3"},
      {p.Tan3Pay(2), "   234560"}, {p.Tan3Ninki(1), "99"},
      {p.Tan3Ninki(2), "1234"},    {p.Tan3Ninki(6), ""},
      {p.Tan3_Uma1(6), ""},        {p.Tan(4), ""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(JvPay, RefundFlagsAreRawCharacters) {
  JvPay p;
  p.SetRecord(HR().Bytes());
  EXPECT_EQ(p.HenkanUma(12), "1");
  EXPECT_EQ(p.HenkanUma(7), "0");
  EXPECT_EQ(p.Henkan(1), "1");
  EXPECT_EQ(p.Henkan(2), "0");
  RecordBytes r = HR();
  r.Put(65, "X");  // horse 7's flag lies at 65 and comes back unchanged
  p.SetRecord(r.Bytes());
  EXPECT_EQ(p.HenkanUma(7), "X");
  EXPECT_EQ(p.HenkanUma(29), "");
}

TEST(JvPay, MissingFileLeavesFileFalse) {
  JvPay p;
  EXPECT_FALSE(p.Jv_Open("/nonexistent/HR.txt"));
  EXPECT_EQ(p.File(), 0);
}

}  // namespace
}  // namespace corvane
