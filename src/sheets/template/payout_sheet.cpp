#include "sheets/template/payout_sheet.h"

#include <chrono>
#include <string>

#include "acquire/store_paths.h"
#include "records/jv_den.h"
#include "records/jv_pay.h"
#include "sheets/model/worksheet.h"
#include "sheets/shared/record_paths.h"
#include "sheets/template/payout_sheet_layout.h"
#include "sheets/template/template_sheet.h"

namespace corvane {
namespace {

constexpr std::string_view kSheetName = "払戻";
constexpr std::string_view kTemplateMissing = "Corvane.xlsm が見つかりません";

// Race-list columns the sheet reads.
constexpr std::size_t kCourseColumn = 0;
constexpr std::size_t kRaceColumn = 1;
constexpr std::size_t kDateColumn = 7;
constexpr std::size_t kKeyColumn = 8;

const std::string& Column(const RaceRow& row, std::size_t column) {
  static const std::string kEmpty;
  return column < row.columns.size() ? row.columns[column] : kEmpty;
}

// Entry i of the list into row i + 1: the race's details when its RA record is final, its
// payouts when it has an HR record. A key the store's checks refuse reads as missing files.
void WriteEntry(Worksheet& sheet, AppWindow& window, const StoreFolders& folders, const RaceRow& row, int i) {
  const RaceKeyPieces key = SplitRaceKey(Column(row, kKeyColumn));
  if (const auto path = RaceFilePath(folders, "RA", key); !path.empty()) {
    JvDen race;
    if (race.Jv_Open(path)) WritePayoutRaceDetail(sheet, i + 1, race);
  }
  window.SetStatusText(2, Column(row, kCourseColumn) + Column(row, kDateColumn) + "R" + Column(row, kRaceColumn));
  if (const auto path = RaceFilePath(folders, "HR", key); !path.empty()) {
    JvPay pay;
    if (pay.Jv_Open(path)) WritePayoutRow(sheet, i + 1, pay);
  }
}

}  // namespace

ExportResult WritePayoutSheet(const ExportRequest& request) {
  AppWindow& window = request.window;
  TemplateSheetRun run(request, kSheetName);
  if (!run.Present(kTemplateMissing)) return ExportResult{false, {}};

  const auto start = std::chrono::steady_clock::now();
  window.SetStatusText(0, "");
  const int entries = window.RaceRowCount();
  if (entries == 0) return {};
  window.SetProgressMax(entries + 148);

  Worksheet* sheet = run.Open();
  if (sheet == nullptr) return ExportResult{false, {}};
  int progress = 0;
  LayOutPayoutSheet(*sheet, window, progress);

  const StoreFolders folders = StoreFolders::From(request.settings);
  // Every entry, ticked or not: the sheet lists the whole day.
  for (int i = 1; i <= entries; ++i) {
    window.LetEventsThrough();
    WriteEntry(*sheet, window, folders, window.RaceRowAt(i - 1), i);
    window.SetProgressValue(++progress);
    window.UntickRace(i - 1);
  }
  // 166 columns: printed at a readable scale, with the header and the race's date, course and
  // start time on every page.
  PrintTemplateSheet(*sheet, PrintLayout{true, 60, 1, 1, 1, 3});

  ExportResult result = run.Save();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  window.SetStatusText(2, std::to_string(seconds.count()) + " 秒");
  return result;
}

}  // namespace corvane
