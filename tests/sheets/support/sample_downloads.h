// The store of a sheet test filled the way a user fills it: the sample archive written, the
// download buttons run on it; and a settings file naming the store's folders, for the tests
// that drive the command line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "acquire/download_commands.h"
#include "acquire/week_race_list.h"
#include "jvlink/archive_jv_link.h"
#include "shell/settings_file.h"
#include "tests/sheets/support/sheet_store.h"
#include "tests/xlsx/workbook_test_support.h"
#include "tools/sample_archive.h"

namespace corvane::testing {

// Writes the sample archive of `options` ("archive" in the store's folder when it names no
// folder) and runs `buttons` on it in order, as of `options.today`. The archive's summary;
// nothing after reporting the first download that failed.
inline std::optional<SampleSummary> DownloadSample(RaceSheetStore& store, SampleOptions options,
                                                   std::initializer_list<int> buttons,
                                                   std::string_view softwareId = kSoftwareId) {
  if (options.archive.empty()) options.archive = store.folder.path() / "archive";
  const SampleSummary summary = WriteSampleArchive(options);
  ArchiveJvLink link(options.archive);
  WeekRaceList week;
  for (int button : buttons)
    if (!RunDownloadCommand(button, link, store.settings, store.window, week, softwareId, options.today)) {
      ADD_FAILURE() << "download " << button;
      return std::nullopt;
    }
  return summary;
}

// A settings file at `ini` (made when missing) whose five folders are those of `settings`.
inline bool WriteFolderSettings(const std::filesystem::path& ini, const Settings& settings) {
  if (!EnsureSettingsFile(ini)) return false;
  for (int i = 0; i < 5; ++i)
    if (!WriteIniValue(ini, "Dir Directory", kFolderKeys[i], FolderField(settings, i))) return false;
  return true;
}

// A suite of tests over one store of type `Store`, filled once for the suite (the archive and
// the downloads take a while) by `Suite::Fill`, the suite's own or Store::Fill; each suite
// class has a store of its own. Without openpyxl every test is skipped.
template <class Suite, class Store>
class SharedStoreSuite : public ::testing::Test {
 protected:
  static bool Fill(Store& store) { return store.Fill(); }

  static void SetUpTestSuite() {
    if (!OpenpyxlAvailable()) return;
    shared_ = new Store;
    if (!Suite::Fill(*shared_)) {
      delete shared_;
      shared_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    if (!OpenpyxlAvailable()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl is not installed";
    ASSERT_NE(shared_, nullptr) << "the sample store could not be filled";
  }

  inline static Store* shared_ = nullptr;
};

}  // namespace corvane::testing
