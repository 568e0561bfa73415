// Record bytes for reader tests: CP932 text placed at 1-based byte positions of a record of
// fixed length, half-width blanks elsewhere, CR LF in the last two bytes. Tests place fields
// at the positions of the published layout, not through the readers' member tables, so a
// wrong table entry shows.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "records/sjis.h"

namespace corvane::testing {

class PlacedRecord {
 public:
  PlacedRecord(std::string_view type, std::size_t length) : bytes_(length, ' ') {
    bytes_[length - 2] = '\r';
    bytes_[length - 1] = '\n';
    Put(1, type);
  }

  // Places `text` (UTF-8, written as CP932) at byte `pos`; a field must not run into CR LF.
  PlacedRecord& Put(std::size_t pos, std::string_view text) {
    const std::string cp = Utf8ToCp932(text);
    EXPECT_LE(pos - 1 + cp.size(), bytes_.size() - 2) << "field at " << pos << " too long";
    bytes_.replace(pos - 1, cp.size(), cp);
    return *this;
  }

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A fresh folder per test, removed afterwards.
class RecordFolder {
 public:
  RecordFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "corvane_records_";
    if (info) name += std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~RecordFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  RecordFolder(const RecordFolder&) = delete;
  RecordFolder& operator=(const RecordFolder&) = delete;

  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path p = path_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace corvane::testing
