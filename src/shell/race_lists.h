// The two lists of the export tab as plain data, so the window and the command line show the
// same rows: the meeting dates found in the store for a year and month (ListView1, newest
// first) and the races of one date (ListView2, one ticked row per record file, in file-name
// order: course code, then race number).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_window.h"
#include "acquire/store_paths.h"
#include "core/settings.h"

namespace corvane {

class JvDen;
class JvTok;
class vWak;

// The file kind chosen with Option1.
enum class ListKind { Special = 0, Meeting = 1, LiveOdds = 2 };

// "RA", "TK", "ODDS" (any case) as a kind.
std::optional<ListKind> ParseListKind(std::string_view text);
std::string_view ListKindName(ListKind kind);  // "TK", "RA", "ODDS"

// Which of the export buttons 0-10 the kind enables (11-13 are always on).
std::array<bool, 11> ExportButtonsForKind(ListKind kind);

// The year as the lists take it: exactly four ASCII digits, 1985 or later. Anything else
// builds no path.
bool IsListYear(std::string_view year);
// Combo4's filter: the list index as two digits, "00" for all months.
std::string MonthFilter(int monthIndex);

// The spin control's step: full-width characters made half-width, the leading number rounded
// to an integer, plus `step`, as plain digits.
std::string SpinYearText(std::string_view yearText, int step);

// Race rows of one date folder: each file folder + prefix + four characters + the reader's
// extension whose characters 11-12 are a course code 01-10, read with Jv_Open_Loop, ticked.
// A file that holds no record adds no row (a row would otherwise repeat the previous race).
std::vector<RaceRow> Excel_ListView(JvDen& reader, const std::filesystem::path& folder,
                                    std::string_view prefix);
std::vector<RaceRow> Excel_ListView(JvTok& reader, const std::filesystem::path& folder,
                                    std::string_view prefix);
// The real-time odds list reads O1 series: collected (".odz"), else delivered (".jra"). Its
// start time comes from the race's RA record in `store`, blank when there is none.
std::vector<RaceRow> Excel_ListView(vWak& reader, const std::filesystem::path& folder,
                                    std::string_view prefix, const StoreFolders& store);

// The list state of the export tab and its event handlers. `letEventsThrough` is called where
// the window lets pending events be processed.
class RaceLists {
 public:
  explicit RaceLists(const Settings& settings, std::function<void()> letEventsThrough = {});

  // Option1 click: remembers the kind and refreshes the date list.
  void SelectKind(ListKind kind);
  // Text1 change and Combo4 click: refresh the date list.
  void SetYearText(std::string text);
  void SetMonthIndex(int index);
  // Sets kind, year and month at once with one refresh (the command line's way in).
  void Configure(ListKind kind, std::string yearText, int monthIndex);
  // The refresh of a year or month change for the current kind: real-time odds dates for the
  // 速報オッズ kind, record-file dates otherwise, both with Combo4's month filter.
  void Refresh();

  // Fills ListView1 from the race-data store ("TK" or "RA" files).
  void FillDateList(std::string_view year, std::string_view month, std::string_view kind);
  // Fills ListView1 from the real-time store (".odz" files); a bad year or month leaves
  // both lists as they were.
  void FillOddsDateList(std::string_view year, std::string_view month);

  // ListView1 click on row `index`: fills ListView2 with that date's races. False when the
  // list has no such row.
  bool ClickDate(int index);
  // Row of a date in ListView1, or -1.
  int DateIndex(std::string_view date) const;

  // ListView2 ticks.
  void ToggleRace(int index);
  void TickAll(bool ticked);
  void SetTick(int index, bool ticked);

  ListKind Kind() const { return kind_; }
  const std::string& YearText() const { return yearText_; }
  int MonthIndex() const { return monthIndex_; }
  const std::vector<std::string>& Dates() const { return dates_; }
  const std::vector<RaceRow>& Races() const { return races_; }
  // The date whose races ListView2 shows ("" when none).
  const std::string& ShownDate() const { return shownDate_; }

 private:
  void Pump() const {
    if (letEventsThrough_) letEventsThrough_();
  }
  void ClearLists();

  const Settings& settings_;
  std::function<void()> letEventsThrough_;
  ListKind kind_ = ListKind::Meeting;
  ListKind rememberedKind_ = ListKind::Meeting;
  std::string yearText_;
  int monthIndex_ = 0;
  std::vector<std::string> dates_;
  std::vector<RaceRow> races_;
  std::string shownDate_;
};

}  // namespace corvane
