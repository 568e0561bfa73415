// Stores the sheet benchmarks export from: the sample week downloaded into a store, and one
// special race whose long registration list has many earlier runs per horse. Both live in a
// temporary folder removed with them.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "acquire/download_commands.h"
#include "acquire/store_paths.h"
#include "core/recording_window.h"
#include "core/settings.h"
#include "jvlink/archive_jv_link.h"
#include "shell/list_verb_options.h"
#include "shell/race_lists.h"
#include "tools/record_builder.h"
#include "tools/sample_archive.h"
#include "xlsx/error.h"

namespace corvane::bench {

namespace fs = std::filesystem;

inline constexpr const char* kToday = "20261212";

inline fs::path TempRoot(const char* label) {
  return fs::temp_directory_path() / (std::string("corvane_") + label + "_" + std::to_string(std::random_device{}()));
}

// Settings of a store under `root`, market price and name origin on.
inline Settings StoreSettings(const fs::path& root) {
  Settings s;
  const std::string text = xlsx::PathText(root) + "/";
  s.DirDen = text + "RACE/";
  s.DirUma = text + "MASTER/";
  s.DirStf = text + "STAFF/";
  s.DirOdz = text + "ODDS/";
  s.DirXls = text + "XLS/";
  s.ProgramDir = root;
  s.HoseSijyo = s.HoseYurai = 1;
  return s;
}

inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The sample week downloaded into a store (horse data with the companion's files, races,
// results and special registrations, real-time news).
struct SampleWeekStore {
  explicit SampleWeekStore(const char* label) : root(TempRoot(label)), settings(StoreSettings(root)) {
    const SampleSummary summary = WriteSampleArchive({root / "archive", kToday, root / "MASTER"});
    saturday = summary.saturday;
    ArchiveJvLink link(root / "archive");
    RecordingWindow window;
    WeekRaceList week;
    for (int button : {1, 3, 5}) ok = RunDownloadCommand(button, link, settings, window, week, "UNKNOWN", kToday) && ok;
  }
  ~SampleWeekStore() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // The race list of `date` in list kind `kind`, every row ticked; empty when it cannot be filled.
  std::vector<RaceRow> Rows(ListKind kind, const std::string& date) const {
    RaceLists lists(settings);
    if (!FillListsForDate(lists, kind, date)) return {};
    return lists.Races();
  }

  fs::path root;
  Settings settings;
  std::string saturday;
  bool ok = true;
};

// One special race (東京 11R on 2026/12/20) with `horses` registered horses of `runs` earlier
// runs each, their races' RA files and the registration's TK file.
struct RegistrationStore {
  static constexpr const char* kKey = "202612200511";

  RegistrationStore(const char* label, int horses, int runs)
      : root(TempRoot(label)), settings(StoreSettings(root)), folders(StoreFolders::From(settings)), horses(horses) {
    RecordBuilder tk("TK");
    Header(tk, kKey, '2');
    tk.SetKanji("Hondai", "ベンチマーク記念").Set("Kyori", 2000).Set("TrackRyaku", "17").Set("Course", "A ").Set("Tosu", horses);
    std::set<std::string> races;
    for (int n = 1; n <= horses; ++n) {
      const std::string ketto = "2020" + Digits(n, 6);
      tk.Set("UmaNo", n, n).Set("UmaKetto", n, ketto).SetKanji("UmaBamei", "ベンチホース", n).Set("UmaSex", n, "1");
      tk.Set("UmaTozai", n, "1").Set("UmaChokCode", n, "01001").Set("UmaChok", n, "ﾁｮｳｷｮｳｼ").Set("UmaFutan", n, 570);
      RecordBuilder um("UM");
      um.Set("DataKubun", "1").Set("KettoNo", ketto).Set("BirthDateYear", "2020").Set("BirthDateMonth", "04");
      um.Set("BirthDateDay", "01").SetKanji("KettoBamei", "チチウマ", 1).SetKanji("Banusi", "ベンチ馬主");
      for (int place = 1; place <= 6; ++place) um.Set("ChakuSogo", place, (n + place) % 9);
      um.Set("RuikeiHonsyoHeiti", 1000 + n).Set("RuikeiSyutokuHeichi", 500 + n);
      Write(StoredRecordPath(um.Bytes(), folders).file, um.Bytes());
      for (int run = 0; run < runs; ++run) {
        // Groups of twelve horses meet every second week at one of three courses.
        const long day = 20818 - 14L * (run + 1) + (n % 2);
        const std::string date = Date(day), course = run % 3 == 0 ? "05" : run % 3 == 1 ? "08" : "09";
        const std::string key = date + course + Digits(1 + (n / 12) % 12, 2);
        RecordBuilder se("SE");
        Header(se, key, '7');
        se.Set("Wak", 1 + n % 8).Set("UmaNo", 1 + n % 12).Set("KettoNo", ketto).SetKanji("Bamei", "ベンチホース");
        se.Set("ChakuNyusen", 1 + (n + run) % 12).Set("ChakuKakutei", 1 + (n + run) % 12).Set("Time", 1335);
        se.Set("Ninki", 1 + (n * 7 + run) % 12).Set("HaronTimeL3", 345).Set("TimeDiff", "+003").SetKanji("Kisi", "騎手");
        for (int c = 1; c <= 4; ++c) se.Set("Corner", c, 1 + (n + c) % 12);
        const std::string bytes = se.Bytes();
        Write(HorseEntryCopyPath(bytes, folders).file, bytes);
        if (races.insert(key).second) {
          RecordBuilder ra("RA");
          Header(ra, key, '7');
          ra.SetKanji("Hondai", "ベンチ特別").SetKanji("Ryakusyo10", "ベンチ特別").Set("Kyori", 1800).Set("TrackCD", "18").Set("Tosu", 12);
          Write(StoredRecordPath(ra.Bytes(), folders).file, ra.Bytes());
        }
      }
    }
    Write(StoredRecordPath(tk.Bytes(), folders).file, tk.Bytes());
  }
  ~RegistrationStore() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // The registration's row of the race list, ticked.
  RaceRow Row() const {
    RaceRow row;
    row.columns = {"東京", "11", "", "", std::to_string(horses), "", "", "20261220", kKey, ""};
    row.ticked = true;
    return row;
  }

  static std::string Digits(long n, int width) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(width) - std::min<std::size_t>(s.size(), static_cast<std::size_t>(width)), '0') + s;
  }
  static std::string Date(long days) {
    // Civil date of a day number (days since 1970-01-01).
    days += 719468;
    const long era = days / 146097, doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
    return Digits(yoe + era * 400 + (m <= 2), 4) + Digits(m, 2) + Digits(d, 2);
  }
  static void Header(RecordBuilder& b, const std::string& key, char kubun) {
    b.Set("DataKubun", std::string(1, kubun)).Set("MakeDate", key.substr(0, 8));
    b.Set("Year", key.substr(0, 4)).Set("Month", key.substr(4, 2)).Set("Day", key.substr(6, 2));
    b.Set("BabaNo", key.substr(8, 2)).Set("Kaiji", "05").Set("Nichi", "08").Set("Race", key.substr(10, 2));
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path root;
  Settings settings;
  StoreFolders folders;
  int horses;
};

}  // namespace corvane::bench
