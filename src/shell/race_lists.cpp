/*
 * Builds the export tab's two lists from record folders on disk. The date list comes from the day
 * folders of one year and month filter, and clicking a date reads that day's race files into rows
 * of ten columns that start ticked. RaceLists holds the kind, year text and month index; each
 * setter stores its value and calls Refresh, which refills the date list for the kind. That refill
 * also empties the race list, except when the odds filler meets a bad year or month. Folder names
 * are matched without regard to case and sorted, and free helpers map kind names and say which
 * export buttons each kind enables.
 */
#include "shell/race_lists.h"

#include <algorithm>
#include <initializer_list>
#include <system_error>

#include "records/jv_den.h"
#include "records/jv_tok.h"
#include "records/text_routines.h"
#include "records/v_wak.h"
#include "sheets/shared/record_paths.h"
#include "shell/settings_file.h"

namespace corvane {
namespace fs = std::filesystem;

namespace {

// Empty text is not digits, so an empty year, month or code fails every check built on this.
bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ASCII letters only; the bytes of multibyte UTF-8 characters pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Folder listings compare names as Windows does: without regard to case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(s[i]) != Lower(prefix[i])) return false;
  return true;
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && StartsWithNoCase(s.substr(s.size() - suffix.size()), suffix);
}

// Characters 11 and 12 of a record file's name: a course code of a JRA course, 01 to 10.
bool HasCourseCode(std::string_view name) {
  if (name.size() < 12) return false;
  // In a name such as "RA2024010506..." characters 10-11 are "06", which passes, while "00" and
  // "11" fail; two-digit strings compare lexically the same as numerically.
  const std::string_view code = name.substr(10, 2);
  return IsDigits(code) && code >= "01" && code <= "10";
}

std::string NameOf(const fs::directory_entry& entry) {
  // The filename is taken as UTF-8 bytes so that non-ASCII names survive in a narrow std::string.
  const std::u8string s = entry.path().filename().u8string();
  return std::string(s.begin(), s.end());
}

// Names in a folder that pass `keep`, sorted: listing order differs between file systems.
template <typename Keep>
std::vector<std::string> SortedNames(const fs::path& folder, Keep keep) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code form never throws: a missing or unreadable folder, or an error midway, just
  // ends the listing with whatever names were gathered.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = NameOf(*it);
    if (keep(name, *it)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The day folders of a year folder: eight digits, of the year and, unless the filter is "00",
// of the month. Only names of that form can become a date and a path.
std::vector<std::string> DayFolders(const fs::path& yearFolder, std::string_view year,
                                    std::string_view month) {
  // Month "00" means all months. Year "2024" with month "03" keeps only folders starting "202403",
  // while "00" keeps every "2024xxxx".
  const std::string start = std::string(year) + (month == "00" ? "" : std::string(month));
  return SortedNames(yearFolder, [&](const std::string& name, const fs::directory_entry& e) {
    std::error_code ec;
    // is_directory with an error code gives false instead of throwing for an entry it cannot
    // inspect.
    return name.size() == 8 && IsDigits(name) && name.starts_with(start) && e.is_directory(ec);
  });
}

bool IsMonthFilter(std::string_view month) {
  // Two digits compare lexically as they do numerically, so "00" to "12" pass; "00" is the
  // all-months filter that MonthFilter gives for index 0.
  return month.size() == 2 && IsDigits(month) && month <= "12";
}

fs::path DayFolder(const std::string& root, std::string_view date) {
  // A date "20240105" maps to root/2024/20240105.
  return FolderPath(root) / std::string(date.substr(0, 4)) / std::string(date);
}

// The shared loop of the three race-list readers. A race may have files of several
// `extensions`; the first extension that has one gives its row.
template <typename Reader, typename RowOf>
std::vector<RaceRow> ListRaceFiles(Reader& reader, const fs::path& folder,
                                   std::string_view prefix,
                                   std::initializer_list<std::string_view> extensions,
                                   RowOf rowOf) {
  // The names of one race share their first stem characters: the prefix plus four more. With
  // prefix "RA20240105", stem is 14, so a ".txt" name must be 18 characters long.
  const std::size_t stem = prefix.size() + 4;
  std::vector<std::string> names =
      SortedNames(folder, [&](const std::string& name, const fs::directory_entry&) {
        // Only names of exactly stem length plus one of the extensions pass, matched without
        // regard to case.
        if (!StartsWithNoCase(name, prefix)) return false;
        for (std::string_view extension : extensions)
          if (name.size() == stem + extension.size() && EndsWithNoCase(name, extension))
            return true;
        return false;
      });
  // Gives the index of the first matching extension; the filter above uses the same test, so every
  // kept name gets a real index.
  auto rank = [&](const std::string& name) {
    std::size_t i = 0;
    for (std::string_view extension : extensions) {
      if (EndsWithNoCase(name, extension)) return i;
      ++i;
    }
    return i;
  };
  // One name per race: sorted by race, then by the order of the extensions.
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const int byRace = a.compare(0, stem, b, 0, stem);
    return byRace != 0 ? byRace < 0 : rank(a) < rank(b);
  });
  // After the sort, the names of one race are adjacent with the preferred extension first, so
  // unique keeps just that one. When both an .odz and a .jra file exist for a race, the .odz name
  // stays.
  names.erase(std::unique(names.begin(), names.end(),
                          [&](const std::string& a, const std::string& b) {
                            return a.compare(0, stem, b, 0, stem) == 0;
                          }),
              names.end());
  std::vector<RaceRow> rows;
  rows.reserve(names.size());
  for (const std::string& name : names) {
    // Names without a course code 01-10 get no row even though they passed the name filter.
    if (!HasCourseCode(name)) continue;
    // A file the reader cannot open gives no row rather than an empty one.
    if (!reader.Jv_Open_Loop(folder / FolderPath(name))) continue;
    rows.push_back(RaceRow{rowOf(reader), true});
  }
  // Ascending on the date column; every row of one fill has the same date, and the stable
  // sort keeps file-name order.
  std::stable_sort(rows.begin(), rows.end(), [](const RaceRow& a, const RaceRow& b) {
    // Column 7 holds xDate in each of the three row builders below.
    return a.columns[7] < b.columns[7];
  });
  return rows;
}

// Names in JV-Data are padded with full-width blanks (U+3000); in a list column they would
// only push the text aside.
std::string JoinedWithBlank(const std::string& a, const std::string& b) {
  // When either part is empty the other comes back unchanged, so no stray blank is left at an
  // edge.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

// A count as people write it: "021" is 21. Text that is not a number stays as it is.
std::string WithoutLeadingZeros(const std::string& text) {
  // The digits are checked after TrimBlanks, and the trimmed digits are returned: "021" gives "21"
  // and "000" gives "0". Text with any non-digit comes back untrimmed.
  const std::string_view digits = TrimBlanks(text);
  if (!IsDigits(digits)) return text;
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? "0" : std::string(digits.substr(first));
}

// The start time of a race ("15:40") from its RA record, as the odds sheets take it: the
// race-data folder's, else the race-day one of the real-time folder; "" when neither is there.
std::string RaceStartTime(const StoreFolders& folders, std::string_view raceKey) {
  const RaceKeyPieces key = SplitRaceKey(raceKey);
  // An invalid key gives "" without touching the disk.
  if (!key.Valid()) return {};
  for (const fs::path& path : {RaceFilePath(folders, "RA", key), RealtimeRaceFilePath(folders, "RA", key)}) {
    JvDen race;
    // An empty path, or a file that does not open, moves on to the next folder.
    if (path.empty() || !race.Jv_Open(path)) continue;
    const std::string start = race.StartTime();
    // "00:00" counts as no time, so the real-time folder's record is tried next.
    if (!start.empty() && start != "00:00") return start;
  }
  return {};
}

}  // namespace

std::optional<ListKind> ParseListKind(std::string_view text) {
  // Only ASCII letters are upper-cased, so "odds" and "Tk" are accepted.
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (upper == "TK") return ListKind::Special;
  if (upper == "RA") return ListKind::Meeting;
  if (upper == "ODDS") return ListKind::LiveOdds;
  return std::nullopt;
}

std::string_view ListKindName(ListKind kind) {
  switch (kind) {
    case ListKind::Special: return "TK";
    case ListKind::Meeting: return "RA";
    case ListKind::LiveOdds: return "ODDS";
  }
  // Reached only for a value outside the three enumerators.
  return "RA";
}

std::array<bool, 11> ExportButtonsForKind(ListKind kind) {
  // The indices are the button numbers 0 to 10 and all start off; button 8 is on for both the RA
  // and ODDS kinds.
  std::array<bool, 11> on{};
  switch (kind) {
    case ListKind::Special:
      on[0] = on[1] = true;
      break;
    case ListKind::Meeting:
      for (int i = 2; i <= 8; ++i) on[i] = true;
      break;
    case ListKind::LiveOdds:
      on[8] = on[9] = on[10] = true;
      break;
  }
  return on;
}

bool IsListYear(std::string_view year) {
  // A fixed length of four digits makes the lexical comparison numeric.
  return year.size() == 4 && IsDigits(year) && year >= "1985";
}

std::string MonthFilter(int monthIndex) {
  // Out-of-range indices are clamped: -3 gives "00", 15 gives "12" and 3 gives "03".
  monthIndex = std::clamp(monthIndex, 0, 12);
  return (monthIndex < 10 ? "0" : "") + std::to_string(monthIndex);
}

std::string SpinYearText(std::string_view yearText, int step) {
  // Full-width forms (U+FF01-U+FF5E) and the ideographic space become their ASCII forms.
  std::string narrow;
  for (std::size_t i = 0; i < yearText.size();) {
    const unsigned char c = static_cast<unsigned char>(yearText[i]);
    // A three-byte UTF-8 sequence starting 0xEF is decoded, and code points U+FF01-U+FF5E become
    // ASCII by subtracting 0xFEE0. Any other byte is copied as it is.
    if (c == 0xEF && i + 2 < yearText.size()) {
      const unsigned cp = ((c & 0x0Fu) << 12) |
                          ((static_cast<unsigned char>(yearText[i + 1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(yearText[i + 2]) & 0x3Fu);
      if (cp >= 0xFF01 && cp <= 0xFF5E) {
        narrow += static_cast<char>(cp - 0xFEE0);
        i += 3;
        continue;
      }
    }
    if (c == 0xE3 && yearText.substr(i, 3) == "\xE3\x80\x80") {
      narrow += ' ';
      i += 3;
      continue;
    }
    narrow += yearText[i++];
  }
  // The narrowed text is read by IniInteger and then stepped, so full-width "２０２４" with step 1
  // gives "2025".
  return std::to_string(IniInteger(narrow) + step);
}

std::vector<RaceRow> Excel_ListView(JvDen& reader, const fs::path& folder,
                                    std::string_view prefix) {
  // Ten columns from the reader's getters. Column 7 is xDate and column 8 the DateBabaRace key
  // that TickChosenRaces matches.
  return ListRaceFiles(reader, folder, prefix, {".txt"}, [](const JvDen& r) {
    return std::vector<std::string>{
        r.Baba(),  r.Race(), r.ClassREIWA(), JoinedWithBlank(std::string(TrimPadding(r.Ryakusyo6())), std::string(TrimPadding(r.JokenREIWA()))),
        r.Tosu(),  r.TrackRyaku() + r.Kyori(), r.StartTime(), r.xDate(), r.DateBabaRace(),
        r.JvDate()};
  });
}

std::vector<RaceRow> Excel_ListView(JvTok& reader, const fs::path& folder,
                                    std::string_view prefix) {
  return ListRaceFiles(reader, folder, prefix, {".txt"}, [](const JvTok& r) {
    // The same ten positions as the RA rows, with an empty start-time column and the Tosu count
    // stripped of leading zeros.
    return std::vector<std::string>{
        r.Baba(), r.Race(), r.Class(), std::string(TrimPadding(r.Ryakusyo6())), WithoutLeadingZeros(r.Tosu()),
        r.TrackRyaku() + r.Kyori(), "", r.xDate(), r.DateBabaRace(), r.JvDate()};
  });
}

std::vector<RaceRow> Excel_ListView(vWak& reader, const fs::path& folder,
                                    std::string_view prefix, const StoreFolders& store) {
  // .odz files win over .jra for the same race. The start time comes from the race's RA record,
  // and columns 2 and 5 stay empty.
  return ListRaceFiles(reader, folder, prefix, {".odz", ".jra"}, [&store](const vWak& r) {
    return std::vector<std::string>{
        r.Baba(), r.Race(), "",
        AlignNumber(r.Kaiji(), 2) + "回" + AlignNumber(r.Nichi(), 2) + "日",
        r.Tosu(), "", RaceStartTime(store, r.DateBabaRace()), r.xDate(), r.DateBabaRace(), r.JvDate()};
  });
}

// ---- RaceLists ----------------------------------------------------------------------------

RaceLists::RaceLists(const Settings& settings, std::function<void()> letEventsThrough)
    : settings_(settings), letEventsThrough_(std::move(letEventsThrough)) {}

void RaceLists::ClearLists() {
  dates_.clear();
  races_.clear();
  // The shown date goes too, so nothing refers to a race list that is gone.
  shownDate_.clear();
}

void RaceLists::SelectKind(ListKind kind) {
  kind_ = kind;
  // The odds filler leaves the lists alone for a bad year; the other kind's rows must not
  // stay behind under the new kind.
  if (kind != rememberedKind_) ClearLists();
  Refresh();
  // rememberedKind_ changes only after the refresh, so the comparison above sees the kind of the
  // last SelectKind or Configure.
  rememberedKind_ = kind;
}

void RaceLists::SetYearText(std::string text) {
  yearText_ = std::move(text);
  Refresh();
}

void RaceLists::SetMonthIndex(int index) {
  monthIndex_ = std::clamp(index, 0, 12);
  Refresh();
}

void RaceLists::Configure(ListKind kind, std::string yearText, int monthIndex) {
  // This compares with kind_ rather than rememberedKind_; both are then set, so a later SelectKind
  // sees this kind.
  if (kind != kind_) ClearLists();
  kind_ = rememberedKind_ = kind;
  yearText_ = std::move(yearText);
  monthIndex_ = std::clamp(monthIndex, 0, 12);
  Refresh();
}

void RaceLists::Refresh() {
  const std::string month = MonthFilter(monthIndex_);
  // Every setter ends here, so a change of kind, year or month rebuilds the date list, while the
  // race list waits for ClickDate.
  if (kind_ == ListKind::LiveOdds)
    FillOddsDateList(yearText_, month);
  else
    FillDateList(yearText_, month, kind_ == ListKind::Special ? "TK" : "RA");
}

void RaceLists::FillDateList(std::string_view year, std::string_view month,
                             std::string_view kind) {
  // Cleared before the year check, so an invalid year or month leaves both lists empty.
  ClearLists();
  Pump();
  if (!IsListYear(year) || !IsMonthFilter(month)) return;
  const fs::path yearFolder = FolderPath(settings_.DirDen) / std::string(year);
  const std::vector<std::string> folders = DayFolders(yearFolder, year, month);
  Pump();
  for (const std::string& day : folders) {
    const std::string start = std::string(kind) + day;
    const std::vector<std::string> names =
        SortedNames(yearFolder / day, [&](const std::string& name, const fs::directory_entry&) {
          return StartsWithNoCase(name, start) && EndsWithNoCase(name, ".txt");
        });
    for (const std::string& name : names) {
      // Only the first sorted file with a course code marks the day, and the date is characters
      // 2-9 of its name.
      if (name.size() > 12 && (name.starts_with("RA") || name.starts_with("TK")) &&
          HasCourseCode(name)) {
        dates_.push_back(name.substr(2, 8));
        break;
      }
    }
  }
  // Newest date first.
  std::sort(dates_.begin(), dates_.end(), std::greater<>());
}

void RaceLists::FillOddsDateList(std::string_view year, std::string_view month) {
  if (!IsListYear(year) || !IsMonthFilter(month)) return;
  ClearLists();
  Pump();
  const fs::path yearFolder = FolderPath(settings_.DirOdz) / std::string(year);
  const std::vector<std::string> folders = DayFolders(yearFolder, year, month);
  Pump();
  for (const std::string& day : folders) {
    const std::string start = "ZO" + day;
    // Collected (.odz) or delivered (.jra) series: either makes the day one to choose.
    const std::vector<std::string> names =
        SortedNames(yearFolder / day, [&](const std::string& name, const fs::directory_entry&) {
          return StartsWithNoCase(name, start) &&
                 (EndsWithNoCase(name, ".odz") || EndsWithNoCase(name, ".jra"));
        });
    for (const std::string& name : names) {
      // Either extension's first file with a course code marks the day.
      if (name.size() > 12 && HasCourseCode(name)) {
        dates_.push_back(name.substr(2, 8));
        break;
      }
    }
  }
  std::sort(dates_.begin(), dates_.end(), std::greater<>());
}

bool RaceLists::ClickDate(int index) {
  // Out-of-range indices, such as DateIndex's -1, return false and leave the race list and shown
  // date as they were.
  if (index < 0 || index >= static_cast<int>(dates_.size())) return false;
  const std::string date = dates_[static_cast<std::size_t>(index)];
  // The date becomes a folder path and a file prefix, so only eight digits are accepted.
  if (date.size() != 8 || !IsDigits(date)) return false;
  switch (kind_) {
    case ListKind::Special: {
      JvTok reader;
      races_ = Excel_ListView(reader, DayFolder(settings_.DirDen, date), "TK" + date);
      break;
    }
    case ListKind::Meeting: {
      JvDen reader;
      races_ = Excel_ListView(reader, DayFolder(settings_.DirDen, date), "RA" + date);
      break;
    }
    case ListKind::LiveOdds: {
      vWak reader;
      races_ = Excel_ListView(reader, DayFolder(settings_.DirOdz, date), "ZO" + date,
                              StoreFolders::From(settings_));
      break;
    }
  }
  // Set only after the race list was rebuilt for this date.
  shownDate_ = date;
  return true;
}

int RaceLists::DateIndex(std::string_view date) const {
  const auto it = std::find(dates_.begin(), dates_.end(), date);
  // Gives -1 when the date is absent, otherwise the index of the first match.
  return it == dates_.end() ? -1 : static_cast<int>(it - dates_.begin());
}

void RaceLists::ToggleRace(int index) {
  // Indices outside the race list are ignored, as in SetTick.
  if (index < 0 || index >= static_cast<int>(races_.size())) return;
  races_[static_cast<std::size_t>(index)].ticked = !races_[static_cast<std::size_t>(index)].ticked;
}

void RaceLists::TickAll(bool ticked) {
  for (RaceRow& row : races_) row.ticked = ticked;
}

void RaceLists::SetTick(int index, bool ticked) {
  if (index < 0 || index >= static_cast<int>(races_.size())) return;
  races_[static_cast<std::size_t>(index)].ticked = ticked;
}

}  // namespace corvane
