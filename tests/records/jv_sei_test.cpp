/*
 * Checks JvSei, which reads runner (SE) records of 555 bytes for one horse in one race.
 * RunnerRecord writes the race key, frame, horse number and horse id. The tests then write single
 * fields and check the formatted text: numbers with decimals, signs, blanks for leading zeros, and
 * code labels. They also cover the result flags set by the data kind, out-of-range indexes, the
 * old-run read and the Inspect listing.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/jv_sei.h"
#include "records/reader_registry.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::RecordBytes;
using testing::TempFolder;

// An SE record of horse 5 in the Tokyo 11th race on 2024/05/26, finished and fixed (kind 7).
RecordBytes RunnerRecord(char kubun = '7') {
  RecordBytes r("SE", 555);
  r.Put(3, std::string(1, kubun)).Put(4, "20240527").Put(12, "2024").Put(16, "0526");
  r.Put(20, "05").Put(22, "02").Put(24, "12").Put(26, "11");
  // Frame 3 goes at 28, horse number 05 at 29 and the ten-digit horse id at 31.
  r.Put(28, "3").Put(29, "05").Put(31, "2021105432");
  return r;
}

JvSei Loaded(const RecordBytes& record) {
  JvSei sei;
  sei.SetRecord(record.Bytes());
  return sei;
}

TEST(JvSei, ReadsEveryFieldAtItsPlace) {
  RecordBytes r = RunnerRecord();
  // Weight 570 at 289 reads as 57.0, odds 0462 at 360 as " 46.2", and change 004 at 329 as 4 with
  // + in front. The mining time 22412 at 538 reads as 2.24.12.
  r.Put(41, "ダノンデサイル")
      .Put(79, "1")
      .Put(81, "03")
      .Put(83, "03")
      .Put(85, "2")
      .Put(86, "01234")
      .Put(91, "安田翔伍")
      .Put(105, "（株）ダノックス")
      .Put(289, "570")
      .Put(295, "1")
      .Put(297, "05339")
      .Put(307, "横山典弘")
      .Put(323, "1")
      .Put(325, "486")
      .Put(328, "+")
      .Put(329, "004")
      .Put(332, "0")
      .Put(333, "01")
      .Put(335, "01")
      .Put(339, "2240")
      .Put(343, "112")
      .Put(352, "03")
      .Put(354, "04")
      .Put(356, "05")
      .Put(358, "02")
      .Put(360, "0462")
      .Put(364, "09")
      .Put(391, "337")
      .Put(404, "ジャスティンミラノ")
      .Put(450, "シンエンペラー")
      .Put(496, "ジャンタルマンタル")
      .Put(532, "-004")
      .Put(538, "22412")
      .Put(543, "0123")
      .Put(547, "0045")
      .Put(551, "03")
      .Put(553, "2");
  const JvSei sei = Loaded(r);
  const struct {
    std::string got, want;
  } cases[] = {
      {sei.id(), "SE"},
      {sei.Baba(), "東京"},
      {sei.JvDate(), "2024/05/26"},
      {sei.xDate(), "20240526"},
      {sei.DateBabaRace(), "202405260511"},
      {sei.Wak(), "3"},
      {sei.UmaNo(), "05"},
      {sei.Uma(), "5"},
      {sei.KettoNo(), "2021105432"},
      {sei.Bamei(), "ダノンデサイル"},
      {sei.Sex(), "牡"},
      {sei.Keiro(), "鹿毛"},
      {sei.Age(), " 3"},
      {sei.Tozai(), "西"},
      {sei.ChokCode(), "01234"},
      {sei.Chok(), "安田翔伍"},
      {sei.Banusi(), "（株）ダノックス"},
      {sei.Futan(), "57.0"},
      {sei.Blinker(), "B"},
      {sei.KisiCode(), "05339"},
      {sei.Kisi(), "横山典弘"},
      {sei.Minarai(), "☆"},
      {sei.Batai(), "486"},
      {sei.ZogenFugo(), "+"},
      {sei.ZogenSa(), "4"},
      {sei.Zogen(), "+4"},
      {sei.Ijo(), ""},
      {sei.ChakuNyusen(), "1"},
      {sei.ChakuKakutei(), "1"},
      {sei.Time(), "2240"},
      {sei.Chakusa(), "1 1/2馬身"},
      {sei.Corner(1), "03"},
      {sei.Corner(2), "04"},
      {sei.Corner(3), "05"},
      {sei.Corner(4), "02"},
      {sei.Odds(), " 46.2"},
      {sei.Ninki(), "9"},
      {sei.HaronTimeL3(), "33.7"},
      {sei.ChakuWinName(1), "ジャスティンミラノ"},
      {sei.ChakuWinName(2), "シンエンペラー"},
      {sei.ChakuWinName(3), "ジャンタルマンタル"},
      {sei.TimeDiff(), "-0.4"},
      {sei.DataMiningTime(), "2.24.12"},
      {sei.DataMiningGosaP(), "01.23"},
      {sei.DataMiningGosaM(), "00.45"},
      {sei.DataMiningRank(), "3"},
      {sei.Kyakusitu(), "先"},
  };
  int i = 0;
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << "case " << i++;
  // Kind 7 sets both flags, so each reads -1.
  EXPECT_EQ(sei.DataFile(), -1);
  EXPECT_EQ(sei.DataKubunKakutei(), -1);
}

TEST(JvSei, HorseNumberAndWeightsOfScratchedAndUnweighedHorses) {
  const struct {
    const char* umaNo;
    const char* batai;
    const char* sign;
    const char* change;
    const char* uma;
    const char* wantBatai;
    const char* wantSa;
    const char* wantZogen;
  } cases[] = {
      {"00", "000", " ", "   ", "ﾄﾘｹｼ", "ﾄﾘｹｼ", "", ""},  // scratched before the draw
      {"  ", "486", " ", "   ", "", "486", "", ""},      // no number yet, no change record
      {"12", "999", " ", "999", "12", "計量不能", "計量不能", "計量不能"},
      {"01", "470", "-", "012", "1", "470", "12", "-12"},
      {"18", "502", "+", "000", "18", "502", "0", "+0"},
  };
  for (const auto& c : cases) {
    RecordBytes r = RunnerRecord();
    r.Put(29, c.umaNo).Put(325, c.batai).Put(328, c.sign).Put(329, c.change);
    const JvSei sei = Loaded(r);
    EXPECT_EQ(sei.UmaNo(), c.umaNo);
    EXPECT_EQ(sei.Uma(), c.uma) << c.umaNo;
    EXPECT_EQ(sei.Batai(), c.wantBatai) << c.batai;
    EXPECT_EQ(sei.ZogenSa(), c.wantSa) << c.change;
    EXPECT_EQ(sei.Zogen(), c.wantZogen) << c.sign << c.change;
  }
}

TEST(JvSei, OddsAndTimeDifferenceTexts) {
  const struct {
    const char* field;
    const char* want;
  } odds[] = {
      {"0123", " 12.3"}, {"0015", "  1.5"}, {"1234", "123.4"}, {"9999", "999.9"}, {"0010", "  1.0"},
  };
  // Odds keep one decimal in a five-character field with leading zeros as blanks, so 0015 gives "
  // 1.5".
  for (const auto& c : odds) {
    RecordBytes r = RunnerRecord();
    EXPECT_EQ(Loaded(r.Put(360, c.field)).Odds(), c.want) << c.field;
  }
  const struct {
    const char* field;
    const char* want;
  } diffs[] = {
      {"+012", "+1.2"}, {"-003", "-0.3"}, {"+000", "+0.0"}, {"+123", "+12.3"},
      {"-999", "-99.9"}, {" 012", ""},    {"0012", ""},     {"    ", ""},
  };
  // The first character must be + or -; a blank or digit there gives empty text, and -999 gives
  // -99.9.
  for (const auto& c : diffs) {
    RecordBytes r = RunnerRecord();
    EXPECT_EQ(Loaded(r.Put(532, c.field)).TimeDiff(), c.want) << c.field;
  }
}

TEST(JvSei, DataMiningBlanksAndFurlongsGiveEmptyTexts) {
  const struct {
    const char* time;
    const char* plus;
    const char* minus;
    const char* rank;
    const char* furlongs;
  } blanks[] = {
      {"00000", "0000", "0000", "00", "000"},
      {"99999", "9999", "9999", "  ", "999"},
      {"     ", "    ", "    ", "  ", "   "},
  };
  // All zeros, all nines and all blanks each mean no value in the mining time, both errors, the
  // rank and the last three furlongs.
  for (const auto& c : blanks) {
    RecordBytes r = RunnerRecord();
    r.Put(538, c.time).Put(543, c.plus).Put(547, c.minus).Put(551, c.rank).Put(391, c.furlongs);
    const JvSei sei = Loaded(r);
    EXPECT_EQ(sei.DataMiningTime(), "") << c.time;
    EXPECT_EQ(sei.DataMiningGosaP(), "") << c.plus;
    EXPECT_EQ(sei.DataMiningGosaM(), "") << c.minus;
    EXPECT_EQ(sei.DataMiningRank(), "") << "[" << c.rank << "]";
    EXPECT_EQ(sei.HaronTimeL3(), "") << c.furlongs;
  }
  RecordBytes r = RunnerRecord();
  r.Put(538, "13456").Put(543, "0123").Put(551, "12").Put(391, "345");
  const JvSei sei = Loaded(r);
  // 13456 splits into minutes 1, seconds 34 and hundredths 56.
  EXPECT_EQ(sei.DataMiningTime(), "1.34.56");
  EXPECT_EQ(sei.DataMiningGosaP(), "01.23");
  EXPECT_EQ(sei.DataMiningRank(), "12");
  EXPECT_EQ(sei.HaronTimeL3(), "34.5");
}

TEST(JvSei, UnfinishedHorsesAndEntryStageRecords) {
  // A horse that did not finish: no placing, the abnormality label instead.
  RecordBytes dnf = RunnerRecord();
  // Abnormality code 4 at 332 comes with zero places and a blank popularity.
  dnf.Put(332, "4").Put(333, "00").Put(335, "00").Put(364, "  ");
  const JvSei stopped = Loaded(dnf);
  EXPECT_EQ(stopped.Ijo(), "中止");
  EXPECT_EQ(stopped.ChakuKakutei(), "");
  EXPECT_EQ(stopped.ChakuNyusen(), "");
  EXPECT_EQ(stopped.Ninki(), "");

  // An entry-stage record: no result yet.
  RecordBytes entry = RunnerRecord('2');
  // In an entry-stage record, a zero time and zero corners read as empty.
  entry.Put(339, "0000").Put(352, "00000000");
  const JvSei sei = Loaded(entry);
  EXPECT_EQ(sei.DataFile(), 0);
  EXPECT_EQ(sei.DataKubunKakutei(), 0);
  EXPECT_EQ(sei.Time(), "");
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(sei.Corner(n), "") << n;
}

TEST(JvSei, ResultFlagsByDataKind) {
  const struct {
    char kubun;
    int dataFile;
    int kakutei;
  } cases[] = {
      {'1', 0, 0},  {'2', 0, 0},  {'3', -1, 0}, {'4', -1, 0}, {'5', -1, 0}, {'6', -1, 0},
      {'7', -1, -1}, {'A', -1, -1}, {'B', -1, -1}, {'8', 0, 0}, {'9', 0, 0}, {'0', 0, 0},
      {'a', 0, 0},
  };
  // Kinds 3 to 6 set only DataFile; 7, A and B set both flags; the other kinds, lower-case a
  // included, set neither.
  for (const auto& c : cases) {
    const JvSei sei = Loaded(RunnerRecord(c.kubun));
    EXPECT_EQ(sei.DataFile(), c.dataFile) << c.kubun;
    EXPECT_EQ(sei.DataKubunKakutei(), c.kakutei) << c.kubun;
    // The flags read the same through the member table.
    EXPECT_EQ(sei.Flag("DataFile"), c.dataFile) << c.kubun;
    EXPECT_EQ(sei.Flag("DataKubunKakutei"), c.kakutei) << c.kubun;
  }
}

TEST(JvSei, SmallCodeFields) {
  const struct {
    const char* age;
    const char* wantAge;
    const char* style;
    const char* wantStyle;
    const char* blinker;
    const char* wantBlinker;
  } cases[] = {
      {"03", " 3", "1", "逃", "1", "B"},
      {"10", "10", "2", "先", "0", ""},
      {"04", " 4", "3", "差", " ", ""},
      {"05", " 5", "4", "", "2", ""},
      {"06", " 6", "0", "", "1", "B"},
  };
  for (const auto& c : cases) {
    RecordBytes r = RunnerRecord();
    // Age is right-aligned in two characters. Style codes 1 to 3 map to marks and other codes to
    // empty. Only blinker code 1 gives B.
    r.Put(83, c.age).Put(553, c.style).Put(295, c.blinker);
    const JvSei sei = Loaded(r);
    EXPECT_EQ(sei.Age(), c.wantAge) << c.age;
    EXPECT_EQ(sei.Kyakusitu(), c.wantStyle) << c.style;
    EXPECT_EQ(sei.Blinker(), c.wantBlinker) << c.blinker;
  }
}

TEST(JvSei, IndexesOutsideTheirRangeAreEmpty) {
  RecordBytes r = RunnerRecord();
  r.Put(352, "01020304").Put(404, "ア").Put(450, "イ").Put(496, "ウ");
  const JvSei sei = Loaded(r);
  // Corners run from 1 to 4 and the first-three names from 1 to 3; other indexes read empty.
  for (int bad : {0, 5, -1}) EXPECT_EQ(sei.Corner(bad), "") << bad;
  for (int bad : {0, 4, 100}) EXPECT_EQ(sei.ChakuWinName(bad), "") << bad;
  EXPECT_EQ(sei.Corner(4), "04");
  EXPECT_EQ(sei.ChakuWinName(3), "ウ");
}

TEST(JvSei, OldRunReadLoadsAnyKind) {
  TempFolder folder;
  JvSei sei;
  // Unlike the race reader's old read, this one accepts an entry-stage kind 2 and sets File() to
  // -1.
  EXPECT_TRUE(sei.Jv_OLD(folder.Write("SE.txt", RunnerRecord('2').Bytes())));
  EXPECT_EQ(sei.File(), -1);
  EXPECT_EQ(sei.DataKubunKakutei(), 0);
  EXPECT_FALSE(sei.Jv_OLD(folder.path() / "missing.txt"));
  EXPECT_EQ(sei.File(), 0);
  EXPECT_EQ(sei.KettoNo(), "2021105432");  // the previous record stays
}

TEST(JvSei, InspectShowsFlagsAndIndexes) {
  TempFolder folder;
  RecordBytes r = RunnerRecord();
  r.Put(352, "01020304");
  auto reader = MakeReaderFor("SE", 555);
  ASSERT_TRUE(reader->Jv_Open(folder.Write("SE.txt", r.Bytes())));
  const auto lines = reader->Inspect();
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{"File", "-1"}));
  EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{"Count", "1"}));
  // True only when the first line with that name carries the value; a missing name gives false.
  auto has = [&](const std::string& name, const std::string& value) {
    for (const auto& line : lines)
      if (line.first == name) return line.second == value;
    return false;
  };
  EXPECT_TRUE(has("Corner(4)", "04"));
  // ChakuWinName(3) is listed even though its name was never written, and it shows as empty text.
  EXPECT_TRUE(has("ChakuWinName(3)", ""));
  EXPECT_TRUE(has("DataFile", "-1"));
  EXPECT_TRUE(has("DataKubunKakutei", "-1"));
  EXPECT_TRUE(has("Uma", "5"));
}

}  // namespace
}  // namespace corvane
