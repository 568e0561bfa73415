// Test fixtures for readers: a record of a given length, blanks throughout, text placed at
// 1-based byte positions as CP932, CR LF in the last two bytes; and a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "records/sjis.h"

namespace corvane::testing {

class RecordBytes {
 public:
  RecordBytes(std::size_t length, std::string_view type) : bytes_(length, ' ') {
    bytes_[length - 2] = '\r';
    bytes_[length - 1] = '\n';
    Put(1, type);
  }

  // Places `text` (UTF-8) at byte `pos`; the text must fit before the closing CR LF.
  RecordBytes& Put(std::size_t pos, std::string_view text) {
    const std::string cp = Utf8ToCp932(text);
    EXPECT_GE(pos, 1u);
    EXPECT_LE(pos - 1 + cp.size(), bytes_.size() - 2) << "text at " << pos << " overruns";
    bytes_.replace(pos - 1, cp.size(), cp);
    return *this;
  }
  // The standard race key at bytes 12-27, shifted by `offset`.
  RecordBytes& RaceKey(std::string_view date, std::string_view course, std::string_view kaiji,
                       std::string_view nichi, std::string_view race, std::size_t offset = 0) {
    Put(12 + offset, date).Put(20 + offset, course).Put(22 + offset, kaiji);
    Put(24 + offset, nichi).Put(26 + offset, race);
    return *this;
  }

  const std::string& str() const { return bytes_; }
  operator const std::string&() const { return bytes_; }

 private:
  std::string bytes_;
};

// A folder of its own per test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> serial{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("corvane_" + std::string(info ? info->name() : "test") + "_" +
             std::to_string(std::random_device{}()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const auto p = path_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace corvane::testing
