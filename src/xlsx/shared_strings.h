// The workbook's shared string table. Strings already in the file keep their index and their
// rich text; new strings are appended and equal plain strings are shared through a hash.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane::xlsx {

class SharedStrings {
 public:
  void Load(const std::string& xml, const std::filesystem::path& file, const std::string& part);
  // Index of `text` (clean XML text), appended when new.
  uint32_t Intern(std::string_view text);
  // The plain text of entry `index` ("" when out of range).
  const std::string& Text(uint32_t index) const;
  size_t size() const { return texts_.size(); }
  bool modified() const { return texts_.size() > loaded_; }
  std::string ToXml() const;

 private:
  pugi::xml_document document_;  // the loaded part: its entries are written back as they were
  std::vector<pugi::xml_node> loadedEntries_;
  size_t loaded_ = 0;
  std::deque<std::string> texts_;  // stable addresses: the index keys point into them
  std::unordered_map<std::string_view, uint32_t> index_;
};

}  // namespace corvane::xlsx
