// The printed pages of a race card and of a template sheet, as LibreOffice lays them out: type
// large enough to read, the runner names (or the header row) on every page, few pages. Skipped
// where LibreOffice or poppler's tools are not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sheets/race/race_sheet.h"
#include "sheets/template/schedule_sheet.h"
#include "tests/sheets/support/template_store.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::RaceSheetStore;
using testing::TemplateStore;

bool Installed(const char* tool) {
#ifdef _WIN32
  (void)tool;
  return false;
#else
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

std::string Run(const std::string& command) {
  std::string output;
#ifndef _WIN32
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  pclose(pipe);
#else
  (void)command;
#endif
  return output;
}

// One printed page: its size and its words with their heights, in points.
struct Page {
  double width = 0, height = 0;
  std::vector<std::pair<std::string, double>> words;
  bool Has(std::string_view word) const {
    for (const auto& [text, h] : words)
      if (text == word) return true;
    return false;
  }
  bool HasWordStarting(std::string_view start) const {
    for (const auto& [text, h] : words)
      if (text.starts_with(start)) return true;
    return false;
  }
  double SmallestType() const {
    double smallest = 1e9;
    for (const auto& [text, h] : words) smallest = std::min(smallest, h);
    return smallest;
  }
};

double Attribute(const std::string& line, const std::string& name) {
  const size_t at = line.find(name + "=\"");
  return at == std::string::npos ? 0 : std::atof(line.c_str() + at + name.size() + 2);
}

// The workbook through LibreOffice (a profile of the test's own) into PDF, read back with
// pdftotext's word boxes.
std::vector<Page> RenderedPages(const fs::path& workbook, const fs::path& scratch) {
  const fs::path out = scratch / "pdf";
  fs::create_directories(out);
  Run("soffice -env:UserInstallation=file://" + (scratch / "profile").string() +
      " --headless --convert-to pdf --outdir '" + out.string() + "' '" + workbook.string() + "' 2>&1");
  const fs::path pdf = out / (workbook.stem().string() + ".pdf");
  EXPECT_TRUE(fs::exists(pdf)) << pdf;
  std::vector<Page> pages;
  std::string text = Run("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.find("<page ") != std::string::npos) {
      pages.push_back({Attribute(line, "width"), Attribute(line, "height"), {}});
    } else if (const size_t word = line.find("<word "); word != std::string::npos && !pages.empty()) {
      const size_t open = line.find('>', word), close = line.find("</word>");
      if (open == std::string::npos || close == std::string::npos) continue;
      pages.back().words.emplace_back(line.substr(open + 1, close - open - 1),
                                      Attribute(line, "yMax") - Attribute(line, "yMin"));
    }
  }
  return pages;
}

class PrintedPages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Installed("soffice") || !Installed("pdftotext"))
      GTEST_SKIP() << "LibreOffice (soffice) or poppler's pdftotext is not installed";
  }
};

// Eighteen runners over the race card's 294 columns: the bracket, number and name columns and
// the head rows repeat on every page, the type stays at 5 points or more, and the whole card
// takes a dozen landscape pages at most.
TEST_F(PrintedPages, ARaceCardOfEighteenRunnersPrintsReadablyWithTheNamesOnEveryPage) {
  constexpr const char* kKey = "202405260511";
  RaceSheetStore store;
  store.Save(testing::Race(kKey, '2', 18));
  const std::string pattern = "22222233";  // horses per bracket
  int uma = 1;
  for (int wak = 1; wak <= 8; ++wak) {
    for (int n = 0; n < pattern[static_cast<std::size_t>(wak - 1)] - '0'; ++n, ++uma) {
      store.Save(testing::Runner(kKey, '2', uma, wak, "20201000" + std::string(uma < 10 ? "0" : "") + std::to_string(uma)));
    }
  }
  store.window.rows = {RaceSheetStore::Row(kKey, "東京", 18)};
  ASSERT_TRUE(store.Export().ok);

  const std::vector<Page> pages = RenderedPages(store.Workbook("20240526東京RA.xlsx"), store.folder.path());
  std::vector<const Page*> card;
  for (const Page& page : pages)
    if (page.HasWordStarting("テストステークス")) card.push_back(&page);
  ASSERT_GE(card.size(), 2u) << "the card is wider than a page";
  EXPECT_LE(card.size(), 12u);
  for (const Page* page : card) {
    EXPECT_GT(page->width, page->height);
    EXPECT_TRUE(page->Has("テストホース1") && page->Has("テストホース18")) << "a page without the runner names";
    EXPECT_GE(page->SmallestType(), 5.0);
  }
}

// A schedule of two courses' weekends over a year: upright pages one page across, the header
// row on every one of them.
TEST_F(PrintedPages, ATemplateSheetPrintsOnePageAcrossWithItsHeaderOnEveryPage) {
  TemplateStore store;
  int days = 0;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 28; day += 3) {
      for (const char* course : {"05", "06"}) {
        RecordBuilder b("YS");
        const std::string date = "2024" + std::string(month < 10 ? "0" : "") + std::to_string(month) +
                                 (day < 10 ? "0" : "") + std::to_string(day);
        b.Set("DataKubun", "3").Set("MakeDate", "20231220");
        b.Set("Year", "2024").Set("Month", date.substr(4, 2)).Set("Day", date.substr(6, 2));
        b.Set("BabaNo", course).Set("Kaiji", "01").Set("Nichi", "02").Set("Youbi", "1");
        RaceSheetStore::Write(store.folders.uma / "YS" / "2024" / ("YS" + date + course + ".txt"), b.Bytes());
        ++days;
      }
    }
  }
  ASSERT_TRUE(store.Run(WriteScheduleSheet, "2024").ok);

  const std::vector<Page> pages = RenderedPages(store.TemplatePath(), store.folder.path());
  std::vector<const Page*> schedule;
  for (const Page& page : pages)
    if (page.HasWordStarting("2024/")) schedule.push_back(&page);
  ASSERT_GE(schedule.size(), 2u) << days << " days fit one page";
  EXPECT_LE(schedule.size(), 6u);
  for (const Page* page : schedule) {
    EXPECT_LT(page->width, page->height);
    // The first and the last header: the whole row, so the page is the sheet's whole width.
    EXPECT_TRUE(page->Has("開催日") && page->Has("記号")) << "a page without the header row";
    EXPECT_GE(page->SmallestType(), 5.0);
  }
}

}  // namespace
}  // namespace corvane
