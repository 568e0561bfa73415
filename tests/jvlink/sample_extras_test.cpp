// The sample's records for the horse-history and special-registration sheets, as the
// downloads deliver them: long careers, a run from bracket 0, next Saturday's entries with
// their jockey changes, the jump race and the long registration list, and the market prices
// in their other forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "jvlink/archive_jv_link.h"
#include "jvlink/line_file.h"
#include "records/jv_tok.h"
#include "records/v_shijyo.h"
#include "tests/support/temp_folder.h"
#include "tools/sample_archive.h"
#include "tools/sample_extras.h"
#include "tools/sample_world.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The sample archive is written for this day, and the realtime news file under 0B14 is named after
// it with ".txt" added.
constexpr const char* kToday = "20261212";

// Reads every line through LineFile; a file that fails to open gives an empty vector instead of a
// failure, so a caller that counts lines then sees zero.
std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> out;
  LineFile f;
  std::string line;
  if (f.Open(path))
    while (f.Next(line)) out.push_back(line);
  return out;
}

class SampleExtras : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so every test reads the same archive and master folders that
  // this call writes; Download reads folder_/archive and the HS test walks folder_/master.
  static void SetUpTestSuite() {
    folder_ = new testing::TempFolder();
    WriteSampleArchive({folder_->path() / "archive", kToday, folder_->path() / "master"});
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  // Opens the archive for one dataspec and busy-waits until JVStatus reaches the download count.
  // It then reads until JVRead returns 0 or an error code, stepping over -1, which marks the
  // change to the next file.
  static std::vector<std::string> Download(const std::string& dataspec) {
    ArchiveJvLink link(folder_->path() / "archive");
    EXPECT_EQ(link.JVInit("UNKNOWN"), 0);
    int reads = 0, downloads = 0;
    std::string last;
    EXPECT_EQ(link.JVOpen(dataspec, "20260101000000", 2, reads, downloads, last), 0) << dataspec;
    // Empty loop body: it spins until the status catches up and has no timeout.
    while (link.JVStatus() < downloads) {
    }
    std::vector<std::string> out;
    std::string buffer(JvLink::kReadBufferSize, '\0'), file;
    for (;;) {
      const int r = link.JVRead(buffer, buffer.size(), file);
      // Only the first r bytes belong to this record; the rest of the buffer can still hold bytes
      // from a longer earlier record.
      if (r > 0) out.push_back(buffer.substr(0, static_cast<std::size_t>(r)));
      else if (r != -1) break;
    }
    link.JVClose();
    return out;
  }
  static testing::TempFolder* folder_;
};
testing::TempFolder* SampleExtras::folder_ = nullptr;

// Joins the eight characters from offset 11 with two from offset 19 and two from offset 25. The
// tests compare the first eight with entryDate and the two at 19 with entryCourse, so RA, SE, TK
// and JC records from the same race get equal keys.
std::string Key(const std::string& r) { return r.substr(11, 8) + r.substr(19, 2) + r.substr(25, 2); }

TEST_F(SampleExtras, HorsesCarryLongCareersAndOneRunFromBracketZero) {
  const SampleWorld world = BuildSampleWorld(kToday);
  const SampleExtraPlaces places = SampleExtrasOf(world);
  const std::string veteran = world.horses[static_cast<std::size_t>(places.veteran)].ketto;
  const std::string seven = world.horses[static_cast<std::size_t>(places.sevenRuns)].ketto;
  std::map<std::string, int> finalRuns;
  std::set<std::string> raceKeys;
  int bracketZero = 0;
  for (const std::string& r : Download("TCVN")) {
    if (r.starts_with("RA")) raceKeys.insert(Key(r));
    // Only SE records with '7' at offset 2 count as runs here; RA keys are collected from every
    // record before this filter.
    if (!r.starts_with("SE") || r[2] != '7') continue;
    ++finalRuns[r.substr(30, 10)];
    // A '0' at offset 27 is the bracket-zero case; the test expects exactly one such run, and it
    // must be the veteran's.
    if (r[27] == '0') {
      ++bracketZero;
      EXPECT_EQ(r.substr(30, 10), veteran);
    }
  }
  EXPECT_GE(finalRuns[veteran], 30);
  EXPECT_EQ(finalRuns[seven], 7);
  EXPECT_EQ(bracketZero, 1);
  // Every delivered run has its race.
  for (const std::string& r : Download("TCVN")) {
    if (!r.starts_with("SE") || r[2] != '7') continue;
    EXPECT_TRUE(raceKeys.count(Key(r))) << Key(r);
  }
}

TEST_F(SampleExtras, NextSaturdayHasEntriesWithJockeyChangesInThisSaturdaysNews) {
  const SampleWorld world = BuildSampleWorld(kToday);
  const SampleExtraPlaces places = SampleExtrasOf(world);
  int entries = 0;
  std::set<std::string> entryKeys;
  for (const std::string& r : Download("TCVN"))
    if ((r.starts_with("RA") || r.starts_with("SE")) && r.substr(11, 8) == places.entryDate) {
      EXPECT_EQ(r[2], '2');
      EXPECT_EQ(r.substr(19, 2), places.entryCourse);
      if (r.starts_with("RA")) ++entries;
      else entryKeys.insert(Key(r) + r.substr(28, 2));
    }
  // Twelve RA records carry the entry date, and each of them, like each SE record, must have '2'
  // at offset 2 and the entry course.
  EXPECT_EQ(entries, 12);
  int changes = 0;
  // Each JC record for the entry date must match an SE entry by race key plus the two characters
  // at its offset 35, which are compared with the SE record's offset 28.
  for (const std::string& r : Lines(folder_->path() / "archive" / "realtime" / "0B14" / (std::string(kToday) + ".txt")))
    if (r.starts_with("JC") && r.substr(11, 8) == places.entryDate) {
      ++changes;
      EXPECT_TRUE(entryKeys.count(Key(r) + r.substr(35, 2))) << Key(r);
    }
  EXPECT_EQ(changes, 3);
}

TEST_F(SampleExtras, SpecialRegistrationsOfAJumpRaceAndALongList) {
  const SampleWorld world = BuildSampleWorld(kToday);
  const SampleExtraPlaces places = SampleExtrasOf(world);
  std::map<std::string, std::string> tk;
  // Keyed by race; a later TOKU record with the same key replaces the earlier one.
  for (const std::string& r : Download("TOKU")) tk[Key(r)] = r;
  ASSERT_TRUE(tk.count(places.jumpKey));
  ASSERT_TRUE(tk.count(places.longListKey));

  JvTok jump;
  jump.SetRecord(tk[places.jumpKey]);
  EXPECT_EQ(jump.TrackRyaku(), "障");
  EXPECT_EQ(jump.Course(), "  ");
  const int horses = jump.TosuCount();
  EXPECT_EQ(horses, 13);
  EXPECT_EQ(jump.UmaKetto(horses), "0000000000");
  EXPECT_NE(jump.UmaKetto(horses - 1), "0000000000");

  JvTok list;
  list.SetRecord(tk[places.longListKey]);
  EXPECT_GE(list.TosuCount(), 60);
}

TEST_F(SampleExtras, MarketPricesInTheirOtherForms) {
  std::multiset<std::string> prices;
  std::multiset<std::size_t> lengths;
  // Each HS file in the master tree must hold exactly one line. vSHIJYO opens the same file, and
  // multisets let the checks count how many files gave each price and line length.
  for (const auto& e : fs::recursive_directory_iterator(folder_->path() / "master"))
    if (e.path().filename().string().starts_with("HS")) {
      const std::vector<std::string> lines = Lines(e.path());
      ASSERT_EQ(lines.size(), 1u);
      vSHIJYO hs;
      ASSERT_TRUE(hs.Jv_Open(e.path()));
      prices.insert(hs.GetMoney());
      lengths.insert(lines[0].size());
    }
  EXPECT_EQ(prices.count("155.5万"), 1u);
  EXPECT_EQ(prices.count("0"), 1u);
  EXPECT_EQ(prices.count("1,234.6万"), 1u);
  EXPECT_EQ(lengths.count(196), 1u);
}

}  // namespace
}  // namespace corvane
