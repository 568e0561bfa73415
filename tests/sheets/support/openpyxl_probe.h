// Reads saved workbooks back with openpyxl, as an outside program would: a batch of cell
// questions answered by one Python run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/xlsx/workbook_test_support.h"
#include "xlsx/error.h"

namespace corvane::testing {

// Answers questions about cells of saved workbooks: one request a line ("file<TAB>sheet<TAB>
// cell" or "file<TAB>sheets"), one answer a line: the value, the fill and font colour
// indexes, and the four border styles.
inline constexpr const char* kProbe = R"PY(
import sys, datetime, openpyxl
books = {}
def book(path):
    if path not in books:
        books[path] = openpyxl.load_workbook(path)
    return books[path]
def show(v):
    if v is None: return ""
    if isinstance(v, datetime.datetime): return v.date().isoformat()
    if isinstance(v, float) and v == int(v): return str(int(v))
    return str(v)
def colour(c):
    return "" if c is None or c.type != "indexed" else str(c.indexed)
for line in open(sys.argv[1], encoding="utf-8"):
    parts = line.rstrip("\n").split("\t")
    wb = book(parts[0])
    if parts[1] == "sheets":
        print(",".join(wb.sheetnames)); continue
    c = wb[parts[1]][parts[2]]
    fill = colour(c.fill.fgColor) if c.fill.fill_type == "solid" else ""
    font = colour(c.font.color)
    b = c.border
    borders = "/".join(s.style or "-" for s in (b.top, b.bottom, b.left, b.right))
    merged = any(c.coordinate in r for r in wb[parts[1]].merged_cells.ranges)
    wrap = "wrap" if c.alignment.wrap_text else ""
    print("\t".join([show(c.value).replace("\n", "|"), fill, font, borders, c.number_format, wrap, "merged" if merged else ""]))
)PY";

// A cell's value (line feeds shown as "|"), palette fill and font colour as indexed colours,
// top/bottom/left/right border styles, number format, "wrap" and "merged" when they apply.
struct CellProbe {
  std::string value, fill, font, borders, format, wrap, merged;
};

class Probe {
 public:
  // Asks for a cell; the answer is there after Run().
  void Ask(const std::filesystem::path& book, const std::string& sheet, const std::string& cell) {
    requests_.push_back(xlsx::PathText(book) + "\t" + sheet + "\t" + cell);
    keys_.push_back(Key(book, sheet, cell));
  }
  void AskSheets(const std::filesystem::path& book) {
    requests_.push_back(xlsx::PathText(book) + "\tsheets");
    keys_.push_back(xlsx::PathText(book));
  }
  bool Run(const TempFolder& folder) {
    std::string lines;
    for (const std::string& r : requests_) lines += r + "\n";
    WriteBytes(folder.path() / "requests.txt", lines);
    const auto result = RunPython(folder, kProbe, xlsx::PathText(folder.path() / "requests.txt"));
    EXPECT_EQ(result.status, 0) << result.output;
    std::istringstream out(result.output);
    std::string line;
    for (const std::string& key : keys_) {
      if (!std::getline(out, line)) return false;
      answers_[key] = line;
    }
    return result.status == 0;
  }
  std::string Sheets(const std::filesystem::path& book) const { return Answer(xlsx::PathText(book)); }
  CellProbe Cell(const std::filesystem::path& book, const std::string& sheet, const std::string& cell) const {
    std::istringstream fields(Answer(Key(book, sheet, cell)));
    CellProbe p;
    std::getline(fields, p.value, '\t');
    std::getline(fields, p.fill, '\t');
    std::getline(fields, p.font, '\t');
    std::getline(fields, p.borders, '\t');
    std::getline(fields, p.format, '\t');
    std::getline(fields, p.wrap, '\t');
    std::getline(fields, p.merged, '\t');
    return p;
  }

 private:
  static std::string Key(const std::filesystem::path& book, const std::string& sheet, const std::string& cell) {
    return xlsx::PathText(book) + "|" + sheet + "|" + cell;
  }
  std::string Answer(const std::string& key) const {
    const auto it = answers_.find(key);
    EXPECT_NE(it, answers_.end()) << key;
    return it == answers_.end() ? std::string() : it->second;
  }
  std::vector<std::string> requests_, keys_;
  std::map<std::string, std::string> answers_;
};

}  // namespace corvane::testing
