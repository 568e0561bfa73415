/*
 * Tests the A1-style address helpers: column numbers to letters and back, and parsing cell, area,
 * whole-column and whole-row text into an Area of first row, first column, last row and last
 * column. It also checks that areas are named in their short form.
 */
#include <gtest/gtest.h>

#include "xlsx/cell_address.h"

namespace corvane::xlsx {
namespace {

TEST(CellAddress, ColumnNamesRoundTrip) {
  const std::pair<int, const char*> names[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"},
                                               {294, "KH"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
  for (const auto& [number, name] : names) {
    EXPECT_EQ(ColumnName(number), name);
    EXPECT_EQ(ColumnNumber(name), number);
  }
  EXPECT_EQ(ColumnNumber("kh"), 294);
  // A column past XFD and a name containing a digit both give 0.
  EXPECT_EQ(ColumnNumber("XFE"), 0);
  EXPECT_EQ(ColumnNumber("A1"), 0);
}

TEST(CellAddress, ParsesCellsAreasWholeRowsAndColumns) {
  struct Case {
    const char* text;
    Area area;
  };
  const Case cases[] = {
      {"A1", {1, 1, 1, 1}},
      {"$B$7", {7, 2, 7, 2}},
      {"A6:KH6", {6, 1, 6, 294}},
      {"B5:A1", {1, 1, 5, 2}},
      {"C:E", {1, 3, kMaxRows, 5}},
      {"K:K", {1, 11, kMaxRows, 11}},
      {"1:2", {1, 1, 2, kMaxColumns}},
      {" H1:I5 ", {1, 8, 5, 9}},
  };
  for (const Case& c : cases) {
    Area area;
    ASSERT_TRUE(ParseArea(c.text, area)) << c.text;
    EXPECT_EQ(area, c.area) << c.text;
  }
  // Refused: empty text, a bare number, row 0, an end without a row, mixed row and column ends, a
  // row past the last, column XFE and three parts.
  for (const char* bad : {"", "5", "A0", "A1:B", "1:C", "A1048577", "XFE1", "A1:B2:C3", "?"}) {
    Area area;
    EXPECT_FALSE(ParseArea(bad, area)) << bad;
  }
}

TEST(CellAddress, NamesAreasAsFilesWriteThem) {
  EXPECT_EQ(AreaName(Area{1, 1, 1, 1}), "A1");
  EXPECT_EQ(AreaName(Area{6, 1, 22, 294}), "A6:KH22");
  EXPECT_EQ(AreaName(Area{1, 3, kMaxRows, 5}), "C:E");
  EXPECT_EQ(AreaName(Area{2, 1, 3, kMaxColumns}), "2:3");
}

}  // namespace
}  // namespace corvane::xlsx
