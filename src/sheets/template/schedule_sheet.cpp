#include "sheets/template/schedule_sheet.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <vector>

#include "acquire/store_paths.h"
#include "records/jv_sch.h"
#include "sheets/model/worksheet.h"
#include "sheets/shared/sheet_text.h"
#include "sheets/template/schedule_sheet_layout.h"
#include "sheets/template/template_sheet.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSheetName = "ｽｹｼﾞｭｰﾙ";
constexpr std::string_view kTemplateMissing = "Corvaneファイルが見つかりません";
constexpr std::string_view kNoFiles = "SCHファイルが見つかりません";

// "YS" + yyyymmdd + course + ".txt": the course code sits at characters 11-12.
bool CentralCourse(std::string_view name) {
  if (name.size() < 12) return false;
  const std::string_view course = name.substr(10, 2);
  return course >= "01" && course <= "10";
}

// The year's YS files; `any` tells whether the folder held any before the course filter.
std::vector<std::string> ScheduleFiles(const fs::path& folder, const std::string& year, bool& any) {
  const std::string prefix = "YS" + year;
  std::vector<std::string> names;
  any = false;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::u8string u8 = it->path().filename().u8string();
    const std::string name(u8.begin(), u8.end());
    if (!name.starts_with(prefix) || !name.ends_with(".txt") || !it->is_regular_file(error)) continue;
    any = true;
    if (CentralCourse(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string ScheduleYear(std::string_view yearText) {
  // The year box takes full-width digits as the spin control does; the year names a folder,
  // so nothing but four digits passes.
  const std::string year = NarrowText(yearText);
  if (year.size() != 4 || !std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  return year;
}

ExportResult WriteScheduleSheet(const ExportRequest& request) {
  AppWindow& window = request.window;
  TemplateSheetRun run(request, kSheetName);
  if (!run.Present(kTemplateMissing)) return ExportResult{false, {}};

  const std::string year = ScheduleYear(request.yearText);
  bool any = false;
  const fs::path folder = StoreFolders::From(request.settings).uma / "YS" / year;
  const std::vector<std::string> files = year.empty() ? std::vector<std::string>() : ScheduleFiles(folder, year, any);
  if (!any) {
    window.ShowMessage(std::string(kNoFiles), MessageIcon::Critical, "");
    return ExportResult{false, {}};
  }
  const int count = static_cast<int>(files.size());
  const auto start = std::chrono::steady_clock::now();
  // A bar needs a maximum above its minimum, also for a year of other courses only.
  window.SetProgressMax(std::max(count, 1));

  Worksheet* sheet = run.Open();
  if (sheet == nullptr) return ExportResult{false, {}};
  window.SetStatusText(1, "シート準備中。。。");
  LayOutScheduleSheet(*sheet, count);
  window.SetStatusText(1, "スケジュール読込中。。。");

  JvSch day;
  for (int i = 1; i <= count; ++i) {
    window.LetEventsThrough();
    if (day.Jv_Open_Loop(folder / files[static_cast<std::size_t>(i - 1)])) WriteScheduleRow(*sheet, i + 1, day);
    window.SetProgressValue(i);
  }
  // Thirteen columns: upright, one page across, the header on every page.
  PrintTemplateSheet(*sheet, PrintLayout{false, 0, 1, 1, 0, 0});

  ExportResult result = run.Save();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  window.SetStatusText(1, std::to_string(seconds.count()) + " 秒");
  return result;
}

}  // namespace corvane
