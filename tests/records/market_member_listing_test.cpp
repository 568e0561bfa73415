// What `corvane inspect` prints for the odds, payout, vote-count and staff records: the
// registry's reader for each type, File and Count first, every member over its whole range,
// members of two or three arguments as name(i,j) and name(i,j,k).
#include <gtest/gtest.h>

#include <map>

#include "market_fixture.h"
#include "records/jv_chok.h"
#include "records/jv_hyo3.h"
#include "records/reader_registry.h"
#include "records/v_tan3.h"
#include "records/v_wak.h"

namespace corvane {
namespace {

using namespace market_test;

struct Expect {
  std::string_view type;
  std::size_t length;
  bool line;                                      // one text line instead of a slot
  std::map<std::string, std::size_t> counts;      // name -> number of entries
  std::map<std::string, std::string> values;      // entry -> value
};

std::size_t CountOf(const std::vector<std::pair<std::string, std::string>>& lines,
                    const std::string& name) {
  std::size_t n = 0;
  for (const auto& [entry, value] : lines)
    if (entry == name || entry.rfind(name + "(", 0) == 0) ++n;
  return n;
}

TEST(MarketInspect, EveryTypeListsItsMembersOverTheirWholeRange) {
  const Expect cases[] = {
      {"O1", 962, false,
       {{"Tan", 28}, {"zOdds", 36}, {"Odds", 64}, {"Wakjun", 18}, {"SrtTan", 18}, {"SrtFukHUma", 18}},
       {{"Odds(8,8)", "     "}, {"SrtTan(1)", "9999"}, {"Wakjun(18)", "8"}}},
      {"O2", 2042, false, {{"zOdds", 153}, {"Odds", 324}}, {{"Odds(1,1)", ""}}},
      {"O3", 2654, false, {{"zWideL", 153}, {"WideL", 324}, {"WideH", 324}}, {}},
      {"O4", 4031, false, {{"zUma2", 306}, {"Odds", 324}}, {}},
      {"O5", 12293, false, {{"zUma3", 816}, {"Odds", 5832}}, {{"HyoUma", "          0"}}},
      {"O6", 83285, true, {{"zOdds", 4896}, {"Odds", 5832}}, {{"Odds(18,17,16)", ""}}},
      {"HR", 719, false, {{"Tan3Ninki", 6}, {"Wide1", 7}, {"HenkanUma", 28}}, {{"TanPay(1)", "        0"}}},
      {"H1", 28955, false, {{"HyoFuk3", 816}, {"HyoTotal", 7}, {"Wakjun", 18}}, {}},
      {"H6", 102890, true, {{"HyoTan3", 4896}, {"HyoTan3_Uma1", 4896}}, {{"HyoTotal", "           "}}},
      {"KS", 4173, false,
       {{"ChakuKaisuJyo", 360}, {"ChakuKaisuKyori", 108}, {"ChakuKaisuJyo_Honnen", 0}, {"Jusyo_Date", 3}},
       {{"ChakuKaisuJyo(3,20,6)", "     0"}, {"Sikaku", ""}}},
      {"CH", 3862, false, {{"ChakuKaisuJyo", 360}, {"Hatu_Year", 0}, {"Jusyo_Bamei", 3}}, {}},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type));
    RecordBytes r(c.type, c.length);
    // Runners where each type keeps them: 36 in the odds records, 28 in the others.
    r.Put(c.type[0] == 'O' ? 36 : 28, "18");
    const std::string bytes = c.line ? r.Line() + "\r\n" : r.Bytes();
    const auto path = dir.Write(std::string(c.type) + ".txt", bytes);
    auto reader = MakeReaderFor(c.type, FirstLineLength(path));
    ASSERT_TRUE(reader->Jv_Open(path));
    const auto lines = reader->Inspect();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{"File", "-1"}));
    EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{"Count", "1"}));
    for (const auto& [name, n] : c.counts) EXPECT_EQ(CountOf(lines, name), n) << name;
    std::map<std::string, std::string> byName(lines.begin(), lines.end());
    for (const auto& [entry, value] : c.values) EXPECT_EQ(byName[entry], value) << entry;
  }
}

TEST(MarketInspect, TheRegistryMakesOurReaders) {
  EXPECT_NE(dynamic_cast<vWak*>(MakeReaderFor("O1", 962).get()), nullptr);
  EXPECT_NE(dynamic_cast<vTan3*>(MakeReaderFor("O6", 83285).get()), nullptr);
  EXPECT_NE(dynamic_cast<JvHyo3*>(MakeReaderFor("H6", 102890).get()), nullptr);
  EXPECT_NE(dynamic_cast<JvChok*>(MakeReaderFor("CH", 3862).get()), nullptr);
}

}  // namespace
}  // namespace corvane
