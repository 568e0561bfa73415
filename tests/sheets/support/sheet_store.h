// A small record store for race-sheet tests: records made with the record builders (so every
// field sits where the readers read it) and filed under the store's own names, a race list
// of the races, and reading back what the export wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquire/store_paths.h"
#include "core/recording_window.h"
#include "core/settings.h"
#include "records/popularity_sort.h"
#include "records/text_routines.h"
#include "sheets/model/excel_app.h"
#include "sheets/model/workbook.h"
#include "sheets/model/worksheet.h"
#include "sheets/race/race_sheet.h"
#include "tests/sheets/support/race_key_record.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tools/record_builder.h"
#include "xlsx/error.h"

namespace corvane::testing {

// An RA record: a 1600 m turf race of `runners` horses unless changed afterwards.
inline RecordBuilder Race(const std::string& key, char kubun, int runners) {
  RecordBuilder b = RaceRecord("RA", key, kubun);
  b.SetKanji("Hondai", "テストステークス").Set("Kyori", 1600).Set("TrackCD", "17");
  b.Set("Tosu", runners).Set("HassoTime", "1540").SetAt(635, 3, "016");
  b.Set("Sara", "13").Set("Juryo", "3").Set("Tenki", "1").Set("JotaiSiba", "1").Set("JotaiDirt", "0");
  return b;
}

// An SE record of horse number `uma` in bracket `wak`, entry stage unless `kubun` says more.
inline RecordBuilder Runner(const std::string& key, char kubun, int uma, int wak,
                            const std::string& ketto) {
  RecordBuilder b = RaceRecord("SE", key, kubun);
  b.Set("Wak", wak).Set("UmaNo", uma).Set("KettoNo", ketto).SetKanji("Bamei", "テストホース" + std::to_string(uma));
  b.Set("Sex", "1").Set("Age", 4).Set("Keiro", "03").Set("ChokCode", "01001").SetKanji("Chok", "調教師");
  b.Set("Futan", 570).Set("KisiCode", "00666").SetKanji("Kisi", "騎手" + std::to_string(uma));
  b.Set("Blinker", "0").Set("Minarai", "0").Set("Batai", "000");
  return b;
}

// The result fields of an SE record: position, time, odds and popularity, weight 480 +2.
inline RecordBuilder& Result(RecordBuilder& b, int place, int odds10 = 123) {
  b.Set("ChakuNyusen", place).Set("ChakuKakutei", place).Set("Time", 1330 + place).Set("Chakusa", "   ");
  b.Set("Odds", odds10).Set("Ninki", place).Set("HaronTimeL3", 340 + place).Set("Batai", 480);
  b.Set("ZogenFugo", "+").Set("ZogenSa", "002").Set("TimeDiff", "+00" + std::to_string(place % 10));
  for (int c = 1; c <= 4; ++c) b.Set("Corner", c, place);
  return b;
}

// The pedigree number of test horse `n` ("2020100005").
inline std::string Ketto(int n) {
  const std::string digits = std::to_string(n);
  return "2020100" + std::string(3 - digits.size(), '0') + digits;
}

// The date serial a "yyyy/mm/dd" text becomes.
inline std::string Serial(std::string_view date) {
  long days = 0;
  EXPECT_TRUE(DaysFromDate(date, days)) << date;
  return std::to_string(days + 25569);
}

class RaceSheetStore {
 public:
  RaceSheetStore() {
    const std::string root = xlsx::PathText(folder.path()) + "/";
    settings.DirDen = root + "RACE/";
    settings.DirUma = root + "MASTER/";
    settings.DirStf = root + "STAFF/";
    settings.DirOdz = root + "ODDS/";
    settings.DirXls = root + "XLS/";
    settings.ProgramDir = folder.path();
    folders = StoreFolders::From(settings);
  }

  // Files a record where the store keeps it: stored types in the race-data and master folders,
  // race-day types in the real-time folder. An SE record also gets its per-horse copy.
  void Save(const RecordBuilder& b) { Save(b.Bytes()); }
  void Save(const std::string& record) {
    const std::string type = record.substr(0, 2);
    const bool realtime = type == "WH" || type == "DM" || type == "JC";
    const StorePath path = realtime ? RealtimeRecordPath(record, folders) : StoredRecordPath(record, folders);
    ASSERT_TRUE(path.Built()) << type << " " << path.badPiece;
    Write(path.file, record);
    if (type == "SE") SaveHorseCopy(record);
  }
  // Only the per-horse copy of an SE record (an earlier run).
  void SaveHorseCopy(const RecordBuilder& b) { SaveHorseCopy(b.Bytes()); }
  void SaveHorseCopy(const std::string& record) {
    const StorePath copy = HorseEntryCopyPath(record, folders);
    ASSERT_TRUE(copy.Built()) << copy.badPiece;
    Write(copy.file, record);
  }
  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    EXPECT_TRUE(WriteBytes(path, bytes)) << "cannot write " << path;
  }

  // A ticked race-list row as the lists make it.
  static RaceRow Row(const std::string& key, const std::string& course, int runners) {
    RaceRow row;
    row.columns = {course, key.substr(10, 2), "", "", std::to_string(runners), "", "",
                   key.substr(0, 8), key, ""};
    row.ticked = true;
    return row;
  }

  ExportResult Export() {
    ExportRequest request{window, settings, ""};
    return WriteRaceSheets(request);
  }

  std::filesystem::path Workbook(const std::string& name) const {
    return std::filesystem::path(settings.DirXls) / name.substr(0, 4) / Utf8Path(name);
  }

  TempFolder folder;
  Settings settings;
  StoreFolders folders;
  RecordingWindow window;
};

// A saved workbook read back through the object model.
class ReadBack {
 public:
  explicit ReadBack(const std::filesystem::path& path) {
    book_ = app_.Workbooks().Open(path);
    EXPECT_NE(book_, nullptr) << app_.Workbooks().LastError();
  }
  bool Ok() const { return book_ != nullptr; }
  corvane::Workbook& Book() { return *book_; }
  Worksheet& Sheet(const std::string& name) {
    Worksheet* sheet = book_->Sheets(name);
    EXPECT_NE(sheet, nullptr) << name;
    return *sheet;
  }
  // A cell as its text: numbers in their shortest form, "" for an empty cell.
  static std::string Text(Worksheet& sheet, std::string_view cell) {
    const CellContent c = sheet.Range(cell).Value();
    if (c.kind == CellContent::Kind::Number) return ShortNumberText(c.number);
    return c.text;
  }

 private:
  ExcelApplication app_;
  corvane::Workbook* book_ = nullptr;
};

}  // namespace corvane::testing
