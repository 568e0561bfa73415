/*
 * Writes a synthetic archive of JV-Data files for one sample week. WriteSampleArchive clears the
 * stored and realtime folders, then ArchiveBuilder builds a SampleWorld from the given day. It
 * then writes, in a fixed order, special registrations, race files, the TCVN and RCVN masters, the
 * extras, realtime files, delivered series and, when a companion folder is given, the companion's
 * master data. Every file goes through one FileWriter, which creates folders, writes records back
 * to back and adds files, records and bytes to the shared SampleSummary. Stored files are named by
 * a stamp and a name, realtime files by a race key or date.
 */
#include "tools/sample_archive.h"

#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "tools/sample_calendar.h"
#include "tools/sample_monday_odds.h"
#include "tools/sample_extras.h"
#include "tools/sample_odds.h"
#include "tools/sample_records.h"
#include "tools/sample_series.h"
#include "tools/sample_world.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

class FileWriter {
 public:
  explicit FileWriter(SampleSummary& summary) : summary_(summary) {}

  // Records are written back to back with nothing between them, and an existing file is truncated.
  void Write(const fs::path& path, const std::vector<std::string>& records) {
    std::error_code ec;
    // A failure to create the folders is not reported here; it shows up as the stream failing and
    // the throw below.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& r : records) {
      out.write(r.data(), static_cast<std::streamsize>(r.size()));
      summary_.bytes += static_cast<long long>(r.size());
    }
    out.close();
    // Files and records are counted only after a successful close, while bytes are added during
    // writing.
    if (!out) throw std::runtime_error("cannot write " + path.string());
    ++summary_.files;
    summary_.records += static_cast<long long>(records.size());
  }

 private:
  SampleSummary& summary_;
};

// day is a day number as SampleDay returns; the stamp is its date followed by the six-digit time.
std::string Stamp(long day, const char* hhmmss) { return SampleDate(day) + hhmmss; }

// Announcement times of the intermediate odds, minutes before the start, oldest first.
constexpr int kSnapshotMinutes[] = {120, 60, 30, 10};

// Subtracts minutes from the race's HHMM start and puts the result after the date's characters
// from the fifth on. For example, a start of 1540 less 120 minutes is 940 minutes, written 0940.
std::string AnnouncedBefore(const SampleRace& r, int minutes) {
  const int m = std::stoi(r.start.substr(0, 2)) * 60 + std::stoi(r.start.substr(2)) - minutes;
  char t[16];
  std::snprintf(t, sizeof t, "%02d%02d", m / 60, m % 60);
  return r.date.substr(4) + t;
}

class ArchiveBuilder {
 public:
  ArchiveBuilder(const SampleOptions& o, SampleSummary& s)
      : options_(o), world_(BuildSampleWorld(o.today)), records_(world_), out_(s) {
    s.saturday = SampleDate(world_.saturday);
    // Only this week's races get a book, keyed by their index in world_.races; these books, made
    // with 0, are the ones the final odds use.
    for (int i : world_.ThisWeekRaces()) books_.emplace(i, MakeRaceBook(world_.races[static_cast<std::size_t>(i)], 0));
  }

  void Write() {
    WriteToku();
    WriteRace();
    const Masters masters = MakeMasters();
    WriteMasters("TCVN", masters);
    WriteMasters("RCVN", masters);
    WriteSampleExtras(world_, records_, options_.archive, options_.companion ? &*options_.companion : nullptr,
                      [this](const fs::path& file, const std::vector<std::string>& r) { out_.Write(file, r); });
    WriteRealtime();
    WriteDeliveredSeries(world_, records_, options_.archive, options_.series,
                         [&](const fs::path& path, const std::vector<std::string>& records) { out_.Write(path, records); });
    if (options_.companion) WriteCompanion(*options_.companion);
  }

 private:
  fs::path Stored(const char* dataspec, const std::string& stamp, const std::string& name) const {
    return options_.archive / "stored" / dataspec / (stamp + "_" + name + ".txt");
  }
  fs::path Realtime(const char* dataspec, const std::string& key) const {
    return options_.archive / "realtime" / dataspec / (key + ".txt");
  }
  std::vector<const SampleRace*> RacesOn(const std::string& date) const {
    std::vector<const SampleRace*> out;
    for (const SampleRace& r : world_.races)
      if (r.thisWeek && r.date == date) out.push_back(&r);
    return out;
  }
  const RaceBook& Book(const SampleRace& r) const {
    // The key comes from the pointer's offset into world_.races, so r must be an element of that
    // vector and a race of this week; at() throws for any other.
    return books_.at(static_cast<int>(&r - world_.races.data()));
  }

  // Special registrations: this week's after the handicaps, next week's before and after.
  void WriteToku() {
    const long sat = world_.saturday;
    std::vector<std::string> thisWeek, nextBefore, nextAfter;
    for (const SampleRegistration& reg : world_.registrations) {
      // Registrations dated before next Saturday count as this week's and get one '2' file dated
      // five days before Saturday. Later ones get a '1' file dated the day after Saturday and a
      // '2' file dated two days after.
      if (SampleDay(reg.date) < sat + 7) {
        thisWeek.push_back(records_.TK(reg, '2', SampleDate(sat - 5)));
      } else {
        nextBefore.push_back(records_.TK(reg, '1', SampleDate(sat + 1)));
        nextAfter.push_back(records_.TK(reg, '2', SampleDate(sat + 2)));
      }
    }
    // The file name carries the Saturday of the week the registrations are for; the stamp carries
    // the time of delivery.
    out_.Write(Stored("TOKU", Stamp(sat - 5, "160000"), "TK" + SampleDate(sat)), thisWeek);
    out_.Write(Stored("TOKU", Stamp(sat + 1, "180000"), "TK" + SampleDate(sat + 7)), nextBefore);
    out_.Write(Stored("TOKU", Stamp(sat + 2, "160000"), "TK" + SampleDate(sat + 7)), nextAfter);
  }

  // This week's races: names and entries before the weekend, final odds and votes on the
  // day, final results and payouts on Monday.
  void WriteRace() {
    const long sat = world_.saturday;
    // day 0 is Saturday and day 1 is Sunday, and each day's race files are stamped relative to it.
    for (int day = 0; day < 2; ++day) {
      const std::string date = SampleDate(sat + day);
      const auto races = RacesOn(date);
      std::vector<std::string> names, entries, results, ra, hr, h1, h6;
      std::vector<std::string> odds[6];
      for (const SampleRace* r : races) {
        for (const SampleRunner& x : r->runners) {
          // Each runner appears three times: with '1' dated two days before the race, '2' the day
          // before, and '7' on Monday.
          names.push_back(records_.SE(*r, x, '1', SampleDate(sat + day - 2)));
          entries.push_back(records_.SE(*r, x, '2', SampleDate(sat + day - 1)));
          results.push_back(records_.SE(*r, x, '7', SampleDate(sat + 2)));
        }
        ra.push_back(records_.RA(*r, '7', SampleDate(sat + 2)));
        hr.push_back(records_.HR(*r, Book(*r), '2', SampleDate(sat + 2)));
        h1.push_back(records_.H1(*r, Book(*r), '4', date));
        h6.push_back(records_.H6(*r, Book(*r), '4', date));
        // odds[t-1] collects the odds of type t for all the day's races and is written as file O1
        // to O6.
        for (int t = 1; t <= 6; ++t) odds[t - 1].push_back(records_.Odds(t, *r, Book(*r), '4', "", date));
      }
      out_.Write(Stored("RACE", Stamp(sat + day - 2, "170000"), "SE" + date + "_1"), names);
      out_.Write(Stored("RACE", Stamp(sat + day - 1, "100000"), "SE" + date + "_2"), entries);
      const std::string dayEnd = Stamp(sat + day, "173000");
      for (int t = 1; t <= 6; ++t) {
        std::string name = "O";
        name += static_cast<char>('0' + t);
        name += date;
        out_.Write(Stored("RACE", dayEnd, name), odds[t - 1]);
      }
      out_.Write(Stored("RACE", dayEnd, "H1" + date), h1);
      out_.Write(Stored("RACE", dayEnd, "H6" + date), h6);
      const std::string monday = Stamp(sat + 2, "160000");
      out_.Write(Stored("RACE", monday, "RA" + date), ra);
      out_.Write(Stored("RACE", monday, "SE" + date + "_7"), results);
      out_.Write(Stored("RACE", monday, "HR" + date), hr);
      // Monday's odds files are named by MondayOddsFiles and stamped one hour after the other
      // Monday files.
      const auto bookOf = [this](const SampleRace& r) -> const RaceBook& { return Book(r); };
      for (const auto& [name, records] : MondayOddsFiles(records_, date, races, bookOf, SampleDate(sat + 2)))
        out_.Write(Stored("RACE", Stamp(sat + 2, "170000"), name), records);
    }
  }

  // This week's masters and the earlier runs of the horses, as the week's horse-data
  // dataspecs deliver them (both deliver the same; only RCVN has the jockeys).
  struct Masters {
    std::vector<std::string> um, ch, br, bn, ks, rc, ra, se;
  };
  Masters MakeMasters() const {
    const std::string made = SampleDate(world_.saturday - 1);
    Masters m;
    for (int h = 0; h < static_cast<int>(world_.horses.size()); ++h) m.um.push_back(records_.UM(h, made));
    for (int t = 0; t < static_cast<int>(world_.trainers.size()); ++t) m.ch.push_back(records_.CH(t, made));
    for (int b = 0; b < static_cast<int>(world_.breeders.size()); ++b) m.br.push_back(records_.BR(b, made));
    for (int o = 0; o < static_cast<int>(world_.owners.size()); ++o) m.bn.push_back(records_.BN(o, made));
    for (int j = 0; j < static_cast<int>(world_.jockeys.size()); ++j) m.ks.push_back(records_.KS(j, made));
    std::set<std::string> courses;
    for (int i : world_.ThisWeekRaces()) {
      const SampleRace& r = world_.races[static_cast<std::size_t>(i)];
      // Writes only one RC record per course, track and distance, however many races share them.
      if (courses.insert(r.course + r.plan.track + std::to_string(r.plan.distance)).second)
        m.rc.push_back(records_.RC(r, made));
    }
    // Races outside this week are the horses' earlier runs, each with '7' results.
    for (const SampleRace& r : world_.races) {
      if (r.thisWeek) continue;
      const std::string final = SampleDate(SampleDay(r.date) + 2);  // the Monday after
      m.ra.push_back(records_.RA(r, '7', final));
      for (const SampleRunner& x : r.runners) m.se.push_back(records_.SE(r, x, '7', final));
    }
    return m;
  }

  void WriteMasters(const char* dataspec, const Masters& m) {
    const std::string stamp = Stamp(world_.saturday - 1, "090000");
    out_.Write(Stored(dataspec, stamp, "BN"), m.bn);
    out_.Write(Stored(dataspec, stamp, "BR"), m.br);
    out_.Write(Stored(dataspec, stamp, "CH"), m.ch);
    // KS goes only into RCVN; all other files go into both dataspecs, in alphabetical order of
    // their type.
    if (std::string(dataspec) == "RCVN") out_.Write(Stored(dataspec, stamp, "KS"), m.ks);
    out_.Write(Stored(dataspec, stamp, "RA"), m.ra);
    out_.Write(Stored(dataspec, stamp, "RC"), m.rc);
    out_.Write(Stored(dataspec, stamp, "SE"), m.se);
    out_.Write(Stored(dataspec, stamp, "UM"), m.um);
  }

  void WriteRealtime() {
    for (int day = 0; day < 2; ++day) {
      const std::string date = SampleDate(world_.saturday + day);
      const auto races = RacesOn(date);
      std::vector<std::string> wh, results, dm, news;
      for (const SampleRace* r : races) {
        wh.push_back(records_.WH(*r, date));
        dm.push_back(records_.DM(*r, date));
        // Each race's results go in order: RA, then every runner's SE, both with '6', then HR with
        // '1'.
        results.push_back(records_.RA(*r, '6', date));
        for (const SampleRunner& x : r->runners) results.push_back(records_.SE(*r, x, '6', date));
        results.push_back(records_.HR(*r, Book(*r), '1', date));
        // Each race also gets its own 0B20 file with its H1 and H6 records, and a 0B30 file of its
        // odds.
        out_.Write(Realtime("0B20", r->Key()), {records_.H1(*r, Book(*r), '4', date), records_.H6(*r, Book(*r), '4', date)});
        WriteOdds(*r);
      }
      // The day's news: weather and going by course, then scratches, jockey changes, start
      // times and course changes.
      for (const SampleWeather& we : world_.weather)
        if (we.date == date) news.push_back(records_.WE(we, date));
      for (const SampleRace* r : races)
        for (const SampleRunner& x : r->runners)
          if (x.abnormality) news.push_back(records_.AV(*r, x, date));
      for (const SampleRace* r : races)
        for (const SampleRunner& x : r->runners)
          if (x.jockeyBefore >= 0) news.push_back(records_.JC(*r, x, date));
      for (std::string& jc : SampleExtraNews(world_, records_, date)) news.push_back(std::move(jc));
      for (const SampleRace* r : races)
        if (!r->startBefore.empty()) news.push_back(records_.TC(*r, date));
      for (const SampleRace* r : races)
        if (r->courseChanged) news.push_back(records_.CC(*r, date));
      // 0B11 through 0B14 are written once per day, even when a list is empty.
      out_.Write(Realtime("0B11", date), wh);
      out_.Write(Realtime("0B12", date), results);
      out_.Write(Realtime("0B13", date), dm);
      out_.Write(Realtime("0B14", date), news);
    }
  }

  // The odds of a race through the morning: intermediate snapshots, then the final odds.
  void WriteOdds(const SampleRace& r) {
    std::vector<RaceBook> snapshots;
    // s 0, paired with 120 minutes, uses MakeRaceBook(r, 4), and s 3, paired with 10 minutes, uses
    // 1; 0 is left to the final book in books_.
    for (std::size_t s = 0; s < std::size(kSnapshotMinutes); ++s)
      snapshots.push_back(MakeRaceBook(r, static_cast<int>(std::size(kSnapshotMinutes) - s)));
    std::vector<std::string> records;
    // For each of the six types the file holds four snapshots, oldest first, then the final '4'
    // record, which makes 30 records per race.
    for (int t = 1; t <= 6; ++t) {
      for (std::size_t s = 0; s < snapshots.size(); ++s)
        records.push_back(records_.Odds(t, r, snapshots[s], '1', AnnouncedBefore(r, kSnapshotMinutes[s]), r.date));
      records.push_back(records_.Odds(t, r, Book(r), '4', "", r.date));
    }
    out_.Write(Realtime("0B30", r.Key()), records);
  }

  // What the companion program leaves in the master data folder: market and name-origin
  // records in the horses' folders, the year's schedule by day and course.
  void WriteCompanion(const fs::path& master) {
    const std::string made = options_.today;
    for (int h : world_.ThisWeekHorses()) {
      const SampleHorse& horse = world_.horses[static_cast<std::size_t>(h)];
      // Each horse's folder sits under the first four characters of its ketto.
      const fs::path folder = master / "UM" / horse.ketto.substr(0, 4) / horse.ketto;
      // HS is written only for horses with sale >= 0, while every horse of the week gets an HY
      // file.
      if (horse.sale >= 0) out_.Write(folder / ("HS" + horse.ketto + ".txt"), {records_.HS(h, made)});
      out_.Write(folder / ("HY" + horse.ketto + ".txt"), {records_.HY(h, made)});
    }
    // Every Saturday and Sunday of the year, three courses a day.
    static const char* kCoursesByMonth[12][3] = {
        {"06", "08", "10"}, {"05", "08", "10"}, {"06", "09", "07"}, {"06", "09", "03"},
        {"05", "08", "04"}, {"05", "09", "03"}, {"01", "07", "03"}, {"01", "04", "10"},
        {"06", "09", "04"}, {"05", "08", "03"}, {"05", "08", "03"}, {"06", "07", "09"}};
    const std::string year = options_.today.substr(0, 4);
    const long first = SampleDay(year + "0101"), last = SampleDay(year + "1231");
    const long today = SampleDay(options_.today);
    for (long d = first; d <= last; ++d) {
      const int weekday = SampleWeekday(d);
      if (weekday != 6 && weekday != 0) continue;
      const std::string date = SampleDate(d);
      // The sample weekend takes the world's own courses and each race's kaiji and nichi; other
      // weekends use the month's three fixed courses.
      const bool sampleWeek = d == world_.saturday || d == world_.saturday + 1;
      const int month = std::stoi(date.substr(4, 2));
      std::vector<std::string> courses;
      if (sampleWeek) {
        courses = world_.courses;
      } else {
        for (const char* c : kCoursesByMonth[month - 1]) courses.emplace_back(c);
      }
      const int week = static_cast<int>((d - first) / 7);
      for (const std::string& c : courses) {
        // Other weekends count seven-day blocks from the first day of the year. For example, block
        // 9 on a Sunday gives kaiji (9/4)%5+1 = 3 and nichi (9%4)*2+2 = 4.
        int kaiji = (week / 4) % 5 + 1, nichi = (week % 4) * 2 + (weekday == 0 ? 2 : 1);
        if (sampleWeek)
          for (const SampleRace& r : world_.races)
            if (r.thisWeek && r.date == date && r.course == c) {
              kaiji = r.kaiji;
              nichi = r.nichi;
            }
        // Days before today get '3' and are made the day after; today and later days get '1' and
        // are made on year + "0105".
        const char kubun = d < today ? '3' : '1';
        const std::string made2 = d < today ? SampleDate(d + 1) : year + "0105";
        out_.Write(master / "YS" / year / ("YS" + date + c + ".txt"),
                   {records_.YS(date, c, kaiji, nichi, kubun, made2)});
      }
    }
  }

  const SampleOptions& options_;
  SampleWorld world_;
  // records_ is constructed from world_, which is declared before it and so is built first.
  SampleRecords records_;
  std::map<int, RaceBook> books_;
  FileWriter out_;
};

}  // namespace

SampleSummary WriteSampleArchive(const SampleOptions& options) {
  // Validates today before anything is removed, so a bad date leaves the archive as it was.
  SampleDay(options.today);  // throws for a bad date
  std::error_code ec;
  // Only the stored and realtime folders are cleared, and errors from the removal are ignored.
  for (const char* part : {"stored", "realtime"}) fs::remove_all(options.archive / part, ec);
  SampleSummary summary;
  ArchiveBuilder(options, summary).Write();
  return summary;
}

}  // namespace corvane
