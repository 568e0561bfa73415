/*
 * Tests the odds helpers: combination cell numbers, bracket assignment by runner count,
 * field-to-text conversion in each odds style, and the numeric value behind a field. It also
 * covers odds file keys and paths, the order of candidate files, the listing of a day's race
 * files, and SlotSeries reading of line files and fixed-size slots under a length bound. Cell
 * numbers are checked against the nested-loop orders of market_fixture.h, so the helpers and the
 * expected orders share no arithmetic.
 */
#include "records/odds_common.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "market_fixture.h"

namespace corvane {
namespace {

using testing::TempFolder;

// Every combination's cell number against the record order enumerated by nested loops: this
// covers first, last and every middle cell of each bet type.
TEST(CombinationCells, MatchTheRecordOrderOfEveryBetType) {
  // k is the 1-based cell number that the nested-loop order assigns.
  int k = 0;
  for (auto [a, b, c] : market_test::BracketPairs()) {
    ++k;
    // Brackets may repeat (1-1 is a cell), and both argument orders name the same cell.
    EXPECT_EQ(BracketPairCell(a, b), k) << a << "-" << b;
    EXPECT_EQ(BracketPairCell(b, a), k) << b << "-" << a;
  }
  // 8 brackets with repeats give 8 * 9 / 2 = 36 cells.
  EXPECT_EQ(k, 36);
  k = 0;
  for (auto [a, b, c] : market_test::HorsePairs()) {
    ++k;
    EXPECT_EQ(QuinellaCell(a, b), k);
    EXPECT_EQ(QuinellaCell(b, a), k);
  }
  // 18 horses without repeats give 18 * 17 / 2 = 153 cells, the same for either order.
  EXPECT_EQ(k, 153);
  k = 0;
  // Order matters here, so 18 * 17 = 306 cells, numbered in the loop order.
  for (auto [a, b, c] : market_test::OrderedPairs()) EXPECT_EQ(ExactaCell(a, b), ++k);
  EXPECT_EQ(k, 306);
  k = 0;
  for (auto [a, b, c] : market_test::HorseTriples()) {
    ++k;
    // Trio cells are the same for any order of the three horses.
    const int want = k;
    // Three of the six orders are checked, each a different rotation or reversal.
    for (auto [x, y, z] : {std::array{a, b, c}, std::array{c, b, a}, std::array{b, c, a}})
      ASSERT_EQ(TrioCell(x, y, z), want) << x << "-" << y << "-" << z;
  }
  // 18 choose 3 gives 816 cells.
  EXPECT_EQ(k, 816);
  k = 0;
  for (auto [a, b, c] : market_test::OrderedTriples())
    ASSERT_EQ(TrifectaCell(a, b, c), ++k) << a << "-" << b << "-" << c;
  // 18 * 17 * 16 gives 4896 cells.
  EXPECT_EQ(k, 4896);
}

// Worked cells: bracket 1 has 8 pairs and bracket 2 has 7, so 3-3 is 8 + 7 + 1 = 16. The 1-2-x
// triples run x from 3 to 18, 16 cells, so 1-3-4 is 17. TrioOffset(n) counts the triples whose
// lowest horse is below n: 136 = 17 choose 2, 256 = 136 + 120, 361 = 256 + 105. Repeated horses or
// numbers outside 1..8 or 1..18 give 0.
TEST(CombinationCells, NamedCellsAndNumbersThatNameNone) {
  struct Case {
    int got, want;
  } cases[] = {
      {BracketPairCell(3, 3), 16}, {BracketPairCell(5, 2), 12}, {BracketPairCell(8, 8), 36},
      {BracketPairCell(2, 9), 0},  {BracketPairCell(0, 1), 0},  {QuinellaCell(17, 18), 153},
      {QuinellaCell(4, 4), 0},     {QuinellaCell(1, 19), 0},    {ExactaCell(2, 1), 18},
      {ExactaCell(18, 17), 306},   {ExactaCell(3, 3), 0},       {TrioCell(1, 3, 4), 17},
      {TrioCell(16, 17, 18), 816}, {TrioCell(2, 2, 1), 0},      {TrioCell(0, 1, 2), 0},
      {TrioCell(1, 2, 19), 0},     {TrifectaCell(1, 3, 2), 17}, {TrifectaCell(18, 17, 16), 4896},
      {TrifectaCell(1, 1, 2), 0},  {TrifectaCell(1, 2, 19), 0}, {TrioOffset(1), 0},
      {TrioOffset(2), 136},        {TrioOffset(3), 256},        {TrioOffset(4), 361},
      {TrioOffset(16), 815},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// With 18 runners brackets 1..6 take two horses each and brackets 7 and 8 take three; with 10
// runners only brackets 7 and 8 take two.
TEST(Wakjun, FillsBracketsFromTheBack) {
  // 18 runners: 1-1 ... 6-6, then 7 7 7 8 8 8.
  const int eighteen[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8};
  for (int h = 1; h <= 18; ++h) EXPECT_EQ(Wakjun(h, 18), eighteen[h - 1]) << h;
  const int ten[] = {1, 2, 3, 4, 5, 6, 7, 7, 8, 8};
  for (int h = 1; h <= 10; ++h) EXPECT_EQ(Wakjun(h, 10), ten[h - 1]) << h;
  // With 8 or fewer runners each horse is its own bracket.
  for (int h = 1; h <= 8; ++h) EXPECT_EQ(Wakjun(h, 8), h);
  // With 9 runners horses 8 and 9 share bracket 8; with 16, horses 15 and 16 do.
  EXPECT_EQ(Wakjun(8, 9), 8);
  EXPECT_EQ(Wakjun(9, 9), 8);
  EXPECT_EQ(Wakjun(7, 9), 7);
  EXPECT_EQ(Wakjun(15, 16), 8);
  EXPECT_EQ(Wakjun(16, 16), 8);
  EXPECT_EQ(Wakjun(14, 16), 7);
}

// The styles differ in width and in how a zero or blank field shows: as blanks of the field's
// width, as an empty text, or as 0.0. Fields of dashes or asterisks show ﾄﾘｹｼ in each style.
TEST(OddsText, EveryStyleOfBlankZeroCancelledAndValue) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {WinPlaceOddsText("0023"), "  2.3"},
      {WinPlaceOddsText("0123"), " 12.3"},
      {WinPlaceOddsText("----"), " ﾄﾘｹｼ"},
      {WinPlaceOddsText("****"), " ﾄﾘｹｼ"},
      {WinPlaceOddsText("0000"), "     "},
      {WinPlaceOddsText("    "), "     "},
      {WinPlaceOddsText("00123"), "  12.3"},
      {WinPlaceOddsText("12345"), "1234.5"},
      {BracketCellOdds("00123"), "  12.3"},
      {BracketCellOdds("00000"), ""},
      {BracketCellOdds("     "), ""},
      {BracketCellOdds("-----"), "  ﾄﾘｹｼ"},
      {PairOddsText("000000"), "    0.0"},
      {PairOddsText("      "), "      "},
      {PairOddsText("------"), "  ﾄﾘｹｼ"},
      {PairOddsText("012345"), " 1234.5"},
      {CellOddsText("000000"), ""},
      {CellOddsText("      "), ""},
      {CellOddsText("******"), "  ﾄﾘｹｼ"},
      {CellOddsText("000150"), "   15.0"},
      {CellOddsText("000005"), "    0.5"},  // a zero whole part is not a blank
      {WideOddsText("00000"), "   0.0"},
      {WideOddsText("     "), "      "},
      {WideOddsText("00034"), "   3.4"},
      {WideOddsText("-----"), "  ﾄﾘｹｼ"},
      {CellOddsText("00000"), ""},
      {TrifectaOddsText("0000000"), "     0.0"},
      {TrifectaOddsText("       "), ""},
      {TrifectaOddsText(""), ""},
      {TrifectaOddsText("-------"), "   ﾄﾘｹｼ"},
      {TrifectaOddsText("1234567"), "123456.7"},
      // Not a number: reads as 0 and never fails.
      {PairOddsText("ab12cd"), "    0.d"},
      {PopularityText("00"), ""},
      {PopularityText("--"), ""},
      {PopularityText("03"), "3"},
      {PopularityText("12"), "12"},
      {PopularityText("  "), "0"},
      {CellHorseNumber("05"), " 5"},
      {CellHorseNumber("  "), ""},
      {CellBracket("3"), "3"},
      {CellBracket(" "), ""},
      {VoteTotal11("00001234567"), "    1234567"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// The number an odds cell takes straight from its field is the number its text reads as, in
// every style; fields whose text is not a plain number have no such value.
TEST(OddsText, ValueOfAFieldIsWhatItsTextReadsAs) {
  using Convert = std::string (*)(std::string_view);
  // The six converters that turn an odds field into text; PopularityText is not one of them.
  const Convert converts[] = {WinPlaceOddsText, BracketCellOdds, PairOddsText, CellOddsText, WideOddsText, TrifectaOddsText};
  // IsOddsText accepts these six converters and rejects PopularityText.
  for (const Convert convert : converts) EXPECT_TRUE(IsOddsText(convert));
  EXPECT_FALSE(IsOddsText(PopularityText));
  // Fields that OddsValue accepts; for each one, strtod on every converter's text must give the
  // same number, for example "0023" -> 2.3.
  const char* numbers[] = {"0023", "00123", "12345", "000005", "000150", "1234567", "0000001", "9999999", "10", "01"};
  for (const char* field : numbers) {
    double value = -1;
    ASSERT_TRUE(OddsValue(field, value)) << field;
    for (const Convert convert : converts) {
      const std::string text = convert(field);
      EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << field << " -> '" << text << "'";
    }
  }
  // Rejected fields: empty, a single digit, all zeros, blanks, dashes or asterisks, a leading
  // blank, and any non-digit.
  for (const char* field : {"", "5", "0000", "0000000", "    ", "----", "****", " 123", "12a4", "00-1"}) {
    double value = -1;
    EXPECT_FALSE(OddsValue(field, value)) << field;
  }
}

TEST(OddsFiles, KeysStayInsideTheirFolder) {
  const std::filesystem::path folder = "/store";
  // A key is the year, the date, then the type and race, separated by slashes.
  EXPECT_EQ(OddsKey("ZO", "202405260511"), "2024/20240526/ZO202405260511");
  // Backslash and slash separators in a key lead to the same path, with the extension appended.
  EXPECT_EQ(OddsFilePath(folder, "2024\\20240526\\ZO202405260511", ".odz"),
            folder / "2024" / "20240526" / "ZO202405260511.odz");
  EXPECT_EQ(OddsFilePath(folder, "2024/20240526/ZO202405260511", ".txt"),
            folder / "2024" / "20240526" / "ZO202405260511.txt");
  // Any key with a parent step, a root or drive prefix, an empty or "." segment, or no text at all
  // gives an empty path, as does an empty folder.
  for (std::string_view bad : {"../x", "2024/../../etc/passwd", "/etc/passwd", "\\x", "C:\\x",
                               "a//b", "", "a/./b"})
    EXPECT_TRUE(OddsFilePath(folder, bad, ".txt").empty()) << bad;
  EXPECT_TRUE(OddsFilePath("", "2024/x", ".txt").empty());
}

TEST(OddsFiles, CandidatesInTheirOrderOfPreference) {
  const OddsFolders f{"/den", "/odz"};
  const std::string key = "2024/20240526/ZO202405260511";
  auto names = [](const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> out;
    // The key has three segments, so three parent steps reach the folder the file sits in, either
    // den or odz.
    for (const auto& p : paths) out.push_back(p.parent_path().parent_path().parent_path().filename().string() + ":" + p.extension().string());
    return out;
  };
  using V = std::vector<std::string>;
  // The third argument adds a .jra candidate after the .odz one; the fourth puts the second
  // folder's candidates before the .txt in the first.
  EXPECT_EQ(names(OddsCandidates(f, key, true, false)), (V{"den:.txt", "odz:.odz", "odz:.jra"}));
  EXPECT_EQ(names(OddsCandidates(f, key, false, false)), (V{"den:.txt", "odz:.odz"}));
  EXPECT_EQ(names(OddsCandidates(f, key, true, true)), (V{"odz:.odz", "odz:.jra", "den:.txt"}));
  EXPECT_EQ(names(OddsCandidates(f, key, false, true)), (V{"odz:.odz", "den:.txt"}));
}

// Only files with the given prefix and extension whose names pass the listing's checks are
// returned, sorted by name; a missing folder gives an empty list.
TEST(OddsFiles, RaceFilesOfADayInNameOrder) {
  TempFolder dir;
  for (const char* name : {"ZO202405260811.odz", "ZO202405260501.odz", "ZO202405261101.odz",
                           "ZO202405260512.odz", "ZO202405260502.txt", "UO202405260501.odz",
                           "ZO20240526050.odz", "ZO202405260001.odz"})
    dir.Write(name, "x");
  std::vector<std::string> got;
  for (const auto& p : OddsRaceFiles(dir.path(), "ZO20240526", ".odz"))
    got.push_back(p.filename().string());
  EXPECT_EQ(got, (std::vector<std::string>{"ZO202405260501.odz", "ZO202405260512.odz",
                                           "ZO202405260811.odz"}));
  EXPECT_TRUE(OddsRaceFiles(dir.path() / "missing", "ZO20240526", ".odz").empty());
}

// A bound no line of these small files reaches.
constexpr std::size_t kAnyLine = 1 << 20;

// Lines are numbered from 1 and can be read in any order; the CR LF is dropped, an empty line
// reads as "", and a final line without a break still counts.
TEST(SlotSeriesLines, FindsLinesInAnyOrderWithoutTheirBreaks) {
  TempFolder dir;
  const auto path = dir.Write("lines.txt", "first\r\nsecond line\r\n\r\nlast no break");
  auto series = SlotSeries::OpenLines(path, kAnyLine);
  ASSERT_TRUE(series);
  std::string s;
  ASSERT_TRUE(series->Read(2, s));
  EXPECT_EQ(s, "second line");
  // ReadPrefix returns only the first n bytes of the line.
  ASSERT_TRUE(series->ReadPrefix(1, 3, s));
  EXPECT_EQ(s, "fir");
  ASSERT_TRUE(series->Read(4, s));
  EXPECT_EQ(s, "last no break");
  ASSERT_TRUE(series->Read(3, s));
  EXPECT_EQ(s, "");
  EXPECT_EQ(series->Count(), 4);
  // Line numbers outside 1..Count fail, and a missing file gives no series.
  EXPECT_FALSE(series->Read(5, s));
  EXPECT_FALSE(series->Read(0, s));
  EXPECT_FALSE(SlotSeries::OpenLines(dir.path() / "missing.txt", kAnyLine));
}

// Lines of 100000 and 70000 bytes still come back whole, from the series and from the first- and
// last-line readers.
TEST(SlotSeriesLines, LongLinesAcrossReadBlocks) {
  TempFolder dir;
  std::string a(100000, 'a'), b(70000, 'b'), c(5, 'c');
  const auto path = dir.Write("long.txt", a + "\r\n" + b + "\r\n" + c + "\r\n");
  auto series = SlotSeries::OpenLines(path, kAnyLine);
  ASSERT_TRUE(series);
  EXPECT_EQ(series->Count(), 3);
  std::string s;
  ASSERT_TRUE(series->Read(2, s));
  EXPECT_EQ(s, b);
  std::string last;
  ASSERT_TRUE(ReadLastLine(path, last, kAnyLine));
  EXPECT_EQ(last, c);
  std::string first;
  ASSERT_TRUE(ReadFirstLine(path, first, kAnyLine));
  EXPECT_EQ(first, a);
}

// A trailing break does not make an empty last line, and an empty file has neither a first nor a
// last line.
TEST(SlotSeriesLines, LastAndFirstLineEdges) {
  TempFolder dir;
  std::string s;
  EXPECT_TRUE(ReadLastLine(dir.Write("one.txt", "only\r\n"), s, kAnyLine));
  EXPECT_EQ(s, "only");
  EXPECT_TRUE(ReadLastLine(dir.Write("nobreak.txt", "a\r\nb"), s, kAnyLine));
  EXPECT_EQ(s, "b");
  EXPECT_FALSE(ReadLastLine(dir.Write("empty.txt", ""), s, kAnyLine));
  EXPECT_FALSE(ReadFirstLine(dir.path() / "empty.txt", s, kAnyLine));
  EXPECT_FALSE(ReadFirstLine(dir.path() / "missing.txt", s, kAnyLine));
  EXPECT_TRUE(ReadFirstLine(dir.Write("two.txt", "x1\r\nx2\r\n"), s, kAnyLine));
  EXPECT_EQ(s, "x1");
}

TEST(SlotSeriesLines, FirstLineAtTheEdgesOfItsLimit) {
  TempFolder dir;
  struct Case {
    std::string content;
    std::size_t maxLine;
    std::string first;
  };
  // A line of exactly the limit keeps its whole text; one byte more is cut, and a cut line
  // keeps a CR that falls inside the limit.
  const Case cases[] = {{"abc\r\nxyz", 3, "abc"},   {"abc\r\nxyz", 4, "abc"},  {"abcd\r\n", 3, "abc"},
                        {"abc\r", 3, "abc"},          {"abc\r", 4, "abc"},       {"ab\rc\n", 3, "ab\r"},
                        {"\r\nabc", 5, ""},           {"\nabc", 0, ""},         {"abc", 0, ""},
                        {"abc", kAnyLine, "abc"},
                        // Longer than one read: the line goes on in the next.
                        {std::string((1 << 20) + 5, 'x') + "\r\ny", 2 << 20, std::string((1 << 20) + 5, 'x')}};
  int n = 0;
  for (const Case& c : cases) {
    // s starts as "stale" so each case also shows that the result replaces the old text.
    std::string s = "stale";
    ASSERT_TRUE(ReadFirstLine(dir.Write("case" + std::to_string(++n) + ".txt", c.content), s, c.maxLine)) << n;
    EXPECT_TRUE(s == c.first) << n << ": " << s.size() << " bytes";
  }
}

TEST(SlotSeriesLines, ALineLongerThanARecordIsReadOnlyAsFarAsARecordCanBe) {
  TempFolder dir;
  const std::string longLine = std::string(20, 'x') + std::string(50, 'y');
  const auto path = dir.Write("long.txt", "short\r\n" + longLine + "\r\n" + longLine);
  std::string s;
  // Each reader keeps the first 20 bytes of the over-long lines; short lines stay whole.
  ASSERT_TRUE(ReadFirstLine(path, s, 3));
  EXPECT_EQ(s, "sho");
  ASSERT_TRUE(ReadFirstLine(path, s, 20));
  EXPECT_EQ(s, "short");
  ASSERT_TRUE(ReadLastLine(path, s, 20));
  EXPECT_EQ(s, std::string(20, 'x'));
  auto series = SlotSeries::OpenLines(path, 20);
  ASSERT_TRUE(series);
  EXPECT_EQ(series->Count(), 3);
  ASSERT_TRUE(series->Read(2, s));
  EXPECT_EQ(s, std::string(20, 'x'));
  ASSERT_TRUE(series->Read(1, s));
  EXPECT_EQ(s, "short");
  // Asking for 100 bytes still gives 20, because the line was capped when it was read.
  ASSERT_TRUE(series->ReadPrefix(3, 100, s));
  EXPECT_EQ(s.size(), 20u);
}

// A file of line breaks alone indexes only kMaxSeriesLines lines; the last of them reads as empty,
// and one more fails.
TEST(SlotSeriesLines, AFileOfNothingButLineBreaksIndexesABoundedNumberOfLines) {
  TempFolder dir;
  const auto path = dir.Write("breaks.txt", std::string(static_cast<std::size_t>(kMaxSeriesLines) + 1000, '\n'));
  auto series = SlotSeries::OpenLines(path, 100);
  ASSERT_TRUE(series);
  EXPECT_EQ(series->Count(), kMaxSeriesLines);
  std::string s = "x";
  EXPECT_TRUE(series->Read(kMaxSeriesLines, s));
  EXPECT_EQ(s, "");
  EXPECT_FALSE(series->Read(kMaxSeriesLines + 1, s));
}

TEST(SlotSeriesFixed, CountsByRoundingAndReadsOnlyWholeSlots) {
  TempFolder dir;
  // Two and a half slots of 4 bytes: count 2 (half to even), slots 1 and 2 readable.
  const auto path = dir.Write("slots.bin", "AAAABBBBCC");
  // Count is the file size over the slot size, rounded half to even: 10 / 4 = 2.5 gives 2, and 15
  // / 4 = 3.75 gives 4.
  auto series = SlotSeries::OpenSlots(path, 4);
  ASSERT_TRUE(series);
  EXPECT_EQ(series->Count(), 2);
  std::string s;
  ASSERT_TRUE(series->Read(2, s));
  EXPECT_EQ(s, "BBBB");
  ASSERT_TRUE(series->Read(1, s));
  EXPECT_EQ(s, "AAAA");
  // The two trailing bytes never form slot 3.
  EXPECT_FALSE(series->Read(3, s));
  // Three and three quarters: count 4, but the torn fourth slot is not read.
  auto torn = SlotSeries::OpenSlots(dir.Write("torn.bin", "AAAABBBBCCCCDDD"), 4);
  EXPECT_EQ(torn->Count(), 4);
  EXPECT_FALSE(torn->Read(4, s));
}

}  // namespace
}  // namespace corvane
