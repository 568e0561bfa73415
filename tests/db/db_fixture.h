// A small store for the SQL view: races, runners, a horse and odds, with fields placed at the
// byte positions of the published layouts, and a way to read the database back with SQL.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db/database_update.h"
#include "db/sqlite_db.h"
#include "tests/shell/store_fixture.h"

namespace corvane::testing {

struct Runner {
  std::string date = "20261212", course = "05", race = "11", uma = "01";
  std::string ketto = "2022100001", name = "テストホース", jockeyCode = "01234";
  std::string jockey = "騎手一", odds = "0123", place = "01", weight = "570";
};

class DbStore : public Store {
 public:
  std::filesystem::path database = root / "out" / "corvane.sqlite";
  std::vector<std::string> messages;

  void Se(const Runner& r, const std::string& folder = "") {
    RecordBytes b = KeyedRecord("SE", 555, r.date, r.course, r.race);
    b.Put(3, "7").Put(29, r.uma).Put(31, r.ketto).Put(41, r.name).Put(289, r.weight);
    b.Put(297, r.jockeyCode).Put(307, r.jockey).Put(335, r.place).Put(360, r.odds);
    Write(Day(folder.empty() ? settings.DirDen : folder, r.date) /
              ("SE" + r.date + r.course + r.race + r.uma + ".txt"),
          b.Bytes());
  }

  void Um(const std::string& ketto) {
    RecordBytes b("UM", 1609);
    b.Put(3, "1").Put(4, "20261201").Put(12, ketto);
    const std::filesystem::path file = FolderPath(settings.DirUma) / "UM" / ketto.substr(0, 4) /
                                       ketto / ("UM" + ketto + ".txt");
    b.Put(39, ketto.substr(0, 4)).Put(43, "0401");
    Write(file, b.Bytes());
  }

  // Confirmed win odds: horse 1 at `win1`, horse 2 at 5.6.
  void O1(const std::string& date, const std::string& course, const std::string& race,
          const std::string& win1) {
    RecordBytes b = KeyedRecord("O1", 962, date, course, race);
    b.Put(3, "4").Put(36, "02");
    b.Put(44, "01" + win1 + "01").Put(52, "02005602");
    Write(Day(settings.DirDen, date) / ("ZO" + date + course + race + ".txt"), b.Bytes());
  }

  DatabaseUpdateResult Update() {
    messages.clear();
    DatabaseProgress progress;
    progress.message = [this](const std::string& line) { messages.push_back(line); };
    return UpdateDatabase(StoreFolders::From(settings), database, progress);
  }

  // The first column of the first row of `sql`, as text ("NULL" for none).
  std::string Query(const std::string& sql) const {
    SqlDatabase db(database);
    SqlStatement s = db.Prepare(sql);
    if (!s.Step()) return "no row";
    return s.ColumnIsNull(0) ? "NULL" : s.ColumnText(0);
  }
  std::int64_t Count(const std::string& table) const {
    return std::stoll(Query("SELECT count(*) FROM " + QuoteName(table)));
  }
};

}  // namespace corvane::testing
