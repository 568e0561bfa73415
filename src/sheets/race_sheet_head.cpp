// The head rows of a race sheet: the race card's conditions, prize money, furlong times and
// the course record, above the header row.
#include <string>

#include "records/text_routines.h"
#include "sheets/race_sheet_job.h"
#include "sheets/race_sheet_text.h"
#include "sheets/sheet_excel.h"

namespace corvane {
namespace {

// Copies the trimmed text into a string so the table lambdas can return it.
std::string Trim(std::string_view text) { return std::string(TrimBlanks(text)); }

using RaceText = std::string (*)(const JvDen&);
// One head cell: its row, its column and the race-record text it shows. No two entries share a
// cell, so the table order does not matter.
struct HeadCell {
  int row;
  int column;
  RaceText text;
};
// J2 shows "ｺｰｽ" only when the trimmed course text is non-blank; I3 joins the turf and dirt going
// before trimming, so whichever is blank drops out.
constexpr HeadCell kHeadCells[] = {
    {1, Col("A"), [](const JvDen& d) { return d.Baba(); }},
    {1, Col("B"), [](const JvDen& d) { return d.Race(); }},
    {1, Col("C"), [](const JvDen& d) { return ShortJapaneseDate(d.JvDate()); }},
    {2, Col("A"), [](const JvDen& d) { return d.Kaiji() + "回"; }},
    {2, Col("B"), [](const JvDen& d) { return d.Nichi() + "日"; }},
    {3, Col("B"), [](const JvDen& d) { return d.HassoTime(); }},
    {2, Col("C"), [](const JvDen& d) { return Trim(d.Sara()); }},
    {3, Col("C"), [](const JvDen& d) { return Trim(d.Hondai()); }},
    {4, Col("C"), [](const JvDen& d) { return Trim(d.Fukudai()); }},
    {2, Col("D"), [](const JvDen& d) { return Trim(d.Kigo()); }},
    {1, Col("H"), [](const JvDen& d) { return d.Class(); }},
    {2, Col("H"), [](const JvDen& d) { return d.Kyori(); }},
    {3, Col("H"), [](const JvDen& d) { return d.TrackRyaku(); }},
    {4, Col("H"), [](const JvDen& d) { return d.TrackRL(); }},
    {1, Col("I"), [](const JvDen& d) { return d.Juryo(); }},
    {2, Col("I"), [](const JvDen& d) { return Trim(d.Course()); }},
    {2, Col("J"), [](const JvDen& d) { return Trim(d.Course()).empty() ? std::string() : "ｺｰｽ"; }},
    {3, Col("I"), [](const JvDen& d) { return Trim(d.JotaiSiba() + d.JotaiDirt()); }},
    {4, Col("I"), [](const JvDen& d) { return d.Tenki(); }},
    {1, Col("K"), [](const JvDen& d) { return d.Tosu(); }},
    {1, Col("M"), [](const JvDen& d) { return d.Honsyokin(1); }},
    {2, Col("M"), [](const JvDen& d) { return d.Honsyokin(2); }},
    {3, Col("M"), [](const JvDen& d) { return d.Honsyokin(3); }},
    {4, Col("M"), [](const JvDen& d) { return d.Honsyokin(4); }},
    {5, Col("M"), [](const JvDen& d) { return d.Honsyokin(5); }},
    {1, Col("O"), [](const JvDen& d) { return d.HaronTimeS3(); }},
    {2, Col("O"), [](const JvDen& d) { return d.HaronTimeS4(); }},
    {3, Col("O"), [](const JvDen& d) { return d.HaronTimeL3(); }},
    {4, Col("O"), [](const JvDen& d) { return d.HaronTimeL4(); }},
};

// Q to U of one row: the record's date, kind, time, holder's jockey and weight.
void WriteRecordRow(Worksheet& sheet, int row, const JvRec& record) {
  Put(sheet, row, Col("Q"), record.JvDate());
  // The date is written first and then formatted, so it displays as yy/mm/dd.
  sheet.Cells(row, Col("Q")).SetNumberFormatLocal("yy/mm/dd");
  Put(sheet, row, Col("R"), record.RecKubun());
  Put(sheet, row, Col("S"), record.Time());
  Put(sheet, row, Col("T"), record.Kisi(1));
  Put(sheet, row, Col("U"), record.Futan(1));
}

// The record file is named by course, distance and track code; which row it goes to depends
// on the special race number and the surface it was set on.
void WriteCourseRecord(Worksheet& sheet, AppWindow& window, const JvDen& race, const JvRec& record) {
  window.SetStatusText(1, "レコード読込中。。。");
  const CourseRecordFit fit = FitOfCourseRecord(race, record);
  // specialRace implies course, so a record that fits the special race fills row 2 and row 1; one
  // that only fits the course fills row 1.
  if (fit.specialRace) WriteRecordRow(sheet, 2, record);
  if (fit.course) WriteRecordRow(sheet, 1, record);
}

}  // namespace

// The course fit needs equal course number, distance and track abbreviation; the special-race fit
// also needs equal G1_Number. Example: same course, distance and track but different G1 numbers
// gives course true, specialRace false.
CourseRecordFit FitOfCourseRecord(const JvDen& race, const JvRec& record) {
  CourseRecordFit fit;
  fit.course = race.BabaNo() == record.BabaNo() && race.Kyori() == record.Kyori() &&
               race.TrackRyaku() == record.Track();
  fit.specialRace = fit.course && race.G1_Number() == record.G1_Number();
  return fit;
}

// Needs job.race set. Lays out the header, sets printing, fills the head cells and course record,
// lays out the past-run headers, then writes the lucky number on the header row.
void WriteRaceHeader(RaceSheetJob& job, int race) {
  Worksheet& sheet = SetSheet(*ExcelApp->ActiveWorkbook(), 0, race);
  const RaceReaders& readers = *job.race;
  const RaceSheetShape shape = job.Shape();

  LayOutRaceHeader(sheet, job.window, shape);
  sheet.SetPrintLandscapeOnePageWide(1, kHeaderRow);
  for (const HeadCell& cell : kHeadCells) Put(sheet, cell.row, cell.column, cell.text(readers.den));
  // The course record is written only when its file was opened for this race.
  if (readers.rec.Loaded()) WriteCourseRecord(sheet, job.window, readers.den, readers.rec);
  LayOutPastRunHeaders(sheet, job.window, shape);
  Put(sheet, kHeaderRow, kLuckyNumberColumn, readers.den.LuckeyNumber());
}

// Does nothing when there is no Excel application or no active workbook.
void PrepareResultsSheet() {
  if (!ExcelApp || ExcelApp->ActiveWorkbook() == nullptr) return;
  LayOutResultsSheet(SetSheet(*ExcelApp->ActiveWorkbook(), 0, kResultsSheet));
}

}  // namespace corvane
