// A small record store for list and command-line tests: RA and TK files in the race-data
// folder and O1 snapshot series in the real-time folder, fields placed at the byte positions
// of the published record layouts (not through the readers' own tables).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/settings_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane::testing {

// A record of the store with data kubun "2", creation date and race key at their places.
inline RecordBytes KeyedRecord(std::string_view type, std::size_t length, std::string_view date,
                               std::string_view course, std::string_view race) {
  RecordBytes r(type, length);
  r.Put(3, "2").Put(4, date).RaceKey(date, course, "03", "08", race);
  return r;
}

struct RaceFields {
  std::string date, course, race;
  std::string shortName = "";   // Ryakusyo6
  std::string grade = " ";      // grade code
  std::string condition = "703";
  std::string distance = "1600";
  std::string track = "11";     // turf
  std::string start = "1000";   // RA only
  std::string runners = "16";   // RA two digits, TK three
};

class Store {
 public:
  Store() {
    settings.DirDen = root.Text() + "RACE" + kSeparator;
    settings.DirOdz = root.Text() + "ODDS" + kSeparator;
    settings.DirUma = root.Text() + "MASTER" + kSeparator;
    settings.DirStf = root.Text() + "STAFF" + kSeparator;
    settings.DirXls = root.Text() + "XLS" + kSeparator;
    settings.SettingsPath = root / "Corvane2.ini";
    settings.ProgramDir = root.path();
  }

  static std::filesystem::path Day(const std::string& folder, const std::string& date) {
    return FolderPath(folder) / date.substr(0, 4) / date;
  }

  void Ra(const RaceFields& f) {
    RecordBytes r = KeyedRecord("RA", 1272, f.date, f.course, f.race);
    r.Put(593, f.shortName).Put(615, f.grade);
    r.Put(635, f.condition).Put(698, f.distance).Put(706, f.track).Put(874, f.start);
    r.Put(882, f.runners);
    Write(Day(settings.DirDen, f.date) / ("RA" + f.date + f.course + f.race + ".txt"), r.Bytes());
  }

  void Tk(const RaceFields& f) {
    RecordBytes r = KeyedRecord("TK", 21657, f.date, f.course, f.race);
    r.Put(593, f.shortName).Put(615, f.grade);
    r.Put(634, f.condition).Put(637, f.distance).Put(641, f.track).Put(653, f.runners);
    Write(Day(settings.DirDen, f.date) / ("TK" + f.date + f.course + f.race + ".txt"), r.Bytes());
  }

  // An O1 series: one snapshot per announcement time "hhmm".
  void Odds(const std::string& date, const std::string& course, const std::string& race,
            std::initializer_list<std::string> times, const std::string& runners = "16") {
    std::string bytes;
    for (const std::string& t : times) {
      RecordBytes r = KeyedRecord("O1", 962, date, course, race);
      r.Put(3, "1").Put(28, date.substr(4, 4) + t).Put(36, runners);
      bytes += r.Bytes();
    }
    Write(Day(settings.DirOdz, date) / ("ZO" + date + course + race + ".odz"), bytes);
  }

  static void Write(const std::filesystem::path& p, const std::string& bytes) {
    WriteBytes(p, bytes);
  }

  TempFolder root;
  Settings settings;
};

}  // namespace corvane::testing
