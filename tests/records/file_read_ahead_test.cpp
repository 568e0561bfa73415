#include "records/file_read_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// More files than are read ahead, so slots are used again; among them files the caller must
// read itself. The caller keeps each file's bytes a while before it checks them, so a slot
// written again too early would show.
TEST(FileReadAhead, HandsOutEveryFileInOrderAndLeavesTheOddOnesToTheCaller) {
  testing::TempFolder folder;
  constexpr std::size_t kLimit = 100;
  std::vector<fs::path> files;
  std::vector<std::string> expected;  // "" where nothing is held
  for (std::size_t i = 0; i < 3 * FileReadAhead::kAhead + 5; ++i) {
    const fs::path file = folder / ("f" + std::to_string(i) + ".txt");
    std::string bytes = "record " + std::to_string(i) + std::string(i % 7, '*');
    switch (i % 50) {
      case 10:  // missing
        bytes.clear();
        break;
      case 20:  // a folder of that name
        fs::create_directory(file);
        bytes.clear();
        break;
      case 30:  // larger than the limit
        folder.Write(file.filename().string(), std::string(kLimit + 1, 'x'));
        bytes.clear();
        break;
      case 40:  // exactly the limit
        bytes = std::string(kLimit, 'y');
        [[fallthrough]];
      default:
        folder.Write(file.filename().string(), bytes);
    }
    files.push_back(file);
    expected.push_back(bytes);
  }
  FileReadAhead ahead(files, kLimit);
  ASSERT_EQ(ahead.Files(), files);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string* bytes = ahead.Next();
    if (i < FileReadAhead::kAhead + 5) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (expected[i].empty()) {
      EXPECT_EQ(bytes, nullptr) << i;
    } else {
      ASSERT_NE(bytes, nullptr) << i;
      EXPECT_EQ(*bytes, expected[i]) << i;
    }
  }
  EXPECT_EQ(ahead.Next(), nullptr);
  EXPECT_EQ(ahead.Next(), nullptr);
}

TEST(FileReadAhead, StopsWhenTheCallerLeavesEarlyOrHasNothingToRead) {
  testing::TempFolder folder;
  std::vector<fs::path> files;
  for (int i = 0; i < 500; ++i) files.push_back(folder.Write("f" + std::to_string(i), "x"));
  for (const std::size_t taken : {std::size_t{0}, std::size_t{3}}) {
    FileReadAhead ahead(files, 10);
    for (std::size_t i = 0; i < taken; ++i) ASSERT_NE(ahead.Next(), nullptr);
  }  // each is gone without reading on to the end
  FileReadAhead none({}, 10);
  EXPECT_EQ(none.Next(), nullptr);
}

}  // namespace
}  // namespace corvane
