// Where the program writes: beside itself when it may, else the user's configuration folder.
#include "core/user_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// An environment of its own, so the test never looks at (or writes into) the real home.
EnvironmentLookup Environment(std::map<std::string, fs::path> values) {
  return [values = std::move(values)](const char* name) -> std::optional<fs::path> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(UserFolder, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
  TempFolder program, home;
  EXPECT_EQ(UserFolder(program.path(), Environment({{"HOME", home.path()},
                                                    {"APPDATA", home.path()}})),
            program.path());
  // Nothing is made in the user's folders, and the probe file is gone again.
  EXPECT_TRUE(fs::is_empty(home.path()));
  EXPECT_TRUE(fs::is_empty(program.path()));
}

#ifndef _WIN32
// Folders nobody may write into, root included (tests may run as root, for whom a folder's
// permission bits change nothing).
std::vector<fs::path> ReadOnlyFolders(const TempFolder& scratch) {
  std::vector<fs::path> folders = {"/proc"};
  if (geteuid() != 0) {
    const fs::path locked = scratch / "locked";
    fs::create_directories(locked);
    chmod(locked.c_str(), 0555);
    folders.push_back(locked);
  }
  return folders;
}

TEST(UserFolder, AReadOnlyProgramFolderSendsTheUserToTheirConfigurationFolder) {
  TempFolder scratch, home, xdg;
  struct Case {
    std::map<std::string, fs::path> env;
    fs::path expected;
  };
  const Case cases[] = {
      {{{"HOME", home.path()}}, home.path() / ".config" / "corvane"},
      {{{"HOME", home.path()}, {"XDG_CONFIG_HOME", xdg.path()}}, xdg.path() / "corvane"},
      // A relative XDG_CONFIG_HOME is invalid and ignored.
      {{{"HOME", home.path()}, {"XDG_CONFIG_HOME", "relative/config"}},
       home.path() / ".config" / "corvane"},
  };
  for (const fs::path& program : ReadOnlyFolders(scratch)) {
    ASSERT_FALSE(IsWritableFolder(program)) << program;
    for (const Case& c : cases) {
      EXPECT_EQ(UserFolder(program, Environment(c.env)), c.expected) << program;
      EXPECT_TRUE(fs::is_directory(c.expected));
      EXPECT_TRUE(IsWritableFolder(c.expected));
    }
  }
  chmod((scratch / "locked").c_str(), 0755);
}

TEST(UserFolder, WithNoConfigurationFolderKnownTheProgramFolderStays) {
  // Writes there then fail where they happen, with the program's own messages.
  EXPECT_EQ(UserFolder("/proc", Environment({})), fs::path("/proc"));
}
#endif

TEST(UserConfigFolder, FollowsThePlatformsConvention) {
#ifdef _WIN32
  EXPECT_EQ(UserConfigFolder(Environment({{"APPDATA", "C:\\Users\\u\\AppData\\Roaming"}})),
            fs::path("C:\\Users\\u\\AppData\\Roaming") / "Corvane");
#else
  EXPECT_EQ(UserConfigFolder(Environment({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}})),
            fs::path("/cfg/corvane"));
  EXPECT_EQ(UserConfigFolder(Environment({{"HOME", "/home/u"}})),
            fs::path("/home/u/.config/corvane"));
#endif
  EXPECT_EQ(UserConfigFolder(Environment({})), std::nullopt);
}

}  // namespace
}  // namespace corvane
