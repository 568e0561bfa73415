#include "acquire/fresh_folders.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;

TEST(FreshFolders, OnlyUnwrittenNamesDirectlyInAKeptFolderAreKnownAbsent) {
  FreshFolders fresh;
  EXPECT_FALSE(fresh.KnownAbsent("/s/a/x.txt"));  // nothing made yet
  fresh.Made("/s/a");
  struct Case {
    const char* file;
    bool absent;
  };
  const Case cases[] = {
      {"/s/a/x.txt", true},
      {"/s/a//y.txt", true},         // the same folder, spelled with two separators
      {"/s/ab/x.txt", false},        // a folder whose name begins like it
      {"/s/a/sub/x.txt", false},     // a folder below it: not made here
      {"/s/x.txt", false},           // the folder above it
      {"/s/a/", false},              // no file name
      {"x.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(fresh.KnownAbsent(c.file), c.absent) << c.file;

  fresh.Written("/s/a/x.txt");
  EXPECT_FALSE(fresh.KnownAbsent("/s/a/x.txt"));
  EXPECT_FALSE(fresh.KnownAbsent("/s/a//x.txt"));
  EXPECT_TRUE(fresh.KnownAbsent("/s/a/y.txt"));
  // Made again (after it was removed), it holds nothing.
  fresh.Made("/s/a/");
  EXPECT_TRUE(fresh.KnownAbsent("/s/a/x.txt"));
#ifdef _WIN32
  fresh.Made("C:/S/A");
  fresh.Written("c:\\s\\a\\x.txt");
  EXPECT_FALSE(fresh.KnownAbsent("C:/S/A/X.TXT"));
  EXPECT_TRUE(fresh.KnownAbsent("C:/S/A/Y.TXT"));
#endif
}

TEST(FreshFolders, OnlyTheLatestUsedFoldersAreKept) {
  FreshFolders fresh;
  fresh.Made("/s/day");
  for (int horse = 0; horse < 10; ++horse) {
    const fs::path folder = "/s/horse" + std::to_string(horse);
    fresh.Made(folder);
    // The day folder is used between the horses, so it stays.
    EXPECT_TRUE(fresh.KnownAbsent("/s/day/SE" + std::to_string(horse) + ".txt"));
    fresh.Written("/s/day/SE" + std::to_string(horse) + ".txt");
  }
  EXPECT_FALSE(fresh.KnownAbsent("/s/day/SE3.txt"));
  EXPECT_TRUE(fresh.KnownAbsent("/s/horse9/UM.txt"));
  // Folders pushed out are looked into again as any other.
  EXPECT_FALSE(fresh.KnownAbsent("/s/horse0/UM.txt"));
  EXPECT_FALSE(fresh.KnownAbsent("/s/horse" + std::to_string(9 - FreshFolders::kKept + 1) +
                                 "/UM.txt"));
}

}  // namespace
}  // namespace corvane
