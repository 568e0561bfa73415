#include "tools/sample_extras.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "records/jv_tok.h"
#include "records/odds_common.h"
#include "tools/record_builder.h"
#include "tools/sample_calendar.h"
#include "tools/sample_names.h"
#include "tools/sample_random.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The sample's week: two days, three courses, twelve races, a group of 18 horses per race
// slot (the world's own numbering of its horses).
constexpr int kCourses = 3;
constexpr int kRacesPerDay = 12;
constexpr int kGroupSize = 18;

// Longer careers: the horses of the special races' groups run in older races, two weeks
// apart from twelve weeks back. Runs each of the group's first three horses gets there.
constexpr int kOlderRaces = 27;
constexpr int kOlderRuns[] = {2, kOlderRaces, 1};
constexpr int kFirstOlderWeek = 12;

// Next Saturday's entries at the first course; these horse numbers get a new jockey.
constexpr int kEntryCourse = 0;
struct EntryChange {
  int race, uma;
};
constexpr EntryChange kEntryChanges[] = {{2, 1}, {5, 7}, {11, 3}};

// The extra special registrations: a jump race next Saturday at the third course (the group
// of this Saturday's jump race), and a long list next Sunday at the first course.
constexpr int kJumpCourse = 2, kJumpRace = 8, kJumpGroupRace = 4, kJumpHorses = 12;
constexpr int kLongListCourse = 0, kLongListRace = 12, kLongListHorses = 64;

std::string Two(int v) {
  char t[16];
  std::snprintf(t, sizeof t, "%02d", v);
  return t;
}

int Group(int day, int course, int number) { return (day * kCourses + course) * kRacesPerDay + (number - 1); }

std::string Stamp(long day, const char* hhmmss) { return SampleDate(day) + hhmmss; }

fs::path Stored(const fs::path& archive, const char* dataspec, const std::string& stamp, const std::string& name) {
  return archive / "stored" / dataspec / (stamp + "_" + name + ".txt");
}

// An ordinary race of the extras: conditions by race number, no name below 9R.
SampleRaceSpec OrdinarySpec(int number, int variant) {
  constexpr int kDistances[] = {1600, 1800, 2000, 1400, 2200, 1200};
  static const char* kNames[] = {"初雪", "寒椿", "雪割", "木枯", "霜月", "冬桜"};
  SampleRaceSpec s;
  s.sara = number <= 2 ? "12" : "13";
  s.condition = number <= 2 ? "703" : number <= 8 ? "005" : "010";
  s.juryo = number <= 2 ? '3' : '4';
  s.distance = kDistances[static_cast<std::size_t>(variant) % std::size(kDistances)];
  s.turf = variant % 3 != 2;
  s.track = s.turf ? "17" : "24";
  s.kigo = number <= 4 ? "A01" : number >= 9 ? "N01" : "A  ";
  s.prize = number >= 9 ? 1090 : 780;
  if (number >= 9) {
    s.name = std::string(kNames[static_cast<std::size_t>(variant) % std::size(kNames)]) + (number == 9 ? "特別" : "ステークス");
    s.grade = 'E';
    s.tokuNo = "9" + Two(variant % 100) + std::to_string(number % 10);
  }
  return s;
}

std::string StartTime(int course, int number) {
  const int t = 9 * 60 + 55 + course * 10 + (number - 1) * 33;
  return Two(t / 60) + Two(t % 60);
}

// A field drawn from `horses`: numbers, brackets, jockeys of the course's pool, weights.
void Draw(const SampleWorld& w, SampleRace& r, const std::vector<int>& horses, int day, int course,
          SampleRandom& rng) {
  const int n = static_cast<int>(horses.size());
  std::vector<int> numbers(static_cast<std::size_t>(n));
  std::iota(numbers.begin(), numbers.end(), 0);
  for (int i = n - 1; i > 0; --i) std::swap(numbers[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(rng.Between(0, i))]);
  std::vector<int> pool;
  for (int j = 0; j < static_cast<int>(w.jockeys.size()); ++j)
    if ((j + day) % kCourses == course) pool.push_back(j);
  const int shift = rng.Between(0, static_cast<int>(pool.size()) - 1);
  r.runners.assign(static_cast<std::size_t>(n), SampleRunner{});
  for (int i = 0; i < n; ++i) {
    SampleRunner& x = r.runners[static_cast<std::size_t>(numbers[static_cast<std::size_t>(i)])];
    const SampleHorse& h = w.horses[static_cast<std::size_t>(horses[static_cast<std::size_t>(i)])];
    x.horse = horses[static_cast<std::size_t>(i)];
    x.jockey = pool[static_cast<std::size_t>(i + shift) % pool.size()];
    x.futan = h.sex == 2 ? 550 : 570;
    x.bodyWeight = h.bodyWeight + 2 * rng.Between(-5, 5);
    x.change = 2 * rng.Between(-4, 4);
  }
  for (int u = 1; u <= n; ++u) {
    r.runners[static_cast<std::size_t>(u - 1)].uma = u;
    r.runners[static_cast<std::size_t>(u - 1)].wak = Wakjun(u, n);
  }
}

// A result by the horses' abilities and some luck: places, times, corners, odds, prizes.
void Finish(const SampleWorld& w, SampleRace& r, SampleRandom& rng) {
  const int n = static_cast<int>(r.runners.size());
  std::vector<std::pair<double, int>> merit, favour;
  for (int i = 0; i < n; ++i) {
    const SampleHorse& h = w.horses[static_cast<std::size_t>(r.runners[static_cast<std::size_t>(i)].horse)];
    merit.emplace_back(-(h.ability + rng.Unit() * 0.8), i);
    favour.emplace_back(-(h.ability + rng.Unit() * 0.3), i);
  }
  std::sort(merit.begin(), merit.end());
  std::sort(favour.begin(), favour.end());
  for (int k = 0; k < n; ++k) {
    SampleRunner& x = r.runners[static_cast<std::size_t>(favour[static_cast<std::size_t>(k)].second)];
    x.ninki = k + 1;
    x.odds10 = std::min(9999, 18 + 9 * k * k + rng.Between(0, 9));
  }
  const double perFurlong = r.plan.turf ? 11.9 : 12.4;
  int time = static_cast<int>(r.plan.distance / 200.0 * perFurlong * 10) + rng.Between(-6, 6);
  const int prizes[5] = {100, 40, 25, 15, 10};
  r.order.clear();
  for (int k = 0; k < n; ++k) {
    const int i = merit[static_cast<std::size_t>(k)].second;
    SampleRunner& x = r.runners[static_cast<std::size_t>(i)];
    const int gap = k == 0 ? 0 : rng.Between(0, 4);
    time += gap;
    x.finish = k + 1;
    x.time = time;
    x.margin = k == 0 ? "   " : gap == 0 ? "H  " : gap == 1 ? "K  " : gap <= 3 ? "1  " : "3  ";
    x.judgedStyle = w.horses[static_cast<std::size_t>(x.horse)].style;
    for (int c = 0; c < 4; ++c)
      x.corners[static_cast<std::size_t>(c)] = std::clamp(k + 1 + (x.judgedStyle - 2) * (3 - c), 1, n);
    x.last3f = (r.plan.turf ? 345 : 365) + k * 2 + rng.Between(0, 6);
    if (k < 5) x.prize = static_cast<long long>(r.plan.prize) * prizes[k];
    r.order.push_back(i);
  }
}

SampleRace RaceAt(const std::string& date, const std::string& course, int kaiji, int nichi, int number,
                  const SampleRaceSpec& plan, int courseIndex) {
  SampleRace r;
  r.date = date;
  r.course = course;
  r.kaiji = kaiji;
  r.nichi = nichi;
  r.number = number;
  r.plan = plan;
  r.start = StartTime(courseIndex, number);
  return r;
}

// The older races of the special races' groups, newest first, each with the runners whose
// careers it extends.
struct OlderRace {
  SampleRace race;
  int age = 0;                 // 0 the newest of its group
  std::vector<int> delivered;  // runner indexes whose SE records are delivered
};
std::vector<OlderRace> OlderRaces(const SampleWorld& w) {
  std::vector<OlderRace> out;
  for (int day = 0; day < 2; ++day)
    for (int course = 0; course < kCourses; ++course)
      for (int number = 9; number <= 11; ++number) {
        const int group = Group(day, course, number);
        for (int j = 0; j < kOlderRaces; ++j) {
          const long date = w.saturday - 7L * (kFirstOlderWeek + 2 * j) + day;
          OlderRace o;
          o.age = j;
          o.race = RaceAt(SampleDate(date), w.courses[static_cast<std::size_t>(course)], j / 8 % 5 + 1, j % 8 + 1,
                          number, OrdinarySpec(number, j + course), course);
          SampleRandom rng = SampleRandom::For("history" + o.race.Key());
          o.race.weather = rng.Between(1, 3);
          o.race.goingTurf = o.race.goingDirt = o.race.weather == 3 ? 2 : 1;
          std::vector<int> horses;
          for (int i = 0, size = rng.Between(10, 16); i < size; ++i) horses.push_back(group * kGroupSize + i);
          Draw(w, o.race, horses, day, course, rng);
          Finish(w, o.race, rng);
          for (std::size_t i = 0; i < o.race.runners.size(); ++i) {
            const int offset = o.race.runners[i].horse - group * kGroupSize;
            if (offset < static_cast<int>(std::size(kOlderRuns)) && j < kOlderRuns[offset])
              o.delivered.push_back(static_cast<int>(i));
          }
          out.push_back(std::move(o));
        }
      }
  return out;
}

// The oldest run of the longest career starts from bracket 0 (a horse drawn outside the
// brackets, as the published layout allows).
bool IsBracketZeroRun(const SampleWorld& w, const OlderRace& o, const SampleRunner& x) {
  return x.horse == SampleExtrasOf(w).bracketZero && o.age == kOlderRaces - 1;
}

// Next Saturday's entries at the first course.
std::vector<SampleRace> EntryRaces(const SampleWorld& w) {
  std::vector<SampleRace> out;
  const std::string date = SampleDate(w.saturday + 7);
  const std::string& course = w.courses[kEntryCourse];
  int kaiji = 1, nichi = 1;
  for (const SampleRegistration& reg : w.registrations)
    if (reg.date == date && reg.course == course) {
      kaiji = reg.kaiji;
      nichi = reg.nichi;
    }
  for (int number = 1; number <= kRacesPerDay; ++number) {
    SampleRaceSpec plan = OrdinarySpec(number, number);
    for (const SampleRegistration& reg : w.registrations)
      if (reg.date == date && reg.course == course && reg.number == number) plan = reg.plan;
    SampleRace r = RaceAt(date, course, kaiji, nichi, number, plan, kEntryCourse);
    SampleRandom rng = SampleRandom::For("entries" + r.Key());
    const int group = Group(0, kEntryCourse, number);
    std::vector<int> horses;
    for (int i = 0, size = rng.Between(10, 16); i < size; ++i) horses.push_back(group * kGroupSize + i);
    Draw(w, r, horses, 0, kEntryCourse, rng);
    for (const EntryChange& change : kEntryChanges) {
      if (change.race != number) continue;
      SampleRunner& x = r.runners[static_cast<std::size_t>(change.uma - 1)];
      std::vector<bool> riding(w.jockeys.size());
      for (const SampleRunner& other : r.runners) riding[static_cast<std::size_t>(other.jockey)] = true;
      for (int j = 0; j < static_cast<int>(w.jockeys.size()); ++j)
        if (j % kCourses == kEntryCourse && !riding[static_cast<std::size_t>(j)]) {
          x.jockeyBefore = x.jockey;
          x.jockey = j;
          break;
        }
    }
    out.push_back(std::move(r));
  }
  return out;
}

// The bytes of one horse slot (or of the race part's `member`) of `from` into `record`.
void CopyTkField(std::string& record, const std::string& from, std::string_view member, int index) {
  const Member* m = JvTok::TypeLayout().Find(member);
  const std::size_t pos = m->pos - 1 + (index > 0 ? m->stride * static_cast<std::size_t>(index - m->first) : 0);
  record.replace(pos, m->len, from, pos, m->len);
}

// The jump race: the group of this Saturday's jump race, a horse registered without a
// pedigree number last, and no course division.
std::string JumpRegistration(const SampleWorld& w, const SampleRecords& records) {
  const std::string date = SampleDate(w.saturday + 7);
  SampleRegistration reg;
  reg.date = date;
  reg.course = w.courses[kJumpCourse];
  reg.number = kJumpRace;
  for (const SampleRegistration& other : w.registrations)
    if (other.date == date && other.course == reg.course) {
      reg.kaiji = other.kaiji;
      reg.nichi = other.nichi;
    }
  reg.plan.name = "師走ジャンプステークス";
  reg.plan.grade = 'E';
  reg.plan.sara = "18";
  reg.plan.kigo = "000";
  reg.plan.juryo = '4';
  reg.plan.condition = "999";
  reg.plan.distance = 3000;
  reg.plan.track = "54";
  reg.plan.jump = true;
  reg.plan.tokuNo = "9301";
  const int group = Group(0, kJumpCourse, kJumpGroupRace);
  for (int i = 0; i < kJumpHorses; ++i) {
    reg.horses.push_back(group * kGroupSize + i);
    reg.futan.push_back(w.horses[static_cast<std::size_t>(group * kGroupSize + i)].sex == 2 ? 580 : 600);
  }
  std::string record = records.TK(reg, '2', SampleDate(w.saturday + 2));
  const int slot = kJumpHorses + 1;
  RecordBuilder extra("TK");
  extra.Set("Course", "  ").Set("Tosu", slot);
  extra.Set("UmaNo", slot, slot).Set("UmaKetto", slot, "0000000000").Set("UmaBamei", slot, "ミトウロクバ");
  extra.Set("UmaKigo", slot, "00").Set("UmaSex", slot, "3").Set("UmaTozai", slot, "2");
  extra.Set("UmaChokCode", slot, w.trainers[0].code).Set("UmaChok", slot, w.trainers[0].ShortName());
  extra.Set("UmaFutan", slot, 600).Set("UmaKoryu", slot, "0");
  CopyTkField(record, extra.Bytes(), "Course", 0);
  CopyTkField(record, extra.Bytes(), "Tosu", 0);
  for (const char* member : {"UmaNo", "UmaKetto", "UmaBamei", "UmaKigo", "UmaSex", "UmaTozai", "UmaChokCode",
                             "UmaChok", "UmaFutan", "UmaKoryu"})
    CopyTkField(record, extra.Bytes(), member, slot);
  return record;
}

// A long registration list: the first sixteen horses of next Sunday's four last races' groups
// at the first course.
std::string LongRegistration(const SampleWorld& w, const SampleRecords& records) {
  const std::string date = SampleDate(w.saturday + 8);
  SampleRegistration reg;
  reg.date = date;
  reg.course = w.courses[kLongListCourse];
  reg.number = kLongListRace;
  for (const SampleRegistration& other : w.registrations)
    if (other.date == date && other.course == reg.course) {
      reg.kaiji = other.kaiji;
      reg.nichi = other.nichi;
    }
  reg.plan = OrdinarySpec(11, 4);
  reg.plan.name = "歳末ステークス";
  reg.plan.condition = "999";
  reg.plan.juryo = '2';
  for (int i = 0; i < kLongListHorses; ++i) {
    const int horse = Group(1, kLongListCourse, 9 + i / 16) * kGroupSize + i % 16;
    reg.horses.push_back(horse);
    reg.futan.push_back(w.horses[static_cast<std::size_t>(horse)].sex == 2 ? 550 : 570);
  }
  return records.TK(reg, '2', SampleDate(w.saturday + 2));
}

// Market records of three horses without a sale in the sample: a price that is no whole
// 10,000 yen, a price of nothing, and one in the layout before the breeding numbers grew.
void WriteMarketExtras(const SampleWorld& w, const fs::path& master, const std::string& made,
                       const SampleFileWriter& write) {
  struct Market {
    long long price;
    std::size_t length;  // 0: the current layout
  };
  constexpr Market kMarkets[] = {{1555000, 0}, {0, 0}, {12345678, 196}};
  std::size_t next = 0;
  for (int h : w.ThisWeekHorses()) {
    const SampleHorse& horse = w.horses[static_cast<std::size_t>(h)];
    if (horse.sale >= 0) continue;
    const Market& m = kMarkets[next];
    RecordBuilder b("HS", m.length);
    b.Set("DataKubun", "1").Set("MakeDate", made).Set("KettoNo", horse.ketto);
    b.SetKanji("Syusai", SaleOrganiser(static_cast<int>(next))).SetKanji("Sijyo", SaleMarket(static_cast<int>(next)));
    b.Set("GetMoney", m.price);
    write(master / "UM" / horse.ketto.substr(0, 4) / horse.ketto / ("HS" + horse.ketto + ".txt"), {b.Bytes()});
    if (++next == std::size(kMarkets)) break;
  }
}

}  // namespace

SampleExtraPlaces SampleExtrasOf(const SampleWorld& w) {
  SampleExtraPlaces p;
  p.entryDate = SampleDate(w.saturday + 7);
  p.entryCourse = w.courses[kEntryCourse];
  p.jumpKey = p.entryDate + w.courses[kJumpCourse] + Two(kJumpRace);
  p.longListKey = SampleDate(w.saturday + 8) + w.courses[kLongListCourse] + Two(kLongListRace);
  const int group = Group(1, 0, 11);  // next Sunday's main race at the first course
  p.sevenRuns = group * kGroupSize;
  p.veteran = group * kGroupSize + 1;
  p.bracketZero = p.veteran;
  return p;
}

void WriteSampleExtras(const SampleWorld& w, const SampleRecords& records, const fs::path& archive,
                       const fs::path* companion, const SampleFileWriter& write) {
  const std::string made = SampleDate(w.saturday - 1);
  std::vector<std::string> ra, se;
  for (const OlderRace& o : OlderRaces(w)) {
    const std::string final = SampleDate(SampleDay(o.race.date) + 2);
    ra.push_back(records.RA(o.race, '7', final));
    for (int i : o.delivered) {
      SampleRunner x = o.race.runners[static_cast<std::size_t>(i)];
      if (IsBracketZeroRun(w, o, x)) x.wak = 0;
      se.push_back(records.SE(o.race, x, '7', final));
    }
  }
  // Next Saturday's entries, made the day before.
  const std::string entryMade = SampleDate(w.saturday + 6);
  for (const SampleRace& r : EntryRaces(w)) {
    ra.push_back(records.RA(r, '2', entryMade));
    for (const SampleRunner& x : r.runners) se.push_back(records.SE(r, x, '2', entryMade));
  }
  const std::string stamp = Stamp(w.saturday - 1, "093000");
  write(Stored(archive, "TCVN", stamp, "RA_HISTORY"), ra);
  write(Stored(archive, "TCVN", stamp, "SE_HISTORY"), se);
  write(Stored(archive, "TOKU", Stamp(w.saturday + 2, "170000"), "TK" + SampleDate(w.saturday + 7) + "_EXTRA"),
        {JumpRegistration(w, records), LongRegistration(w, records)});
  if (companion != nullptr) WriteMarketExtras(w, *companion, w.today, write);
}

std::vector<std::string> SampleExtraNews(const SampleWorld& w, const SampleRecords& records,
                                         const std::string& date) {
  std::vector<std::string> out;
  if (date != SampleDate(w.saturday)) return out;
  for (const SampleRace& r : EntryRaces(w))
    for (const SampleRunner& x : r.runners)
      if (x.jockeyBefore >= 0) {
        // The new rider claims an allowance: the weight differs from the entry's.
        SampleRunner changed = x;
        changed.futan -= 10;
        out.push_back(records.JC(r, changed, date));
      }
  return out;
}

}  // namespace corvane
