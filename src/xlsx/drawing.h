// The drawing part of a worksheet (SpreadsheetML drawing): the shapes laid over the cells,
// each anchored to cell corners. The engine adds chart frames to it; the shapes a workbook
// already held are kept as they are.
#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::xlsx {

// Where a frame lies: from the top-left corner of (row1, column1) to the top-left corner of
// (row2, column2), rows and columns from 1.
struct CellAnchor {
  int row1 = 1, column1 = 1, row2 = 1, column2 = 1;
};

class DrawingPart {
 public:
  DrawingPart();  // an empty drawing
  // Reads an existing drawing part; throws Error naming `file` when it is damaged.
  void Load(const std::string& xml, const std::filesystem::path& file, const std::string& part);
  // Removes the frames called `name`; returns the relationship ids of the charts they showed.
  std::vector<std::string> RemoveFramesNamed(std::string_view name);
  // Adds a frame called `name` showing the chart of relationship `chartId`.
  void AddChartFrame(const CellAnchor& anchor, std::string_view name, std::string_view chartId);
  std::string ToXml() const;

 private:
  pugi::xml_document document_;
};

}  // namespace corvane::xlsx
