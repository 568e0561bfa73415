// The layout of the time-series odds workbook as data: its eight sheets, which series file
// and member each reads, the shown window of announcements, the rows of the win and place
// sheet, the column headers of the announcements and the progress weights. Nothing here
// reads a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// At most the last 250 announcements of a series are shown: columns C to IR.
inline constexpr int kSeriesWindow = 250;
// Announcement columns start right of the horse (or bracket) number columns.
inline constexpr int kSeriesHeaderRow = 3;
inline constexpr int kSeriesColumnWidth = 6;
inline constexpr int kSeriesFill = 2;
inline constexpr int kSeriesHeaderFill = 35;

// The slots a series of `slots` announcements shows: first .. first + shown - 1.
struct SeriesWindow {
  std::int64_t first = 1;
  int shown = 0;
};
constexpr SeriesWindow WindowOf(std::int64_t slots) {
  if (slots <= 0) return {1, 0};
  if (slots <= kSeriesWindow) return {1, static_cast<int>(slots)};
  return {slots - kSeriesWindow + 1, kSeriesWindow};
}
// Column of the k-th shown slot (k from 1) on a sheet with `keyColumns` number columns.
constexpr int SlotColumn(int k, int keyColumns) { return k + keyColumns; }

// The win and place sheet: three sections of T horse rows, each under a caption and a header.
struct WinPlaceSection {
  std::string_view caption;  // in column A one row above the header
  std::string_view member;   // vWak member of horse i
};
inline constexpr WinPlaceSection kWinPlaceSections[] = {
    {"単勝", "Tan"}, {"複勝L", "FukL"}, {"複勝H", "FukH"}};
// Header row of section s (0-2) for T runners: 3, T + 6, 2T + 9; horse i is header + i.
constexpr int WinPlaceHeaderRow(int section, int runners) { return 3 + section * (runners + 3); }

// One combination sheet (sheets 2 to 8) and where its cells come from.
struct ComboSheet {
  int sheet;                  // position in the workbook, from 1
  std::string_view prefix;    // series file prefix
  int flag;                   // ExcelSiki flag that enables it; -1 always
  int cells;                  // combination cells of the record
  int keyColumns;             // number columns: 2 (brackets, pairs) or 3 (triples)
  bool brackets;              // keys are brackets (zWak1/zWak2), else horses (zUma1..)
  std::string_view value;     // member of the value shown per slot
  std::string_view setupText;  // status while the rows are laid out
  std::string_view slotText;   // status per slot, followed by "k / shown"
};
inline constexpr ComboSheet kComboSheets[] = {
    {2, "ZO", -1, 36, 2, true, "zOdds", " 枠連シート。。。", " 単複枠 "},
    {3, "UO", 0, 153, 2, false, "zOdds", " 馬連シート。。。", " 馬連 "},
    {4, "WO", 1, 153, 2, false, "zWideL", " ワイドＬ シート。。。", " ワイドＬ "},
    {5, "WO", 1, 153, 2, false, "zWideH", " ワイドＨ シート。。。", " ワイドＨ "},
    {6, "SO", 2, 306, 2, false, "zOdds", " 馬単シート。。。", " 馬単 "},
    {7, "YO", 3, 816, 3, false, "zOdds", " ３連複シート。。。", " ３連複 "},
    {8, "QO", 4, 4896, 3, false, "zOdds", " ３連単シート。。。", " ３連単 "},
};
inline constexpr std::string_view kWinPlaceSetupText = " 単複シート。。。";
inline constexpr std::string_view kPrepareText = " シート準備中。。。";

// The series files of a race by prefix, the records they hold and what counting them adds to
// the progress total (the O1 file adds the runners besides). Delivered series exist for O1
// and O2 only.
struct SeriesFile {
  std::string_view prefix;
  int flag;         // ExcelSiki flag that counts it; -1 always
  int progress;     // added to the total when the file exists and counts
  bool delivered;   // a ".jra" series exists for it
};
inline constexpr SeriesFile kSeriesFiles[] = {
    {"ZO", -1, 36, true}, {"UO", 0, 153, true}, {"SO", 2, 306, false},
    {"WO", 1, 306, false}, {"YO", 3, 816, false}, {"QO", 4, 4896, false},
};

// The column header of an announcement: " " + hh:mm (the blank keeps it text); records
// without an announcement time say what they are instead.
std::string AnnouncementHeader(std::string_view dataKubun, std::string_view oddsTime);

// Status text per slot: `text` + k and shown right-aligned in 3 characters ("  1 / 250").
std::string SlotStatus(std::string_view text, int k, int shown);

// The row of every combination cell, fixed from the first slot read: the cells present
// there, in cell order, from row 4 on; 0 for a cell not present. Later slots write into
// these rows whatever cells they hold (a cell absent from the first slot is not shown).
class SeriesRows {
 public:
  SeriesRows() = default;
  // `present(c)` for c = 1 .. cells.
  template <typename Present>
  SeriesRows(int cells, Present present) : rows_(static_cast<std::size_t>(cells) + 1, 0) {
    for (int c = 1; c <= cells; ++c)
      if (present(c)) rows_[static_cast<std::size_t>(c)] = kSeriesHeaderRow + ++count_;
  }
  int Count() const { return count_; }
  int Cells() const { return rows_.empty() ? 0 : static_cast<int>(rows_.size()) - 1; }
  int RowOf(int cell) const {
    return cell >= 1 && cell < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(cell)] : 0;
  }
  int LastRow() const { return kSeriesHeaderRow + count_; }

 private:
  std::vector<int> rows_;
  int count_ = 0;
};

}  // namespace corvane
