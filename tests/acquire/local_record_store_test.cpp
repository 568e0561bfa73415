/*
 * Tests LocalRecordStore, which turns each downloaded record into one file under the store folders
 * of the Sandbox settings. It decides by kubun and creation date whether to write, replace, delete
 * or skip, and reports file errors and rejected records through the RecordingWindow. Most tests
 * build a fresh store for each call, so the decision rests only on the files on disk. The test
 * that reuses one store shows it still compares with files it wrote earlier in the same run. Each
 * file error gives one critical message: the path, an Err number and text, and for most errors
 * advice to check the disk.
 */
#include "acquire/local_record_store.h"

#include <gtest/gtest.h>

#include "acquire/error_info.h"
#include "acquire_fixture.h"
#include "core/recording_window.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

using testing::FileLines;
using testing::RaceRec;
using testing::ReadBytes;
using testing::Rec;
using testing::Sandbox;
using testing::SeRec;
using testing::WriteBytes;

// Store() builds a new store on every call from box.settings, so a settings change such as
// StaffDir applies to every store built after it.
class StoreTest : public ::testing::Test {
 protected:
  LocalRecordStore Store() { return LocalRecordStore(box.settings, window); }

  Sandbox box;
  RecordingWindow window;
};

// The file is named by the race pieces of the record, 20240526, 05 and 11, not by its creation
// date 20240524. The full file set shows that no temporary file is left beside it.
TEST_F(StoreTest, WritesTheRecordFollowedByCrLfAndLeavesNoTemporaryFile) {
  const Rec ra = RaceRec("RA", "2", "20240524");
  EXPECT_EQ(Store().StoreRecord(ra, "RACE"), StoreOutcome::Written);
  EXPECT_EQ(ReadBytes(box.DenDay() / "RA202405260511.txt"), ra.Bytes());
  EXPECT_EQ(box.Files(), std::set<std::string>{"store/RACE/2024/20240526/RA202405260511.txt"});
  EXPECT_TRUE(window.messages.empty());
}

// Replacement by creation date: the stored-data store keeps a record of the same date, the
// real-time store takes it.
TEST_F(StoreTest, NewerCreationDateReplacesAndEqualDateDiffersByStore) {
  // realtime picks both the store call and the folder (odz or den), and replaced is the expected
  // outcome.
  struct Case {
    bool realtime;
    const char* stored;
    const char* incoming;
    bool replaced;
  };
  const Case cases[] = {
      {false, "20240524", "20240525", true},  {false, "20240524", "20240524", false},
      {false, "20240524", "20240523", false}, {true, "20240524", "20240525", true},
      {true, "20240524", "20240524", true},   {true, "20240524", "20240523", false},
  };
  // Each case writes an old record marked OLD, then stores a kubun 3 record marked NEW. With equal
  // dates 20240524, the stored-data store keeps OLD (Unchanged) and the real-time store writes
  // NEW.
  for (const Case& c : cases) {
    const fs::path file = (c.realtime ? box.OdzDay() : box.DenDay()) / "RA202405260511.txt";
    // The marks at offset 40 let the file bytes show which of the two records survived.
    const std::string old = RaceRec("RA", "2", c.stored).At(40, "OLD").Bytes();
    WriteBytes(file, old);
    const Rec incoming = RaceRec("RA", "3", c.incoming).At(40, "NEW");
    LocalRecordStore store = Store();
    const StoreOutcome outcome =
        c.realtime ? store.StoreRealtimeRecord(incoming) : store.StoreRecord(incoming, "RACE");
    EXPECT_EQ(outcome, c.replaced ? StoreOutcome::Written : StoreOutcome::Unchanged)
        << c.realtime << c.stored << c.incoming;
    EXPECT_EQ(ReadBytes(file), c.replaced ? incoming.Bytes() : old);
  }
}

// One store run that makes the folders itself still compares with what it wrote there
// earlier in the run: a later record of the same race and runner, then an older one.
TEST_F(StoreTest, FoldersMadeInTheRunStillCompareWithTheirOwnFiles) {
  // One store serves every call, so it must compare with files it created itself in this run.
  // Trace: first (0527) is written, older (0526) is Unchanged, newer (0528) replaces it, and first
  // again is Unchanged.
  LocalRecordStore store = Store();
  const Rec first = SeRec("7", "20240527").At(60, "FIRST");
  const Rec newer = SeRec("7", "20240528").At(60, "NEWER");
  const Rec older = SeRec("7", "20240526").At(60, "OLDER");
  const fs::path file = box.DenDay() / "SE20240526051107.txt";
  // The horse copy goes under uma/UM/<year of the horse id>/<horse id>, and its name joins the
  // horse id, the race key and the horse number 07.
  const fs::path copy = box.Uma() / "UM" / "2021" / "2021105678" / "SE202110567820240526051107.txt";
  EXPECT_EQ(store.StoreRecord(first, "RCVN"), StoreOutcome::Written);
  EXPECT_EQ(store.StoreRecord(older, "RCVN"), StoreOutcome::Unchanged);
  EXPECT_EQ(ReadBytes(file), first.Bytes());
  EXPECT_EQ(ReadBytes(copy), first.Bytes());
  EXPECT_EQ(store.StoreRecord(newer, "RCVN"), StoreOutcome::Written);
  EXPECT_EQ(store.StoreRecord(first, "RCVN"), StoreOutcome::Unchanged);
  EXPECT_EQ(ReadBytes(file), newer.Bytes());
  EXPECT_EQ(ReadBytes(copy), newer.Bytes());
  // A file deleted and stored again in the same folder.
  EXPECT_EQ(store.StoreRecord(SeRec("0", "20240529"), "RCVN"), StoreOutcome::Deleted);
  EXPECT_EQ(store.StoreRecord(first, "RCVN"), StoreOutcome::Written);
  EXPECT_EQ(store.StoreRecord(older, "RCVN"), StoreOutcome::Unchanged);
  EXPECT_EQ(ReadBytes(copy), first.Bytes());
  EXPECT_TRUE(window.messages.empty());
}

// The last line (0520) is older than the incoming 0525, but the first line (0530) is newer.
// Written shows that only the last line is compared, and the result holds the single new record.
TEST_F(StoreTest, ComparesWithTheLastLineAndRewritesToOneLine) {
  const fs::path file = box.DenDay() / "RA202405260511.txt";
  WriteBytes(file, RaceRec("RA", "2", "20240530").Bytes() + RaceRec("RA", "2", "20240520").Bytes());
  const Rec incoming = RaceRec("RA", "3", "20240525");
  EXPECT_EQ(Store().StoreRecord(incoming, "RACE"), StoreOutcome::Written);
  EXPECT_EQ(ReadBytes(file), incoming.Bytes());
}

// The 300000 trailing bytes make the file longer than any record, so it is replaced without a date
// comparison.
TEST_F(StoreTest, ARecordFileLongerThanAnyRecordIsDamagedAndReplaced) {
  const fs::path file = box.DenDay() / "RA202405260511.txt";
  // Read as a record, its last line would have a creation date later than any.
  WriteBytes(file, RaceRec("RA", "2", "20240524").Bytes() + std::string(300000, 'x'));
  const Rec incoming = RaceRec("RA", "3", "20240525");
  EXPECT_EQ(Store().StoreRecord(incoming, "RACE"), StoreOutcome::Written);
  EXPECT_EQ(ReadBytes(file), incoming.Bytes());
}

// The second and third deletes find no file and still report Deleted in both stores, creating
// nothing.
TEST_F(StoreTest, KubunZeroDeletesAndChangesNothingWhenTheFileIsMissing) {
  const fs::path file = box.DenDay() / "HR202405260511.txt";
  WriteBytes(file, RaceRec("HR", "1", "20240526").Bytes());
  EXPECT_EQ(Store().StoreRecord(RaceRec("HR", "0", "20240527"), "RACE"), StoreOutcome::Deleted);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Store().StoreRecord(RaceRec("HR", "0", "20240527"), "RACE"), StoreOutcome::Deleted);
  EXPECT_EQ(Store().StoreRealtimeRecord(RaceRec("HR", "0", "20240527")), StoreOutcome::Deleted);
  EXPECT_TRUE(box.Files().empty());
  EXPECT_TRUE(window.messages.empty());
}

// RA and SE records of kubun 1 return NotStored and leave no file, while the same RA with kubun 2
// is written.
TEST_F(StoreTest, RunnerNamesOfKubunOneAreNotStored) {
  EXPECT_EQ(Store().StoreRecord(RaceRec("RA", "1", "20240523"), "RACE"), StoreOutcome::NotStored);
  EXPECT_EQ(Store().StoreRecord(SeRec("1", "20240523"), "RACE"), StoreOutcome::NotStored);
  EXPECT_TRUE(box.Files().empty());
  EXPECT_EQ(Store().StoreRecord(RaceRec("RA", "2", "20240524"), "RACE"), StoreOutcome::Written);
  EXPECT_TRUE(fs::exists(box.DenDay() / "RA202405260511.txt"));
}

// Only RCVN and TCVN requests with kubun 7, 9, A or B write the horse copy. The day file is
// written in every case.
TEST_F(StoreTest, HorseCopyOfEntriesOnlyFromHorseDownloadsOfFinalKubuns) {
  const fs::path copy = box.Uma() / "UM" / "2021" / "2021105678" /
                        "SE2021105678202405260511"
                        "07.txt";
  struct Case {
    const char* dataspec;
    const char* kubun;
    bool copied;
  };
  const Case cases[] = {
      {"RACE", "7", false}, {"TOKU", "7", false}, {"RCVN", "7", true},  {"TCVN", "9", true},
      {"RCVN", "A", true},  {"TCVN", "B", true},  {"RCVN", "5", false}, {"RCVN", "2", false},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty store; otherwise a copy from an earlier case would make
    // exists(copy) true.
    fs::remove_all(box.Root() / "store");
    const Rec se = SeRec(c.kubun, "20240527");
    Store().StoreRecord(se, c.dataspec);
    EXPECT_TRUE(fs::exists(box.DenDay() / "SE20240526051107.txt")) << c.dataspec << c.kubun;
    EXPECT_EQ(fs::exists(copy), c.copied) << c.dataspec << c.kubun;
    if (c.copied) {
      EXPECT_EQ(ReadBytes(copy), se.Bytes());
    }
  }
  // Kubun 0 from a horse download deletes the copy too.
  Store().StoreRecord(SeRec("0", "20240528"), "RCVN");
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(fs::exists(box.DenDay() / "SE20240526051107.txt"));
}

// With the default StaffDir, StoreRecord puts KS under uma while StoreStaffRecord uses stf. After
// StaffDir = 1, StoreRecord sends CH to stf and never makes uma/CH.
TEST_F(StoreTest, StaffRecordsGoWhereStaffDirSays) {
  const Rec ks = Rec("KS").Kubun("1").Made("20240520").At(12, "01234");
  Store().StoreRecord(ks, "RCVN");
  EXPECT_TRUE(fs::exists(box.Uma() / "KS" / "KS01234.txt"));
  Store().StoreStaffRecord(ks);
  EXPECT_TRUE(fs::exists(box.Stf() / "KS" / "KS01234.txt"));

  box.settings.StaffDir = 1;
  const Rec ch = Rec("CH").Kubun("1").Made("20240520").At(12, "05678");
  Store().StoreRecord(ch, "RCVN");
  EXPECT_TRUE(fs::exists(box.Stf() / "CH" / "CH05678.txt"));
  EXPECT_FALSE(fs::exists(box.Uma() / "CH"));
  EXPECT_EQ(Store().StoreStaffRecord(RaceRec("RA", "2", "20240524")), StoreOutcome::NotStored);
}

// Naming by six digits would send both 12345601 and 12345602 to BR123456.txt. The 545-length
// record is named by eight digits and the 537-length one by six.
TEST_F(StoreTest, BreedersOfBothLayoutsKeepSeparateFiles) {
  // Two breeders whose eight-digit codes share their first six digits.
  const Rec a = Rec("BR", 545).Kubun("1").Made("20240520").At(12, "12345601");
  const Rec b = Rec("BR", 545).Kubun("1").Made("20240520").At(12, "12345602");
  Store().StoreStaffRecord(a);
  Store().StoreStaffRecord(b);
  EXPECT_EQ(ReadBytes(box.Stf() / "BR" / "BR12345601.txt"), a.Bytes());
  EXPECT_EQ(ReadBytes(box.Stf() / "BR" / "BR12345602.txt"), b.Bytes());
  const Rec old = Rec("BR", 537).Kubun("1").Made("20240520").At(12, "654321");
  Store().StoreStaffRecord(old);
  EXPECT_EQ(ReadBytes(box.Stf() / "BR" / "BR654321.txt"), old.Bytes());
}

// Whatever the key bytes hold, nothing is written or deleted outside the four folders, and
// nothing at all for the damaged record.
TEST_F(StoreTest, RecordsWithUnsafePiecesWriteNothingAndAreCounted) {
  // These decoys sit where an escaping path could land. The final file set proves they were
  // neither overwritten nor deleted.
  WriteBytes(box.Root() / "victim.txt", "keep");
  WriteBytes(box.Root() / "2024" / "x" / "RA202405260511.txt", "keep");
  // Each record carries ".." or path separators in a key piece: the date, course, horse number,
  // jockey code or horse id.
  const std::string records[] = {
      RaceRec("RA", "2", "20240524", "../../..", "05", "11"),
      RaceRec("RA", "0", "20240524", "../../..", "05", "11"),
      RaceRec("RA", "2", "20240524", "20240526", "..", "11"),
      SeRec("7", "20240527", "07", "../../../."),
      Rec("KS").Kubun("0").At(12, "../.."),
      Rec("UM").Kubun("1").At(12, "..\\..\\vic"),
  };
  LocalRecordStore store = Store();
  // Six StoreRecord calls, one StoreStaffRecord and three StoreRealtimeRecord calls add up to the
  // 10 rejections counted below.
  for (const std::string& r : records)
    EXPECT_EQ(store.StoreRecord(r, "RCVN"), StoreOutcome::Rejected) << r.substr(0, 30);
  EXPECT_EQ(store.StoreStaffRecord(Rec("KS").Kubun("1").At(12, "/etc/")), StoreOutcome::Rejected);
  EXPECT_EQ(store.StoreRealtimeRecord(records[0]), StoreOutcome::Rejected);
  EXPECT_EQ(store.StoreRealtimeRecord(RaceRec("AV", "1", "20240526").At(36, "..")),
            StoreOutcome::Rejected);
  // The date piece "2024.526" has no separator, yet it is rejected: pieces are checked for what
  // they hold, not only for separators.
  EXPECT_EQ(store.StoreRealtimeRecord(RaceRec("RA", "2", "20240524", "2024.526", "05", "11")),
            StoreOutcome::Rejected);
  EXPECT_EQ(box.Files(), (std::set<std::string>{"2024/x/RA202405260511.txt", "victim.txt"}));
  // Rejections raise no message as they happen. ReportRejected then shows one critical message
  // with the count and a type and piece, here RA and its date.
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(store.RejectedCount(), 10);
  EXPECT_TRUE(store.ReportRejected());
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].icon, MessageIcon::Critical);
  EXPECT_NE(window.messages[0].text.find("10 件"), std::string::npos);
  EXPECT_NE(window.messages[0].text.find("RA の開催日"), std::string::npos);
  // The second call returns false, so the report appears only once.
  EXPECT_FALSE(store.ReportRejected());
}

// The fault scope makes creating the temporary file for this path fail. The old bytes stay, and
// the message starts with the path and "Err " and ends with the disk advice.
TEST_F(StoreTest, FailedWriteKeepsTheOldFileAndReportsWithTheDiskLines) {
  const fs::path file = box.DenDay() / "RA202405260511.txt";
  const std::string old = RaceRec("RA", "2", "20240520").Bytes();
  WriteBytes(file, old);
  // The temporary file cannot be created.
  testing::FileFaultScope fault(file, FileStep::Create, std::errc::is_a_directory);
  EXPECT_EQ(Store().StoreRecord(RaceRec("RA", "3", "20240525"), "RACE"), StoreOutcome::Failed);
  EXPECT_EQ(ReadBytes(file), old);
  ASSERT_EQ(window.messages.size(), 1u);
  const std::string& text = window.messages[0].text;
  EXPECT_EQ(window.messages[0].icon, MessageIcon::Critical);
  EXPECT_TRUE(text.starts_with(PathText(file) + "\nErr ")) << text;
  EXPECT_NE(text.find("\n\nハードディスクの異常が考えられます\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("ハードディスクのプロパティ－エラーチェックを実行してください"));
}

// A file named 2024 blocks the year folder. The message adds Err 76 and a line naming both the
// folder and the file in the way.
TEST_F(StoreTest, AFolderThatCannotBeMadeIsReportedWithWhatIsInTheWay) {
  // The year folder's name is taken by a file: "path not found" alone would hide that.
  WriteBytes(box.Den() / "2024", "not a folder");
  EXPECT_EQ(Store().StoreRecord(RaceRec("RA", "2", "20240524"), "RACE"), StoreOutcome::Failed);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text,
            PathText(box.DenDay() / "RA202405260511.txt") + "\nErr 76 パスが見つかりません。\n" +
                "フォルダ " + PathText(box.DenDay()) + " を作れません: 同じ名前のファイル " +
                PathText(box.Den() / "2024") + " があります");
}

// Errs 53 and 52 get the disk advice, while Err 61 (no space) does not. A reason goes on its own
// line before the advice. DescribeError maps no space to 61 and a missing file or folder to 76.
TEST(FileErrorMessage, DiskAdviceForFileErrorsAndBadFileNames) {
  const std::string advice =
      "\n\nハードディスクの異常が考えられます\nファイルシステムエラーを自動修復をチェック\n"
      "不良セクタをスキャンし回復するをチェック\nハードディスクのプロパティ－エラーチェックを実行"
      "してください";
  EXPECT_EQ(FileErrorMessage("a.txt", {53, "ファイルが見つかりません。"}),
            "a.txt\nErr 53 ファイルが見つかりません。" + advice);
  EXPECT_EQ(FileErrorMessage("a.txt", {52, "名前が不正"}), "a.txt\nErr 52 名前が不正" + advice);
  EXPECT_EQ(FileErrorMessage("a.txt", {61, "ディスクの空き容量が不足しています。"}),
            "a.txt\nErr 61 ディスクの空き容量が不足しています。");
  EXPECT_EQ(FileErrorMessage("a.txt", {53, "ファイルが見つかりません。"}, "理由"),
            "a.txt\nErr 53 ファイルが見つかりません。\n理由" + advice);
  EXPECT_EQ(DescribeError(std::make_error_code(std::errc::no_space_on_device)).number, 61);
  EXPECT_EQ(DescribeError(std::make_error_code(std::errc::no_such_file_or_directory)).number, 76);
}

}  // namespace
}  // namespace corvane
