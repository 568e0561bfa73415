#include "sheets/template/staff_sheet.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "acquire/download_commands.h"
#include "acquire/store_paths.h"
#include "records/file_read_ahead.h"
#include "records/jv_chok.h"
#include "records/jv_kisi.h"
#include "records/record_file.h"
#include "records/text_routines.h"
#include "sheets/model/worksheet.h"
#include "sheets/template/staff_sheet_layout.h"
#include "sheets/template/template_sheet.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// What tells the jockey sheet from the trainer sheet.
struct StaffFace {
  std::string_view prefix;        // file prefix and type folder: "KS", "CH"
  std::string_view sheet;         // the template's sheet
  std::string_view masterStatus;  // status panel 1 while it runs
  std::string_view codeMark;      // before the code in column E
  // Members of columns B to L; "" leaves the column empty. Column E is the code.
  std::array<std::string_view, 11> identity;
  std::unique_ptr<StaffMasterReader> (*reader)();
};

constexpr StaffFace kJockeys{
    "KS", "騎手", "騎手マスタ", "K",
    {"Kisi", "KisiKanaMyoji", "KisiKanaName", "KisiCode", "BirthDay", "Minarai", "Sex", "Sikaku",
     "Syotai", "Tozai", "LisenceDay"},
    [] { return std::unique_ptr<StaffMasterReader>(new JvKisi); }};

constexpr StaffFace kTrainers{
    "CH", "調教師", "調教師マスタ", "C",
    {"Chok", "ChokKanaMyoji", "ChokKanaName", "ChokCode", "BirthDay", "", "Sex", "", "Syotai",
     "Tozai", "LisenceDay"},
    [] { return std::unique_ptr<StaffMasterReader>(new JvChok); }};

constexpr std::string_view kTemplateMissing = "Corvane.xlsm ファイルが見つかりません";
constexpr std::string_view kNoFiles = "ファイルが見つかりません";
constexpr int kCodeColumn = 5;
// The per-row status text is shown once per this many rows (and for the last one).
constexpr int kStatusEvery = 100;
// A master file is one record, or a few when records were appended; a bigger file is read
// the usual way, in its turn.
constexpr std::size_t kMasterFileReadAhead = std::size_t{1} << 20;


// The master files "KS*.txt" (or "CH*.txt") of the type folder, by name.
std::vector<std::string> MasterFiles(const fs::path& folder, std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::u8string u8 = it->path().filename().u8string();
    const std::string name(u8.begin(), u8.end());
    if (name.size() >= prefix.size() + 4 && name.starts_with(prefix) && name.ends_with(".txt") &&
        it->is_regular_file(error))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The members a row reads, looked up once per export: by name for every cell, the lookups
// cost as much as the cells.
struct StaffRowMembers {
  StaffRowMembers(const StaffFace& face, const StaffMasterReader& reader) {
    const RecordLayout& layout = reader.Layout();
    for (std::size_t i = 0; i < face.identity.size(); ++i) identity[i] = layout.Find(face.identity[i]);
    for (const StatsGroup& group : StatsGroups()) groups.push_back(LocateGroup(reader, group));
    for (std::size_t i = 0; i < kGradedNames.size(); ++i) graded[i] = layout.Find(kGradedNames[i]);
    gradedBaba = layout.Find("Jusyo_Baba");
  }

  static std::string Value(const StaffMasterReader& reader, const Member* member, int index = 0) {
    return member != nullptr ? reader.Get(*member, index) : std::string();
  }

  // Columns of a graded-win slot, in order.
  static constexpr std::array<std::string_view, kGradedSlotColumns> kGradedNames = {
      "Jusyo_Date", "Jusyo_Baba", "Jusyo_Race", "Jusyo_Grade", "Jusyo_Hondai", "Jusyo_Bamei"};
  std::array<const Member*, std::tuple_size_v<decltype(StaffFace::identity)>> identity{};
  std::vector<GroupSlot> groups;
  std::array<const Member*, kGradedSlotColumns> graded{};
  const Member* gradedBaba = nullptr;
};

// Straight into the sheet's cells: a row is some 250 of them, two thousand rows an export,
// and a range object per cell cost as much as the cells. Counts go in as the numbers their
// text would show; the statistics columns have no text format that would keep them text.
void WriteStaffRow(xlsx::Sheet& sheet, const StaffFace& face, const StaffRowMembers& members,
                   const StaffMasterReader& reader, int g) {
  const int row = g + kFirstStaffRow - 1;
  sheet.SetNumber(row, 1, g);
  for (std::size_t i = 0; i < face.identity.size(); ++i) {
    if (face.identity[i].empty()) continue;
    const int column = static_cast<int>(i) + 2;
    std::string value = StaffRowMembers::Value(reader, members.identity[i]);
    if (column == kCodeColumn) value.insert(0, face.codeMark);
    sheet.SetText(row, column, value);
  }
  for (std::size_t g4 = 0; g4 < members.groups.size(); ++g4) {
    const GroupSlot& slot = members.groups[g4];
    const int first = kStatsColumn + 4 * static_cast<int>(g4);
    for (int k = 1; k <= 3; ++k) {
      if (const std::optional<int> count = GroupCountNumber(reader, slot, k)) sheet.SetNumber(row, first + k - 1, *count);
      else sheet.SetText(row, first + k - 1, GroupCount(reader, slot, k));
    }
    sheet.SetNumber(row, first + 3, GroupOthers(reader, slot));
  }
  for (int s = 1; s <= kGradedSlots; ++s) {
    if (TrimBlanks(StaffRowMembers::Value(reader, members.gradedBaba, s)).empty()) continue;
    const int first = kGradedColumn + (s - 1) * kGradedSlotColumns;
    for (int i = 0; i < kGradedSlotColumns; ++i)
      sheet.SetText(row, first + i, StaffRowMembers::Value(reader, members.graded[static_cast<std::size_t>(i)], s));
  }
}

ExportResult WriteStaffSheet(const ExportRequest& request, const StaffFace& face) {
  AppWindow& window = request.window;
  TemplateSheetRun run(request, face.sheet);
  if (!run.Present(kTemplateMissing)) return ExportResult{false, {}};
  window.SetStatusText(0, std::string(face.masterStatus));

  const StoreFolders store = StoreFolders::From(request.settings);
  const fs::path folder = (request.settings.StaffDir == 1 ? store.stf : store.uma) / std::string(face.prefix);
  const std::vector<std::string> files = MasterFiles(folder, face.prefix);
  const int count = static_cast<int>(files.size());
  if (count == 0) {
    window.ShowMessage(std::string(kNoFiles), MessageIcon::Critical, "");
    return ExportResult{false, {}};
  }
  const auto start = std::chrono::steady_clock::now();
  window.SetProgressMax(count);

  Worksheet* sheet = run.Open();
  if (sheet == nullptr) return ExportResult{false, {}};
  LayOutStaffSheet(*sheet, window, TodayText(), face.sheet, count);

  const std::unique_ptr<StaffMasterReader> reader = face.reader();
  const StaffRowMembers members(face, *reader);
  const std::string countText = std::to_string(count);
  xlsx::Sheet& cells = sheet->Data();
  std::vector<fs::path> paths;
  paths.reserve(files.size());
  for (const std::string& name : files) paths.push_back(folder / name);
  // The files are read on a second thread while the rows before them are filled in.
  FileReadAhead ahead(std::move(paths), kMasterFileReadAhead);
  int progress = 0;
  for (int g = 1; g <= count; ++g) {
    window.LetEventsThrough();
    const std::string* bytes = ahead.Next();
    const bool read = bytes != nullptr
                          ? reader->OpenFile(RecordFile(std::string_view(*bytes)))
                          : reader->Jv_Open_Loop(ahead.Files()[static_cast<std::size_t>(g - 1)]);
    // A file that cannot be read leaves its row empty; later rows keep their numbers.
    if (!read) continue;
    if (g % kStatusEvery == 1 || g == count)
      window.SetStatusText(1, AlignLeft(std::to_string(g) + " / " + countText, 14) +
                                  AlignLeft(reader->Get(face.identity[0]), 34));
    WriteStaffRow(cells, face, members, *reader, g);
    window.SetProgressValue(++progress);
  }
  // Over a hundred columns of statistics: a readable scale, the two header rows and the
  // number and name on every page.
  PrintTemplateSheet(*sheet, PrintLayout{true, 60, 1, kFirstStaffRow - 1, 1, 2});

  ExportResult result = run.Save();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  window.SetStatusText(1, std::to_string(seconds.count()) + " 秒");
  return result;
}

}  // namespace

ExportResult WriteJockeySheet(const ExportRequest& request) { return WriteStaffSheet(request, kJockeys); }
ExportResult WriteTrainerSheet(const ExportRequest& request) { return WriteStaffSheet(request, kTrainers); }

}  // namespace corvane
