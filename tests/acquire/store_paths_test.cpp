/*
 * Tests the functions that map record bytes to store paths: stored-data, staff, real-time, series
 * and horse-copy paths, plus the file prefix and the staff file-name check. Each builder reads key
 * pieces at fixed offsets of the record. It returns a StorePath whose status is built, NotStored
 * for types with no file, or BadPiece. A piece that could lead out of the folder, or that holds
 * bytes other than what it should, gives BadPiece, the label of that piece and an empty path.
 */
#include "acquire/store_paths.h"

#include <gtest/gtest.h>

#include "acquire_fixture.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

using testing::RaceRec;
using testing::Rec;
using testing::SeRec;

// Short relative folder names keep the expected paths plain strings. staffApart sends staff types
// to stf.
StoreFolders Folders(bool staffApart = false) {
  StoreFolders f;
  f.den = "den";
  f.uma = "uma";
  f.stf = "stf";
  f.odz = "odz";
  f.staffApart = staffApart;
  return f;
}

// Fails the test with the bad piece when no path was built. generic_string gives '/' separators on
// every platform.
std::string Generic(const StorePath& p) {
  EXPECT_TRUE(p.Built()) << p.badPiece;
  return p.file.generic_string();
}

// Only odds (O1 to O6) and the H1 and H6 vote counts get new prefixes. Other types, including the
// unknown XY, keep their own.
TEST(RecordFilePrefix, RenamesOddsAndVoteCountsAndKeepsOtherTypes) {
  const std::pair<const char*, const char*> cases[] = {
      {"H1", "HY"}, {"H6", "HQ"}, {"O1", "ZO"}, {"O2", "UO"}, {"O3", "WO"}, {"O4", "SO"},
      {"O5", "YO"}, {"O6", "QO"}, {"RA", "RA"}, {"SE", "SE"}, {"TK", "TK"}, {"XY", "XY"},
  };
  for (const auto& [type, prefix] : cases) EXPECT_EQ(RecordFilePrefix(type), prefix) << type;
}

// Race types go under den/<year>/<date>, and SE adds the horse number. UM and CK go under the
// horse id's year and id. RC is named by course, distance and one more piece. Staff types sit flat
// under uma.
TEST(StoredRecordPath, NamesEachTypeByItsPieces) {
  const StoreFolders f = Folders();
  struct Case {
    std::string record;
    const char* path;
  };
  const Case cases[] = {
      {RaceRec("RA", "2", "20240524"), "den/2024/20240526/RA202405260511.txt"},
      {RaceRec("H1", "4", "20240526"), "den/2024/20240526/HY202405260511.txt"},
      {RaceRec("O3", "4", "20240526"), "den/2024/20240526/WO202405260511.txt"},
      {RaceRec("JC", "1", "20240526").At(36, "03"), "den/2024/20240526/JC202405260511.txt"},
      {SeRec("7", "20240527"), "den/2024/20240526/SE20240526051107.txt"},
      {Rec("UM").At(12, "2021105678"), "uma/UM/2021/2021105678/UM2021105678.txt"},
      {RaceRec("CK", "7", "20240527").At(28, "2021105678"),
       "uma/UM/2021/2021105678/CK2021105678202405260511.txt"},
      {Rec("RC").At(21, "05").At(96, "2400").At(100, "11"), "uma/RC/05/2400/RC05240011.txt"},
      {Rec("KS").At(12, "01234"), "uma/KS/KS01234.txt"},
      {Rec("CH").At(12, "05678"), "uma/CH/CH05678.txt"},
      {Rec("BN").At(12, "123456"), "uma/BN/BN123456.txt"},
      // The current breeder layout carries eight digits; the older one six.
      {Rec("BR", 545).At(12, "12345678"), "uma/BR/BR12345678.txt"},
      {Rec("BR", 537).At(12, "123456"), "uma/BR/BR123456.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Generic(StoredRecordPath(c.record, f)), c.path) << c.record.substr(0, 2);
  }
}

// staffApart moves KS to stf, and StaffRecordPath always uses the folder it is given. UM is not a
// staff type there.
TEST(StoredRecordPath, StaffRecordsFollowStaffDir) {
  const std::string ks = Rec("KS").At(12, "01234");
  EXPECT_EQ(Generic(StoredRecordPath(ks, Folders(true))), "stf/KS/KS01234.txt");
  EXPECT_EQ(Generic(StaffRecordPath(ks, "stf")), "stf/KS/KS01234.txt");
  EXPECT_EQ(StaffRecordPath(Rec("UM").Line(), "stf").status, StorePath::Status::NotStored);
}

// These types have no stored file, and an empty record also gives NotStored rather than BadPiece.
TEST(StoredRecordPath, TypesWithoutARowAreNotStored) {
  for (const char* type : {"HN", "SK", "HC", "YS", "WE", "WF", "JG"})
    EXPECT_EQ(StoredRecordPath(RaceRec(type, "1", "20240526"), Folders()).status,
              StorePath::Status::NotStored)
        << type;
  EXPECT_EQ(StoredRecordPath("", Folders()).status, StorePath::Status::NotStored);
}

// Real-time AV names add the horse number from offset 36. WE, a series type, and UM get no
// single-record path here.
TEST(RealtimeRecordPath, NamesAvAndJcByHorseAndSkipsSeriesTypes) {
  const StoreFolders f = Folders();
  EXPECT_EQ(Generic(RealtimeRecordPath(RaceRec("AV", "1", "20240526").At(36, "03"), f)),
            "odz/2024/20240526/AV20240526051103.txt");
  EXPECT_EQ(Generic(RealtimeRecordPath(SeRec("5", "20240526"), f)),
            "odz/2024/20240526/SE20240526051107.txt");
  EXPECT_EQ(Generic(RealtimeRecordPath(RaceRec("H6", "4", "20240526"), f)),
            "odz/2024/20240526/HQ202405260511.txt");
  EXPECT_EQ(RealtimeRecordPath(RaceRec("WE", "1", "20240526").Line(), f).status,
            StorePath::Status::NotStored);
  EXPECT_EQ(RealtimeRecordPath(Rec("UM").At(12, "2021105678").Line(), f).status,
            StorePath::Status::NotStored);
}

// The key is the file name without its extension: weather is keyed by date and course, odds by
// race. OddsSeries uses the same race key with .jra.
TEST(RealtimeSeriesPath, WeatherOddsAndTimeSeriesFiles) {
  const StoreFolders f = Folders();
  const SeriesPath we = RealtimeSeriesPath(RaceRec("WE", "1", "20240526"), SeriesKind::Weather, f);
  EXPECT_EQ(we.key, "WE2024052605");
  EXPECT_EQ(Generic(we.path), "odz/2024/20240526/WE2024052605.txt");
  const SeriesPath odz = RealtimeSeriesPath(RaceRec("O2", "1", "20240526"), SeriesKind::Odds, f);
  EXPECT_EQ(odz.key, "UO202405260511");
  EXPECT_EQ(Generic(odz.path), "odz/2024/20240526/UO202405260511.odz");
  const SeriesPath jra =
      RealtimeSeriesPath(RaceRec("O1", "1", "20240526"), SeriesKind::OddsSeries, f);
  EXPECT_EQ(Generic(jra.path), "odz/2024/20240526/ZO202405260511.jra");
}

// Bytes that would lead out of the store, or that are not what the piece holds, get no path.
TEST(StorePaths, RecordsWithUnsafeOrDamagedPiecesGetNoPath) {
  const StoreFolders f = Folders();
  struct Case {
    std::string record;
    const char* piece;
  };
  // Each record spoils one piece, and badPiece names that piece. The 30-byte RA ends before its
  // race key, so its date piece is reported.
  const Case cases[] = {
      {RaceRec("RA", "2", "20240524", "../../..", "05", "11"), "開催日"},
      {RaceRec("RA", "2", "20240524", "2024/526", "05", "11"), "開催日"},
      {RaceRec("RA", "2", "20240524", "2024\\526", "05", "11"), "開催日"},
      {RaceRec("RA", "2", "20240524", "20240526", "..", "11"), "競馬場コード"},
      {RaceRec("RA", "2", "20240524", "20240526", "/a", "11"), "競馬場コード"},
      {RaceRec("RA", "2", "20240524", "20240526", "0a", "11"), "競馬場コード"},
      {RaceRec("RA", "2", "20240524", "20240526", "05", "1 "), "レース番号"},
      {SeRec("2", "20240524", ".."), "馬番"},
      {Rec("UM").At(12, "../../x/.."), "血統登録番号"},
      {RaceRec("CK", "7", "20240527").At(28, "2021/05678"), "血統登録番号"},
      {Rec("RC").At(21, "..").At(96, "2400").At(100, "11"), "競馬場コード"},
      {Rec("RC").At(21, "05").At(96, "../.").At(100, "11"), "距離"},
      {Rec("KS").At(12, "..\\.."), "騎手コード"},
      {Rec("BR", 545).At(12, "123456/."), "生産者コード"},
      {Rec("RA", 30).Kubun("2"), "開催日"},  // too short to hold its race key
  };
  for (const Case& c : cases) {
    const StorePath p = StoredRecordPath(c.record, f);
    EXPECT_EQ(p.status, StorePath::Status::BadPiece) << c.record.substr(0, 40);
    EXPECT_EQ(p.badPiece, c.piece) << c.record.substr(0, 40);
    EXPECT_TRUE(p.file.empty());
  }
  // The other builders refuse too: a horse id with "/.", an AV horse number "/.", a lowercase odds
  // type and a course ".".
  EXPECT_FALSE(HorseEntryCopyPath(SeRec("7", "20240527", "07", "20211/.678"), f).Built());
  EXPECT_FALSE(RealtimeRecordPath(RaceRec("AV", "1", "20240526").At(36, "/."), f).Built());
  EXPECT_FALSE(RealtimeSeriesPath(RaceRec("O1", "1", "20240526").At(1, "o1"), SeriesKind::Odds, f)
                   .path.Built());
  EXPECT_FALSE(
      RealtimeSeriesPath(RaceRec("WE", "1", "20240526", "20240526", "."), SeriesKind::Weather, f)
          .path.Built());
}

// A staff name is the prefix, the type's digit count and a lowercase .txt. BR takes six or eight
// digits, BN only six, and UM is not a staff type.
TEST(IsStaffFileName, OnlyPrefixCodeAndTxt) {
  EXPECT_TRUE(IsStaffFileName("KS", "KS01234.txt"));
  EXPECT_TRUE(IsStaffFileName("BR", "BR123456.txt"));
  EXPECT_TRUE(IsStaffFileName("BR", "BR12345678.txt"));
  EXPECT_TRUE(IsStaffFileName("BN", "BN123456.txt"));
  for (const char* name : {"KS0123.txt", "KS01234.txt.tmp", "CH01234.txt", "KSabcde.txt",
                           "notes.txt", "KS01234.TXT", "KS.txt"})
    EXPECT_FALSE(IsStaffFileName("KS", name)) << name;
  EXPECT_FALSE(IsStaffFileName("BN", "BN12345678.txt"));
  EXPECT_FALSE(IsStaffFileName("UM", "UM123456.txt"));
}

}  // namespace
}  // namespace corvane
