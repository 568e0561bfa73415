// One race of the time-series export: the eight sheets laid out, the rows of every table
// fixed from the first slot of its series, then the shown announcements written column by
// column, slot after slot, so that only one record of a series is held at a time and every
// row grows at its end.
#include <string>
#include <vector>

#include "records/odds_common.h"
#include "sheets/model/excel_constants.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/odds/odds_series_chart.h"
#include "sheets/odds/odds_series_sheet_job.h"
#include "sheets/odds/odds_series_sheet_layout.h"
#include "sheets/shared/sheet_printing.h"
#include "sheets/shared/sheet_text.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

constexpr int kSheetCount = 8;

constexpr int kOddsSheetSet = 1;

// Sheet `position` of the set, found by its name wherever the user moved it.
Worksheet& SheetAt(int position) { return SetSheet(*ExcelApp->ActiveWorkbook(), kOddsSheetSet, position); }

std::string HeadDate(const vWak& wak) {
  return wak.Year() + "年 " + wak.Month() + "月 " + wak.Day() + "日 " + wak.Kaiji() + "回 " +
         wak.Nichi() + "日";
}

// Hundreds of announcement columns: printed at a readable scale, page after page across, with
// the race's rows and the horse (or combination) numbers on every page.
constexpr PrintLayout SeriesPrint(int keyColumns) { return {true, 60, 1, kSeriesHeaderRow, 1, keyColumns}; }

void PrepareSheet(Worksheet& sheet, const vWak& wak, const std::string& date) {
  sheet.Select();
  sheet.Cells().Clear();
  sheet.Columns().SetColumnWidth(kSeriesColumnWidth);
  sheet.Cells().Interior().SetColorIndex(kSeriesFill);
  sheet.Range("A1:B1").SetHorizontalAlignment(xlCenter);
  sheet.Range("A1").Select();
  sheet.Range("A1").SetValue(wak.Race() + "R");
  sheet.Range("B1").SetValue(wak.Baba());
  sheet.Range("C1").SetValue(date);
}

// A horse or bracket number on its bracket's colour (white text on black and blue).
void NumberCell(Worksheet& sheet, int row, int column, std::string_view number, int bracket) {
  const Range cell = sheet.Cells(row, column);
  cell.SetValue(number);
  cell.Interior().SetColorIndex(BracketColour(bracket));
  if (bracket == 2 || bracket == 4) cell.Font().SetColorIndex(BracketFontColour(bracket));
}

// Header row filled, the whole table framed: one style change per area.
void FrameTable(Worksheet& sheet, int headerRow, int lastRow, int keyColumns, int lastColumn) {
  sheet.Range(sheet.Cells(headerRow, 1), sheet.Cells(headerRow, lastColumn)).Interior().SetColorIndex(kSeriesHeaderFill);
  // Odds read with their decimal: 6.0, not 6.
  if (lastRow > headerRow && lastColumn > keyColumns)
    sheet.Range(sheet.Cells(headerRow + 1, keyColumns + 1), sheet.Cells(lastRow, lastColumn)).SetNumberFormatLocal("0.0");
  CurrentRange = sheet.Range(sheet.Cells(headerRow, 1), sheet.Cells(lastRow, lastColumn));
  HairlineBorders(2);
  ThinFrame();
}

// Blank values leave their cells empty.
void PutText(xlsx::Sheet& data, int row, int column, const std::string& text) {
  if (!text.empty()) data.SetText(row, column, text);
}

// A combination sheet being written: where its rows are and which member fills them.
struct ComboTarget {
  const ComboSheet* layout;
  Worksheet* sheet;
  const Member* value;
  SeriesRows rows;
};

// Lays out the number columns of a combination sheet from the slot the reader holds.
ComboTarget SetUpCombinations(SeriesJob& job, const ComboSheet& layout, OddsReader& reader, const vWak& wak) {
  static constexpr std::string_view kBracketKeys[] = {"zWak1", "zWak2"};
  static constexpr std::string_view kHorseKeys[] = {"zUma1", "zUma2", "zUma3"};
  job.Status(layout.setupText);
  Worksheet& sheet = SheetAt(layout.sheet);
  const RecordLayout& members = reader.Layout();
  std::vector<const Member*> keys;
  for (int k = 0; k < layout.keyColumns; ++k)
    keys.push_back(members.Find(layout.brackets ? kBracketKeys[k] : kHorseKeys[k]));
  const std::string_view caption = layout.brackets ? "枠番" : "馬番";
  for (int k = 1; k <= layout.keyColumns; ++k) sheet.Cells(kSeriesHeaderRow, k).SetValue(caption);

  ComboTarget target{&layout, &sheet, members.Find(layout.value), {}};
  target.rows = SeriesRows(layout.cells, [&](int c) { return !reader.Get(*keys[0], c).empty(); });
  for (int c = 1; c <= layout.cells; ++c) {
    job.window.LetEventsThrough();
    if (const int row = target.rows.RowOf(c); row != 0) {
      for (int k = 0; k < layout.keyColumns; ++k) {
        const std::string number = reader.Get(*keys[static_cast<std::size_t>(k)], c);
        const int bracket = layout.brackets ? PlainNumber(number) : wak.Wakjun(PlainNumber(number));
        NumberCell(sheet, row, k + 1, number, bracket);
      }
    }
    job.Advance();
  }
  sheet.Range(sheet.Cells(2, 1), sheet.Cells(target.rows.LastRow(), layout.keyColumns))
      .SetHorizontalAlignment(xlCenter);
  return target;
}

void WriteCombinations(const ComboTarget& target, const OddsReader& reader, int column, const std::string& header) {
  xlsx::Sheet& data = target.sheet->Data();
  data.SetText(kSeriesHeaderRow, column, header);
  if (target.value == nullptr) return;
  const Member& member = *target.value;
  // Over a million cells in the largest series: the usual odds field goes into its cell as the
  // number its text reads as, without making the text and reading it back.
  const bool odds = member.Indexed() && member.derive == nullptr && IsOddsText(member.convert);
  const int cells = target.rows.Cells();
  for (int c = 1; c <= cells; ++c) {
    const int row = target.rows.RowOf(c);
    if (row == 0 || c < member.first || c > member.last) continue;
    double value = 0;
    if (odds && OddsValue(reader.Bytes(member.pos + member.stride * static_cast<std::size_t>(c - member.first), member.len), value) &&
        data.SetTypedNumber(row, column, value))
      continue;
    PutText(data, row, column, reader.Get(member, c));
  }
}

void FrameCombinations(const ComboTarget& target, int shown) {
  FrameTable(*target.sheet, kSeriesHeaderRow, target.rows.LastRow(), target.layout->keyColumns,
             SlotColumn(shown, target.layout->keyColumns));
}

// The win and place sheet's captions and horse rows.
void SetUpWinPlace(SeriesJob& job, Worksheet& sheet, const vWak& wak, int runners) {
  job.Status(kWinPlaceSetupText);
  for (int s = 0; s < 3; ++s) {
    const int header = WinPlaceHeaderRow(s, runners);
    sheet.Cells(header - 1, 1).SetValue(kWinPlaceSections[s].caption);
    sheet.Cells(header, 1).SetValue("枠番");
    sheet.Cells(header, 2).SetValue("馬番");
  }
  for (int i = 1; i <= runners; ++i) {
    job.window.LetEventsThrough();
    const int bracket = wak.Wakjun(i);
    for (int s = 0; s < 3; ++s) {
      const int row = WinPlaceHeaderRow(s, runners) + i;
      NumberCell(sheet, row, 1, std::to_string(bracket), bracket);
      sheet.Cells(row, 2).SetValue(i);
    }
    job.Advance();
  }
  sheet.Range(sheet.Cells(2, 1), sheet.Cells(WinPlaceHeaderRow(2, runners) + runners, 2)).SetHorizontalAlignment(xlCenter);
}

void WriteWinPlace(Worksheet& sheet, const vWak& wak, int runners, int column, const std::string& header) {
  xlsx::Sheet& data = sheet.Data();
  for (int s = 0; s < 3; ++s) {
    const int top = WinPlaceHeaderRow(s, runners);
    data.SetText(top, column, header);
    const Member* member = wak.Layout().Find(kWinPlaceSections[s].member);
    for (int i = 1; i <= runners; ++i) PutText(data, top + i, column, wak.Get(*member, i));
  }
}

// Reads the shown slots of a series in order, handing each to `write` with its column offset.
template <typename Write>
void ForEachShownSlot(SeriesJob& job, OddsReader& reader, std::string_view text, Write write) {
  const SeriesWindow window = WindowOf(reader.Count());
  for (int k = 1; k <= window.shown; ++k) {
    job.window.LetEventsThrough();
    job.Status(SlotStatus(text, k, window.shown));
    reader.Jv_Read(window.first + k - 1);
    write(k, AnnouncementHeader(reader.DataKubun(), reader.OddsTime()));
  }
}

// Sheets 1 and 2 from the O1 series; the reader holds slot 1.
void WriteWinPlaceAndBrackets(SeriesJob& job, vWak& wak) {
  // Win odds beyond 18 horses have no cells; an unreadable count shows the headings only.
  const int tosu = PlainNumber(wak.Tosu());
  const int runners = tosu >= 1 && tosu <= 18 ? tosu : 0;
  const int shown = WindowOf(wak.Count()).shown;
  Worksheet& winPlace = SheetAt(1);
  SetUpWinPlace(job, winPlace, wak, runners);
  ComboTarget brackets = SetUpCombinations(job, kComboSheets[0], wak, wak);
  ForEachShownSlot(job, wak, kComboSheets[0].slotText, [&](int k, const std::string& header) {
    WriteWinPlace(winPlace, wak, runners, SlotColumn(k, 2), header);
    WriteCombinations(brackets, wak, SlotColumn(k, 2), header);
  });
  for (int s = 0; s < 3; ++s) {
    const int header = WinPlaceHeaderRow(s, runners);
    FrameTable(winPlace, header, header + runners, 2, SlotColumn(shown, 2));
  }
  FrameCombinations(brackets, shown);
  AddWinOddsChart(winPlace, runners, shown);
  std::vector<RowBlock> sections;
  for (int s = 0; s < 3 && runners > 0; ++s)
    sections.push_back({WinPlaceHeaderRow(s, runners) - 1, WinPlaceHeaderRow(s, runners) + runners});
  SetPrintLayout(winPlace, SeriesPrint(2));
  FinishPrinting(winPlace, SeriesPrint(2), sections, WinOddsChartLastColumn(runners, shown));
}

// The sheets one series file fills (both quinella-place sheets from one reading).
void WriteCombinationSeries(SeriesJob& job, OddsReader& reader, std::string_view prefix, const vWak& wak) {
  std::vector<ComboTarget> targets;
  bool read = false;
  for (const ComboSheet& layout : kComboSheets) {
    if (layout.prefix != prefix || layout.sheet == 2 || !job.Enabled(layout.flag)) continue;
    if (!read) {
      reader.Jv_Read(1);
      read = true;
    }
    targets.push_back(SetUpCombinations(job, layout, reader, wak));
  }
  if (targets.empty()) return;
  const int shown = WindowOf(reader.Count()).shown;
  // Every row of a table gets one cell per shown announcement: room for them all at once.
  for (const ComboTarget& target : targets)
    for (int row = kSeriesHeaderRow; row <= target.rows.LastRow(); ++row)
      target.sheet->Data().ReserveRowCells(row, static_cast<std::size_t>(target.layout->keyColumns + shown));
  ForEachShownSlot(job, reader, targets.front().layout->slotText, [&](int k, const std::string& header) {
    for (const ComboTarget& target : targets)
      WriteCombinations(target, reader, SlotColumn(k, target.layout->keyColumns), header);
  });
  for (const ComboTarget& target : targets) FrameCombinations(target, shown);
}

}  // namespace

OddsReader& SeriesReaders::ByPrefix(std::string_view prefix) {
  if (prefix == "UO") return uma;
  if (prefix == "WO") return wide;
  if (prefix == "SO") return tan;
  if (prefix == "YO") return fuk;
  if (prefix == "QO") return tan3;
  return wak;
}

void WriteOddsTimeSeriesRace(SeriesJob& job, SeriesReaders& readers) {
  vWak& wak = readers.wak;
  job.window.SetStatusText(1, wak.Baba() + " " + wak.Race() + "R " + HeadDate(wak));
  job.Status(kPrepareText);
  const std::string date = HeadDate(wak);
  for (int position = 1; position <= kSheetCount; ++position) PrepareSheet(SheetAt(position), wak, date);

  WriteWinPlaceAndBrackets(job, wak);
  for (std::string_view prefix : {"UO", "WO", "SO", "YO", "QO"}) {
    OddsReader& reader = readers.ByPrefix(prefix);
    if (reader.Loaded()) WriteCombinationSeries(job, reader, prefix, wak);
  }
  for (const ComboSheet& layout : kComboSheets) {
    Worksheet& sheet = SheetAt(layout.sheet);
    SetPrintLayout(sheet, SeriesPrint(layout.keyColumns));
    FinishPrinting(sheet, SeriesPrint(layout.keyColumns), {});
  }
  SheetAt(1).Select();
}

}  // namespace corvane
