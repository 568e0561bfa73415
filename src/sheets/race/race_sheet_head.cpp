// The head rows of a race sheet: the race card's conditions, prize money, furlong times and
// the course record, above the header row.
#include <string>

#include "records/text_routines.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/race/race_sheet_job.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

// Q to U of one row: the record's date, kind, time, holder's jockey and weight.
void WriteRecordRow(Worksheet& sheet, int row, const JvRec& record) {
  Put(sheet, row, Col("Q"), record.JvDate());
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
  if (fit.specialRace) WriteRecordRow(sheet, 2, record);
  if (fit.course) WriteRecordRow(sheet, 1, record);
}

}  // namespace

CourseRecordFit FitOfCourseRecord(const JvDen& race, const JvRec& record) {
  CourseRecordFit fit;
  fit.course = race.BabaNo() == record.BabaNo() && race.Kyori() == record.Kyori() &&
               race.TrackRyaku() == record.Track();
  fit.specialRace = fit.course && race.G1_Number() == record.G1_Number();
  return fit;
}

void WriteRaceHeader(RaceSheetJob& job, int race) {
  Worksheet& sheet = SetSheet(*ExcelApp->ActiveWorkbook(), 0, race);
  const RaceReaders& readers = *job.race;
  const RaceSheetShape shape = job.Shape();

  LayOutRaceHeader(sheet, job.window, shape);
  WriteRaceHead(sheet, readers.den, true);
  if (readers.rec.Loaded()) WriteCourseRecord(sheet, job.window, readers.den, readers.rec);
  LayOutPastRunHeaders(sheet, job.window, shape);
  Put(sheet, kHeaderRow, kLuckyNumberColumn, readers.den.LuckeyNumber());
}

void PrepareResultsSheet() {
  if (!ExcelApp || ExcelApp->ActiveWorkbook() == nullptr) return;
  LayOutResultsSheet(SetSheet(*ExcelApp->ActiveWorkbook(), 0, kResultsSheet));
}

}  // namespace corvane
