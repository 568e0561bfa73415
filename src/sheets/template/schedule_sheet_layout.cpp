#include "sheets/template/schedule_sheet_layout.h"

#include <string>

#include "records/jv_sch.h"
#include "sheets/model/excel_constants.h"

namespace corvane {
namespace {

using DayText = std::string (*)(const JvSch&);

struct ScheduleColumn {
  ColumnHeader header;
  DayText value;
};

// A to E describe the day; F is the first graded race's class; G to M the rest of that race,
// written only when the day has one.
constexpr ScheduleColumn kColumns[] = {
    {{"開催日", 12}, [](const JvSch& d) { return d.JvDate(); }},
    {{"曜日", 4}, [](const JvSch& d) { return d.Youbi(); }},
    {{"馬場", 6}, [](const JvSch& d) { return d.Baba(); }},
    {{"回次", 4}, [](const JvSch& d) { return d.Kaiji(); }},
    {{"日次", 4}, [](const JvSch& d) { return d.Nichi(); }},
    {{"条件", 12}, [](const JvSch& d) { return NoGradedRace(d) ? std::string("平場") : d.Sara(1); }},
    {{"回", 4}, [](const JvSch& d) { return d.Kai(1); }},
    {{"重賞", 4}, [](const JvSch& d) { return d.Grade(1); }},
    {{"本題", 12}, [](const JvSch& d) { return d.Hondai(1); }},
    {{"トラック", 5}, [](const JvSch& d) { return d.Track(1); }},
    {{"距離", 5}, [](const JvSch& d) { return d.Kyori(1); }},
    {{"負担", 10}, [](const JvSch& d) { return d.Juryo(1); }},
    {{"記号", 12}, [](const JvSch& d) { return d.Kigo(1); }},
};
constexpr int kDayColumns = 6;  // A to F: every row

}  // namespace

bool NoGradedRace(const JvSch& day) {
  const std::string text = day.Hondai(1);
  std::string_view name = text;
  constexpr std::string_view kWideBlank = "\u3000";
  while (!name.empty()) {
    if (name.front() == ' ') name.remove_prefix(1);
    else if (name.starts_with(kWideBlank)) name.remove_prefix(kWideBlank.size());
    else return false;
  }
  return true;
}

void LayOutScheduleSheet(Worksheet& sheet, int days) {
  sheet.Range("A:E,G:H,J:L").SetHorizontalAlignment(xlCenter);
  sheet.Range("A1:L1").SetHorizontalAlignment(xlCenter);
  // With no day there is no date column to format: row 1 holds the headers.
  if (days > 0) Block(sheet, 2, 1, days + 1, 1).SetNumberFormatLocal("yyyy/mm/dd");
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    const int column = static_cast<int>(i) + 1;
    Put(sheet, 1, column, kColumns[i].header.text);
    sheet.Columns(column).SetColumnWidth(kColumns[i].header.width);
  }
}

void WriteScheduleRow(Worksheet& sheet, int row, const JvSch& day) {
  const int columns = NoGradedRace(day) ? kDayColumns : static_cast<int>(std::size(kColumns));
  for (int i = 0; i < columns; ++i) Put(sheet, row, i + 1, kColumns[i].value(day));
}

}  // namespace corvane
