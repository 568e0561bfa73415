/*
 * Builds a deterministic sample racing world from a "today" date: people, horses, six weeks of
 * races, weather announcements and registrations. Each random stream is seeded by a string that
 * names what it draws, such as a horse index or race key. As a result, an item's values do not
 * depend on how many other items came before it. RaceMaker fills each stored race in place,
 * running the twists, draw, chances, finishing order, times, corners, laps and forecast in that
 * order. The order of steps matters: people before horses and races, because Draw picks jockeys;
 * and races before MakeWeather, which reads them.
 */
#include "tools/sample_world.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string_view>

#include "records/odds_common.h"
#include "tools/sample_calendar.h"
#include "tools/sample_names.h"
#include "tools/sample_random.h"

namespace corvane {

// Joins the family and given names with the full-width space in the literal.
std::string SamplePerson::Name() const { return family + "　" + given; }

std::string SamplePerson::ShortName() const {
  // The family name and the first character of the given name (three bytes in UTF-8).
  return family + given.substr(0, 3);
}

// The key is date, course code and two-digit race number. For example, race 11 at course "05"
// becomes date + "0511". These keys are also used to place this week's twists.
std::string SampleRace::Key() const {
  char r[4];
  std::snprintf(r, sizeof r, "%02d", number);
  return date + course + r;
}

// Runners with any abnormality, such as the race-day scratch, are not counted.
int SampleRace::Starters() const {
  return static_cast<int>(std::count_if(runners.begin(), runners.end(),
                                        [](const SampleRunner& x) { return x.abnormality == 0; }));
}

std::vector<int> SampleWorld::ThisWeekRaces() const {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(races.size()); ++i)
    if (races[static_cast<std::size_t>(i)].thisWeek) out.push_back(i);
  return out;
}

// The set removes horses that run twice and returns indices in ascending order.
std::vector<int> SampleWorld::ThisWeekHorses() const {
  std::set<int> horsesSeen;
  for (const SampleRace& r : races)
    if (r.thisWeek)
      for (const SampleRunner& x : r.runners) horsesSeen.insert(x.horse);
  return {horsesSeen.begin(), horsesSeen.end()};
}

// Earlier-week races are stored newest week first, so the returned indices run from the most
// recent past run back.
std::vector<int> SampleWorld::PastRacesOf(int horse) const {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(races.size()); ++i) {
    const SampleRace& r = races[static_cast<std::size_t>(i)];
    if (r.thisWeek) continue;
    for (const SampleRunner& x : r.runners)
      if (x.horse == horse) out.push_back(i);
  }
  return out;
}

namespace {

constexpr int kDays = 2;          // Saturday, Sunday
constexpr int kCourses = 3;
constexpr int kRacesPerDay = 12;
// Horse indices for a race slot's group g are g*18 through g*18+17.
constexpr int kGroupSize = 18;    // horses per race slot
constexpr int kPastWeeks[] = {2, 4, 6, 8, 10};  // weeks back of each horse's earlier runs
// Sixty-six jockeys in all. Draw and ChangeJockey split them into three pools of 22 by (j + day) %
// 3, so the pools rotate between days.
constexpr int kJockeysPerCourse = 22;
constexpr int kTrainers = 60;
constexpr int kBreeders = 36;
constexpr int kOwners = 40;

// This week's courses, with their turf and dirt track codes and the index their meeting
// days count from (meeting = index / 8 + 1, day = index % 8 + 1 on this Saturday).
struct CourseInfo {
  std::string_view code, name;
  std::string_view turf, dirt;
  int dayIndex;
};
// Fields are course code, name, turf track code, dirt track code and this Saturday's day index.
constexpr CourseInfo kCourseInfo[kCourses] = {
    {"05", "東京", "11", "23", 38},
    {"08", "京都", "18", "24", 38},
    {"03", "福島", "17", "24", 22},
};

std::string Two(int v) {
  char t[16];
  std::snprintf(t, sizeof t, "%02d", v);
  return t;
}

// Example: 595 minutes gives "0955".
std::string Hhmm(int minutes) { return Two(minutes / 60) + Two(minutes % 60); }

// The named races of this and next week: [week][day][course][0 = 9R, 1 = 10R, 2 = 11R].
struct NamedRace {
  std::string_view name;
  char grade;
  char juryo;
  std::string_view condition;
  bool turf;
  int distance;
  int prize;
};
// Each entry holds name, grade, juryo, condition, turf flag, distance and first prize. Only this
// week's and next week's races 9-11 come from here.
constexpr NamedRace kNamed[2][kDays][kCourses][3] = {
    {  // this week
        {{{"赤富士特別", 'E', '4', "010", true, 2000, 1090},
          {"神無月ステークス", 'E', '1', "016", false, 1600, 1520},
          {"富士見ステークス", 'B', '2', "999", true, 1400, 5900}},
         {{"比叡特別", 'E', '4', "010", true, 2000, 1090},
          {"醍醐ステークス", 'E', '1', "016", false, 1800, 1520},
          {"嵐山ステークス", 'C', '2', "999", true, 2400, 4300}},
         {{"飯坂特別", 'E', '4', "010", true, 2000, 1090},
          {"安達太良ステークス", 'E', '1', "016", false, 1700, 1520},
          {"磐梯山ステークス", 'E', '1', "999", true, 1800, 2300}}},
        {{{"多摩川特別", 'E', '4', "010", true, 1800, 1090},
          {"秩父ステークス", 'E', '1', "016", false, 1600, 1520},
          {"武蔵野記念", 'A', '4', "999", true, 2000, 20000}},
         {{"鴨川特別", 'E', '4', "010", true, 2200, 1090},
          {"嵯峨野ステークス", 'E', '1', "016", false, 1800, 1520},
          {"平安大賞", 'A', '4', "999", true, 3000, 20000}},
         {{"信夫山特別", 'E', '4', "010", true, 2000, 1090},
          {"猪苗代ステークス", 'E', '1', "016", false, 1700, 1520},
          {"福島記念", 'C', '1', "999", true, 2000, 4300}}},
    },
    {  // next week
        {{{"府中特別", 'E', '4', "010", true, 1800, 1090},
          {"多摩ステークス", 'E', '1', "016", false, 1600, 1520},
          {"秋晴ステークス", 'C', '2', "999", true, 1600, 4300}},
         {{"宇治川特別", 'E', '4', "010", true, 2000, 1090},
          {"大原ステークス", 'E', '1', "016", false, 1800, 1520},
          {"洛北ステークス", 'C', '2', "999", true, 1600, 4300}},
         {{"霊山特別", 'E', '4', "010", true, 2000, 1090},
          {"阿武隈ステークス", 'E', '1', "016", false, 1700, 1520},
          {"会津ステークス", 'E', '1', "999", true, 1200, 2300}}},
        {{{"武蔵特別", 'E', '4', "010", true, 2000, 1090},
          {"奥多摩ステークス", 'E', '1', "016", false, 1600, 1520},
          {"関東盃", 'A', '4', "999", true, 2400, 20000}},
         {{"桂川特別", 'E', '4', "010", true, 2200, 1090},
          {"東山ステークス", 'E', '1', "016", false, 1800, 1520},
          {"洛陽記念", 'B', '2', "999", true, 1800, 6700}},
         {{"吾妻特別", 'E', '4', "010", true, 2000, 1090},
          {"蔵王ステークス", 'E', '1', "016", false, 1700, 1520},
          {"みちのく記念", 'C', '1', "999", true, 2000, 4300}}},
    },
};

// Earlier weeks' special races cycle through these twelve names by the index k in SpecFor.
constexpr std::string_view kPastNames[] = {"白樺", "銀杏", "紅葉", "秋桜", "萩",   "菊",
                                           "椿",   "楓",   "柊",   "桔梗", "若竹", "青嵐"};

// The ordinary races: condition, surface, distance, first prize; race 4 on Saturday at the
// third course is a jump race.
struct Ordinary {
  std::string_view sara, condition;
  char juryo;
  bool turf;
  int distance;
  int prize;
};
// Indexed by race number minus one. Special races 9-11 of this week override most of these fields.
constexpr Ordinary kOrdinary[kRacesPerDay] = {
    {"12", "703", '3', false, 1200, 550}, {"12", "703", '3', true, 1600, 550},
    {"12", "703", '3', false, 1800, 550}, {"12", "703", '3', true, 2000, 550},
    {"13", "005", '4', true, 1400, 780},  {"13", "005", '4', false, 1400, 780},
    {"13", "005", '4', true, 1800, 780},  {"13", "010", '4', false, 1700, 1060},
    {"13", "010", '4', true, 2000, 1090}, {"13", "016", '1', false, 1600, 1520},
    {"13", "999", '2', true, 1800, 2300}, {"13", "010", '4', false, 1200, 1060},
};

// `course` here is the horse group's course. In earlier weeks it can differ from the course where
// the race is run.
bool IsJumpSlot(int day, int course, int number) { return day == 0 && course == 2 && number == 4; }

// The spec starts from the ordinary row for the race number and applies the jump or named-race
// overrides on top. groupCourse selects the named race and the jump slot. course selects the track
// codes and the tokuNo digit. weekSet chooses this week's or next week's named table.
SampleRaceSpec SpecFor(int weekSet, int weeksBack, int day, int groupCourse, int course,
                       int number) {
  SampleRaceSpec s;
  const CourseInfo& ci = kCourseInfo[course];
  const Ordinary& o = kOrdinary[number - 1];
  s.sara = std::string(o.sara);
  s.condition = std::string(o.condition);
  s.juryo = o.juryo;
  s.turf = o.turf;
  s.distance = o.distance;
  s.prize = o.prize;
  // Races 1-4 get "A01", races 9-12 get "N01" and the rest get "A  ".
  s.kigo = number <= 4 ? "A01" : number >= 9 ? "N01" : "A  ";
  // The jump slot returns early with its own track code, so it never gets a name, tokuNo or course
  // track code.
  if (IsJumpSlot(day, groupCourse, number)) {
    s.jump = true;
    s.turf = true;
    s.sara = "18";
    s.juryo = '4';
    s.distance = 2750;
    s.prize = 950;
    s.track = "54";
    s.kigo = "   ";
    return s;
  }
  // Only races 9-11 get a name and tokuNo. Race 12 stays an ordinary race.
  if (number >= 9 && number <= 11) {
    if (weeksBack == 0) {
      const NamedRace& n = kNamed[weekSet][day][groupCourse][number - 9];
      s.name = std::string(n.name);
      s.grade = n.grade;
      s.juryo = n.juryo;
      s.condition = std::string(n.condition);
      s.turf = n.turf;
      s.distance = n.distance;
      s.prize = n.prize;
    } else {
      // Earlier weeks: specials named after plants, a graded main race now and then.
      const std::size_t k = static_cast<std::size_t>(weeksBack + day * 3 + course + number);
      // The index k is weeksBack + day*3 + course + number. For example, weeksBack 2, day 0,
      // course 1, number 11 gives k=14: the name is kPastNames[2] + "ステークス", the grade is
      // "CEBE"[2] = 'B' and the prize is 6700.
      s.name = std::string(kPastNames[k % std::size(kPastNames)]) +
               (number == 9 ? "特別" : "ステークス");
      s.grade = number == 11 ? ("CEBE"[k % 4]) : 'E';
      // Races 9 and 10 of earlier weeks keep the ordinary row's prize.
      if (number == 11) s.prize = s.grade == 'B' ? 6700 : s.grade == 'C' ? 4300 : 2300;
    }
    // Example: course 0, weekSet 0, day 1, number 11, weeksBack 0 gives "1" + "1" + "77" = "1177".
    s.tokuNo = std::to_string(course + 1) + std::to_string((weekSet * 2 + day) % 10) +
               Two((number * 7 + weeksBack) % 100);
  }
  // The track code is picked after the named override, so it follows the named race's surface.
  s.track = std::string(s.turf ? ci.turf : ci.dirt);
  return s;
}

// Meeting and day numbers of a course on a day `weeksBack` weeks before this Saturday.
void MeetingDay(int course, int weeksBack, int day, int& kaiji, int& nichi) {
  // Each week back removes two meeting days. For example, Tokyo (dayIndex 38) on this Sunday gives
  // index 39, so kaiji 5 and nichi 8. Ten weeks back on Saturday gives 18, so kaiji 3 and nichi 3.
  // Registrations pass a negative weeksBack to move forward into next week.
  const int index = kCourseInfo[course].dayIndex - 2 * weeksBack + day;
  kaiji = index / 8 + 1;
  nichi = index % 8 + 1;
}

// Start time of race `number` (minutes after midnight); courses are staggered by 10 minutes.
int StartMinutes(int course, int number) {
  // For example, course 0, race 11: 595 + 330 + 5 = 930, which is 15:30. Course 2, race 12: 595 +
  // 20 + 363 + 12 = 990, which is 16:30.
  int t = 9 * 60 + 55 + course * 10 + (number - 1) * 33;
  if (number == 11) t += 5;
  if (number == 12) t += 12;
  return t;
}

// Seconds per 200 m for a winner, by surface and going.
double FurlongSeconds(const SampleRaceSpec& s, int going) {
  // Each going step adds 0.08. For example, a 2000 m turf race on going 1 gives 11.9 per 200 m, so
  // Finish's winner time is about 1190 tenths.
  double base = s.jump ? 14.0 : s.turf ? 11.9 : 12.4;
  base += 0.08 * (going - 1);
  if (s.distance > 2200) base += 0.25;
  if (s.distance <= 1400) base -= 0.15;
  return base;
}

struct Margin {
  std::string_view code;
  int tenths;
};
// Each margin is listed with the tenths it adds to the running time and ordered from closest to
// widest. Finish draws from a prefix that grows with the finishing place.
constexpr Margin kMargins[] = {
    {"H  ", 0}, {"A  ", 0}, {"K  ", 1}, {" 12", 1},  {" 34", 1},  {"1  ", 2},  {"114", 2},
    {"112", 3}, {"134", 3}, {"2  ", 3}, {"212", 4},  {"3  ", 5},  {"312", 6},  {"4  ", 7},
    {"5  ", 8}, {"6  ", 10}, {"7  ", 12}, {"8  ", 13}, {"9  ", 15}, {"Z  ", 17}, {"T  ", 25},
};

// A race's people and horses, its result and its forecast.
class RaceMaker {
 public:
  // What happens to a race beyond its draw and result.
  struct Twists {
    int scratchUma = 0;        // scratched on race day
    int jockeyChangeUma = 0;   // its jockey replaced on race day
    bool deadHeatWin = false;  // first two past the post together
    bool deadHeatThird = false;  // third and fourth together
    bool courseChange = false;   // moved from turf to dirt
    bool startChange = false;    // start put back by ten minutes
  };

  // The race reference points into w.races, so the maker must run before another race is pushed.
  // The random stream is seeded by the race key, so the date, course and number must be set before
  // construction.
  RaceMaker(SampleWorld& w, SampleRace& race, std::vector<int> horses, int jockeyCourse, int day,
            const Twists& twists)
      : w_(w), race_(race), horses_(std::move(horses)), rng_(SampleRandom::For("race" + race.Key())),
        jockeyCourse_(jockeyCourse), day_(day), twists_(twists) {}

  // Scratch and jockey change need the uma numbers assigned by Draw. Chances must follow the
  // jockey change, because jockey skill enters them. Finish and Forecast read the chances.
  void Make() {
    if (twists_.courseChange) {
      // specBefore keeps the announced plan; the changed race runs 1700 m on the dirt track code.
      race_.specBefore = race_.plan;
      race_.courseChanged = true;
      race_.plan.turf = false;
      race_.plan.distance = 1700;
      race_.plan.track = "24";
    }
    if (twists_.startChange) {
      race_.startBefore = race_.start;
      // Example: a start of "1630" becomes "1640".
      const int m = std::stoi(race_.start.substr(0, 2)) * 60 + std::stoi(race_.start.substr(2)) + 10;
      race_.start = Hhmm(m);
    }
    Draw();
    // Draw set uma to index+1, so uma-1 is the runner's slot.
    if (twists_.scratchUma > 0) race_.runners[static_cast<std::size_t>(twists_.scratchUma - 1)].abnormality = 1;
    if (twists_.jockeyChangeUma > 0) ChangeJockey(twists_.jockeyChangeUma);
    Chances();
    Finish();
    Forecast();
  }

 private:
  void Draw() {
    const int n = static_cast<int>(horses_.size());
    std::vector<int> numbers(static_cast<std::size_t>(n));
    std::iota(numbers.begin(), numbers.end(), 0);
    // A Fisher-Yates shuffle of post positions: horse i ends up in slot numbers[i] with uma
    // numbers[i]+1.
    for (int i = n - 1; i > 0; --i) std::swap(numbers[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(rng_.Between(0, i))]);
    // Jockeys of the course that day, each riding once in the race.
    std::vector<int> pool;
    // With 66 jockeys, each course's pool holds 22, which exceeds the 18-horse maximum field. Each
    // jockey therefore rides at most once per race.
    for (int j = 0; j < static_cast<int>(w_.jockeys.size()); ++j)
      if ((j + day_) % kCourses == jockeyCourse_) pool.push_back(j);
    for (int i = static_cast<int>(pool.size()) - 1; i > 0; --i)
      std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(rng_.Between(0, i))]);
    race_.runners.assign(static_cast<std::size_t>(n), SampleRunner{});
    for (int i = 0; i < n; ++i) {
      SampleRunner& r = race_.runners[static_cast<std::size_t>(numbers[static_cast<std::size_t>(i)])];
      const SampleHorse& h = w_.horses[static_cast<std::size_t>(horses_[static_cast<std::size_t>(i)])];
      r.horse = horses_[static_cast<std::size_t>(i)];
      r.jockey = pool[static_cast<std::size_t>(i) % pool.size()];
      r.blinker = (r.horse % 9) == 4;
      r.futan = Weight(h);
      // Declared body weight varies by an even amount up to ±10 around the horse's weight. The
      // reported change is an even number from -8 to 8.
      r.bodyWeight = h.bodyWeight + 2 * rng_.Between(-5, 5);
      r.change = 2 * rng_.Between(-4, 4);
    }
    for (int u = 1; u <= n; ++u) {
      race_.runners[static_cast<std::size_t>(u - 1)].uma = u;
      race_.runners[static_cast<std::size_t>(u - 1)].wak = Wakjun(u, n);
    }
  }

  // The jockey first announced gives way to one of the course's jockeys who rides nothing in
  // the race.
  void ChangeJockey(int uma) {
    // Takes the lowest-indexed free jockey from the same course pool. A pool of 22 against at most
    // 18 runners always leaves one free. jockeyBefore keeps the announced rider.
    SampleRunner& x = race_.runners[static_cast<std::size_t>(uma - 1)];
    std::set<int> riding;
    for (const SampleRunner& r : race_.runners) riding.insert(r.jockey);
    for (int j = 0; j < static_cast<int>(w_.jockeys.size()); ++j)
      if ((j + day_) % kCourses == jockeyCourse_ && !riding.count(j)) {
        x.jockeyBefore = x.jockey;
        x.jockey = j;
        return;
      }
  }

  int Weight(const SampleHorse& h) {
    const SampleRaceSpec& s = race_.plan;
    const bool mare = h.sex == 2;
    switch (s.juryo) {
      // A handicap (juryo '1') scales with ability, is 20 lower for mares, has noise in steps of
      // 5, and is clamped to 500-590. For example, a colt with ability 0.4 and zero noise carries
      // 540.
      case '1': return std::clamp(530 + static_cast<int>(h.ability * 25) - (mare ? 20 : 0) + 5 * rng_.Between(-3, 3), 500, 590);
      case '2': return (mare ? 550 : 570) + 10 * rng_.Between(0, 2);
      case '3': return mare ? 550 : 570;
      // Other juryo values give grade A races 580 (mares 560) and every other grade 570 (mares
      // 550).
      default: return s.grade == 'A' ? (mare ? 560 : 580) : (mare ? 560 : 580) - 10;
    }
  }

  void Chances() {
    std::vector<double> s;
    for (SampleRunner& r : race_.runners) {
      const SampleHorse& h = w_.horses[static_cast<std::size_t>(r.horse)];
      // Spread so that a favourite goes off at about 2 to 4 and outsiders at 50 or more.
      s.push_back(std::exp(3.4 * (h.ability + w_.jockeys[static_cast<std::size_t>(r.jockey)].skill) + 0.7 * (rng_.Unit() - 0.5)));
    }
    // Strength is exp(3.4 × (horse ability + jockey skill)) with small noise. Chances are these
    // strengths normalised over all runners, scratched ones included.
    const double sum = std::accumulate(s.begin(), s.end(), 0.0);
    for (std::size_t i = 0; i < s.size(); ++i) race_.runners[i].chance = s[i] / sum;
  }

  void Finish() {
    SampleRace& r = race_;
    const int n = static_cast<int>(r.runners.size());
    // Finishing order: horses drawn one after the other by their chances.
    std::vector<int> left;
    // Scratched runners never enter the finishing order.
    for (int i = 0; i < n; ++i)
      if (r.runners[static_cast<std::size_t>(i)].abnormality == 0) left.push_back(i);
    r.order.clear();
    while (!left.empty()) {
      double total = 0;
      for (int i : left) total += r.runners[static_cast<std::size_t>(i)].chance;
      double x = rng_.Unit() * total;
      // Defaulting to the last entry covers rounding that leaves x slightly above zero after the
      // loop.
      std::size_t pick = left.size() - 1;
      for (std::size_t k = 0; k < left.size(); ++k) {
        x -= r.runners[static_cast<std::size_t>(left[k])].chance;
        if (x <= 0) {
          pick = k;
          break;
        }
      }
      // Picking weighted by chance without replacement lets favourites usually finish near the
      // front without always winning.
      r.order.push_back(left[pick]);
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // Final odds and popularity from the chances of the starters.
    double starters = 0;
    // Starters' chances are renormalised to sum to 1 before odds are set.
    for (int i : r.order) starters += r.runners[static_cast<std::size_t>(i)].chance;
    std::vector<int> byChance = r.order;
    std::sort(byChance.begin(), byChance.end(), [&](int a, int b) {
      return r.runners[static_cast<std::size_t>(a)].chance > r.runners[static_cast<std::size_t>(b)].chance;
    });
    for (std::size_t k = 0; k < byChance.size(); ++k) {
      SampleRunner& x = r.runners[static_cast<std::size_t>(byChance[k])];
      x.chance /= starters;
      // For example, a chance of 0.25 gives 32, and a chance of 0.01 gives 800. The result is
      // clamped to 10-9999.
      x.odds10 = std::clamp(static_cast<int>(std::lround(8.0 / x.chance)), 10, 9999);
      x.ninki = static_cast<int>(k) + 1;
    }
    // Times and margins.
    const int going = r.plan.turf ? r.goingTurf : r.goingDirt;
    const double perFurlong = FurlongSeconds(r.plan, going);
    // The winner's time is in tenths. A 1600 m turf race on going 1 gives 8 × 11.9 × 10 = 952,
    // plus or minus 6.
    const int winner = static_cast<int>(std::lround(r.plan.distance / 200.0 * perFurlong * 10)) + rng_.Between(-6, 6);
    int time = winner;
    const int prizes[5] = {100, 40, 25, 15, 10};
    for (std::size_t k = 0; k < r.order.size(); ++k) {
      SampleRunner& x = r.runners[static_cast<std::size_t>(r.order[k])];
      int place = static_cast<int>(k) + 1;
      if (k > 0) {
        // A dead heat makes the second (or fourth) finisher share the previous runner's place and
        // time, and adds no margin. Placings then read 1, 1, 3 or 3, 3, 5.
        const bool heat = (twists_.deadHeatWin && k == 1) || (twists_.deadHeatThird && k == 3);
        if (heat) {
          x.margin = "D  ";
          x.deadHeat = true;
          r.runners[static_cast<std::size_t>(r.order[k - 1])].deadHeat = true;
          place = r.runners[static_cast<std::size_t>(r.order[k - 1])].finish;
        } else {
          const int spread = std::min<int>(static_cast<int>(std::size(kMargins)) - 1, 4 + static_cast<int>(k) * 2);
          const Margin& m = kMargins[static_cast<std::size_t>(rng_.Between(0, spread))];
          x.margin = std::string(m.code);
          time += m.tenths;
        }
      }
      x.finish = place;
      x.time = time;
      // Places 1-5 earn 100, 40, 25, 15 and 10 times the plan's prize. Dead-heated runners both
      // take the shared place's share.
      if (place <= 5) x.prize = static_cast<long long>(r.plan.prize) * prizes[place - 1];
    }
    // Corner positions from running styles, drifting towards the finishing order.
    const int corners = r.plan.distance <= 1400 ? 2 : 4;
    const int starters_n = static_cast<int>(r.order.size());
    // Races up to 1400 m fill only corners 2 and 3 (0-based); the first two stay as the runner was
    // built.
    for (int c = 0; c < 4; ++c) {
      if (c < 4 - corners) continue;
      std::vector<std::pair<double, int>> place;
      for (std::size_t k = 0; k < r.order.size(); ++k) {
        const SampleRunner& x = r.runners[static_cast<std::size_t>(r.order[k])];
        const int style = w_.horses[static_cast<std::size_t>(x.horse)].style;
        const double t = (c + 1) / 4.0;
        // The score blends an early position, set by running style and spread over the field, with
        // the finishing place, plus noise up to 3. The blend leans more on the finishing place at
        // each later corner. For example, with 16 starters at c=2, style 4 gives 0.25 × 3 × 16/3 =
        // 4, plus 0.75k.
        place.emplace_back((1 - t) * (style - 1) * starters_n / 3.0 + t * static_cast<double>(k) + rng_.Unit() * 3, r.order[k]);
      }
      std::sort(place.begin(), place.end());
      for (std::size_t k = 0; k < place.size(); ++k)
        r.runners[static_cast<std::size_t>(place[k].second)].corners[static_cast<std::size_t>(c)] = static_cast<int>(k) + 1;
    }
    for (int i : r.order) {
      SampleRunner& x = r.runners[static_cast<std::size_t>(i)];
      const int first = x.corners[static_cast<std::size_t>(4 - corners)];
      // With 16 starters, the leader at the first recorded corner is style 1, places 2-4 are style
      // 2, places 5-10 are style 3, and the rest are style 4.
      x.judgedStyle = first == 1 ? 1 : first <= std::max(2, starters_n / 4) ? 2 : first <= starters_n * 2 / 3 ? 3 : 4;
    }
    // Last three furlongs and the laps of the winner.
    const int winnerL3 = r.plan.jump ? 0 : static_cast<int>(std::lround(perFurlong * 30)) - 10 + rng_.Between(-8, 8);
    // winnerL3 is about three laps at pace less one second; jump races get 0. Each later finisher
    // adds 2. Judged style 1 adds 3, and style 4 takes off 6.
    for (std::size_t k = 0; k < r.order.size(); ++k) {
      SampleRunner& x = r.runners[static_cast<std::size_t>(r.order[k])];
      x.last3f = r.plan.jump ? 0 : winnerL3 + static_cast<int>(k) * 2 + (x.judgedStyle - 2) * -3 + rng_.Between(0, 6);
    }
    r.laps.clear();
    if (!r.plan.jump) {
      // Distances that are not a multiple of 200 round up and start with a half lap. For example,
      // 1700 m gives 9 laps, the first being pace/2 + 5.
      const int furlongs = (r.plan.distance + 199) / 200;
      const bool half = r.plan.distance % 200 != 0;
      std::vector<int> laps(static_cast<std::size_t>(furlongs));
      const int pace = static_cast<int>(std::lround(perFurlong * 10));
      for (int f = 0; f < furlongs; ++f) laps[static_cast<std::size_t>(f)] = pace + rng_.Between(-4, 4);
      laps[0] = half ? pace / 2 + 5 : pace + 5;
      const int l3 = winnerL3 / 3;
      // The last three laps share the winner's closing time, so the late pace matches winnerL3.
      for (int f = furlongs - 3; f < furlongs; ++f) laps[static_cast<std::size_t>(f)] = l3 + rng_.Between(-2, 2);
      // The laps add up to the winner's time.
      int diff = winner - std::accumulate(laps.begin(), laps.end(), 0);
      // Any remaining difference is spread one tenth at a time over laps 1 to furlongs-4, cycling.
      // The first lap and the closing three stay as set, and the sum equals the winner's time. For
      // 1200 m, the cycle covers laps 1 and 2.
      for (int f = 1; diff != 0 && furlongs > 4; f = f % (furlongs - 4) + 1) {
        const int step = diff > 0 ? 1 : -1;
        laps[static_cast<std::size_t>(f)] += step;
        diff -= step;
      }
      r.laps = laps;
    }
  }

  void Forecast() {
    SampleRace& r = race_;
    const int going = r.plan.turf ? r.goingTurf : r.goingDirt;
    const double base = r.plan.distance / 200.0 * FurlongSeconds(r.plan, going) * 100;
    std::vector<std::pair<int, int>> times;
    for (std::size_t i = 0; i < r.runners.size(); ++i) {
      SampleRunner& x = r.runners[i];
      // The base is in hundredths. Each runner is faster the more its chance exceeds 0.12, with
      // ±40 noise. Scratched runners get a forecast too.
      const int hundredths = static_cast<int>(std::lround(base + (0.12 - x.chance) * 300 + rng_.Between(-40, 40)));
      // The packing gives minutes, seconds and hundredths as digits. For example, 9534 hundredths
      // becomes 1 × 10000 + 35 × 100 + 34 = 13534, meaning 1:35.34.
      x.dmTime = (hundredths / 6000) * 10000 + (hundredths / 100 % 60) * 100 + hundredths % 100;
      x.dmPlus = rng_.Between(40, 160);
      x.dmMinus = rng_.Between(40, 160);
      times.emplace_back(x.dmTime, static_cast<int>(i));
    }
    // Equal times are ranked by runner slot.
    std::sort(times.begin(), times.end());
    for (std::size_t k = 0; k < times.size(); ++k)
      r.runners[static_cast<std::size_t>(times[k].second)].dmRank = static_cast<int>(k) + 1;
  }

 private:
  SampleWorld& w_;
  SampleRace& race_;
  std::vector<int> horses_;
  SampleRandom rng_;
  int jockeyCourse_;
  int day_;
  Twists twists_;
};

// Trainers, jockeys, breeders and owners each come from a stream seeded by their index. Their
// codes are spaced arithmetically, so codes never repeat within a kind.
void MakePeople(SampleWorld& w) {
  const int year = std::stoi(w.today.substr(0, 4));
  for (int t = 0; t < kTrainers; ++t) {
    SampleRandom rng = SampleRandom::For("trainer" + std::to_string(t));
    const PersonName n = PersonNameOf(t * 3 + 200);
    SamplePerson p;
    p.code = std::to_string(1000 + t * 7);
    // Left-pads to five digits. For example, trainer 0 gets "01000".
    p.code = std::string(5 - p.code.size(), '0') + p.code;
    p.family = n.family;
    p.given = n.given;
    p.kanaFamily = n.kanaFamily;
    p.kanaGiven = n.kanaGiven;
    p.roman = n.romanGiven + " " + n.romanFamily;
    p.birth = std::to_string(year - rng.Between(38, 68)) + Two(rng.Between(1, 12)) + Two(rng.Between(1, 28));
    p.licence = std::to_string(year - rng.Between(3, 25)) + "0301";
    // The first half of the trainers get tozai 1 and the rest get 2.
    p.tozai = t < kTrainers / 2 ? 1 : 2;
    p.skill = (rng.Unit() - 0.5) * 0.3;
    w.trainers.push_back(p);
  }
  const int jockeys = kJockeysPerCourse * kCourses;
  for (int j = 0; j < jockeys; ++j) {
    SampleRandom rng = SampleRandom::For("jockey" + std::to_string(j));
    const PersonName n = PersonNameOf(j * 3 + 1);
    SamplePerson p;
    p.code = std::to_string(1100 + j * 3);
    p.code = std::string(5 - p.code.size(), '0') + p.code;
    p.family = n.family;
    p.given = n.given;
    p.kanaFamily = n.kanaFamily;
    p.kanaGiven = n.kanaGiven;
    p.roman = n.romanGiven + " " + n.romanFamily;
    // Every eleventh jockey (j % 11 == 10) is 18-21. Only those become apprentices, with class 1 +
    // j % 3 and a skill penalty of 0.15.
    const int age = j % 11 == 10 ? rng.Between(18, 21) : rng.Between(22, 48);
    p.birth = std::to_string(year - age) + Two(rng.Between(1, 12)) + Two(rng.Between(1, 28));
    // The licence is dated age-18 years back, never before this year minus zero.
    p.licence = std::to_string(year - std::max(0, age - 18)) + "0301";
    p.tozai = j % 2 == 0 ? 1 : 2;
    p.apprentice = age <= 21 ? 1 + j % 3 : 0;
    // Every fourth jockey is attached to trainer j % 60. The others get -1.
    p.stable = j % 4 == 0 ? j % kTrainers : -1;
    p.skill = (rng.Unit() - 0.5) * 0.8 - (p.apprentice ? 0.15 : 0);
    w.jockeys.push_back(p);
  }
  for (int b = 0; b < kBreeders; ++b) {
    SampleBreeder br;
    // For example, breeder 0 gets "01010000".
    br.code = "0" + std::to_string(1010000 + b * 37);
    br.name = BreederName(b);
    br.place = BreederPlace(b);
    w.breeders.push_back(br);
  }
  for (int o = 0; o < kOwners; ++o) {
    SampleOwner ow;
    ow.code = std::to_string(200000 + o * 113);
    ow.name = OwnerName(o);
    ow.colours = OwnerColours(o);
    w.owners.push_back(ow);
  }
}

// A horse is fixed by its index and the current year. Horses for races 9-12 get 0.3 extra ability
// on a uniform base of about -0.5 to 0.5. Earlier weeks reuse the same groups, so a horse keeps
// this boost wherever it runs.
SampleHorse MakeHorse(SampleWorld& w, int index, int day, int course, int number) {
  SampleRandom rng = SampleRandom::For("horse" + std::to_string(index));
  const int year = std::stoi(w.today.substr(0, 4));
  // Races 1-4 other than the jump slot hold only 3-year-olds. The jump slot allows ages up to 7,
  // and other races up to 6.
  const bool young = number <= 4 && !IsJumpSlot(day, course, number);
  const int age = young ? 3 : rng.Between(3, IsJumpSlot(day, course, number) ? 7 : 6);
  SampleHorse h;
  h.nameIndex = index;
  h.name = HorseName(index);
  const int birthYear = year - age;
  // Indices stay below 9000, which keeps 1000+index at four digits. The world builds 2 × 3 × 12 ×
  // 18 = 1296 horses.
  h.ketto = std::to_string(birthYear) + "10" + std::to_string(1000 + index);  // index < 9000
  h.birth = std::to_string(birthYear) + Two(rng.Between(2, 5)) + Two(rng.Between(1, 28));
  const int sexRoll = rng.Between(0, 99);
  // Rolls 0-54 give sex 1 and rolls 55-89 give sex 2. Rolls 90-99 give sex 3 only from age 4;
  // younger horses get sex 2.
  h.sex = sexRoll < 55 ? 1 : sexRoll < 90 || age < 4 ? 2 : 3;
  h.coat = rng.Between(1, 7);
  const int sire = rng.Between(0, 23), damSire = rng.Between(0, 23);
  // The first three mares follow the horse's index. The deeper ancestors follow the sire and
  // damSire draws, so horses drawing the same sire share them.
  h.pedigree = {StallionName(sire),        MareName(index * 3),
                StallionName(sire + 5),    MareName(index * 3 + 1),
                StallionName(damSire),     MareName(index * 3 + 2),
                StallionName(sire + 9),    MareName(sire + 40),
                StallionName(sire + 13),   MareName(sire + 50),
                StallionName(damSire + 7), MareName(damSire + 60),
                StallionName(damSire + 11), MareName(damSire + 70)};
  h.breeder = rng.Between(0, kBreeders - 1);
  h.owner = rng.Between(0, kOwners - 1);
  h.trainer = rng.Between(0, kTrainers - 1);
  // Better horses run in the better races.
  h.ability = (rng.Unit() - 0.5) + (number >= 9 ? 0.3 : 0);
  h.style = rng.Between(1, 4);
  // Body weight is even, from 420 to 530.
  h.bodyWeight = 2 * rng.Between(210, 265);
  // About 40% of horses get a sale record and price.
  if (rng.Chance(0.4)) {
    h.sale = rng.Between(0, 3);
    h.price = 1000000LL * rng.Between(3, 150) + (rng.Chance(0.3) ? 500000 : 0);
  }
  return h;
}

// Weather and going announced at each course on each day of the week: one at the start of
// the day, and a change where the day turned wet.
void MakeWeather(SampleWorld& w) {
  for (int day = 0; day < kDays; ++day) {
    const std::string date = SampleDate(w.saturday + day);
    for (int course = 0; course < kCourses; ++course) {
      // Races are stored in race-number order within a day and course, so the first match is race
      // 1 and the last is race 12.
      const SampleRace* first = nullptr;
      const SampleRace* last = nullptr;
      for (const SampleRace& r : w.races)
        if (r.thisWeek && r.date == date && r.course == kCourseInfo[course].code) {
          if (!first) first = &r;
          last = &r;
        }
      if (!first) continue;
      SampleWeather a;
      a.date = date;
      a.course = first->course;
      a.kaiji = first->kaiji;
      a.nichi = first->nichi;
      // The morning announcement is at 08:50. The change announcement at 12:20 matches the
      // threshold where Sunday's third course turns wet.
      a.time = date.substr(4) + "0850";
      a.weather = first->weather;
      a.goingTurf = first->goingTurf;
      a.goingDirt = first->goingDirt;
      w.weather.push_back(a);
      // Only a change in weather or turf going triggers a second announcement. This week, that
      // happens only on Sunday at the third course.
      if (last->weather != first->weather || last->goingTurf != first->goingTurf) {
        SampleWeather b = a;
        b.time = date.substr(4) + "1220";
        b.change = true;
        b.weather = last->weather;
        b.goingTurf = last->goingTurf;
        b.goingDirt = last->goingDirt;
        b.weatherBefore = a.weather;
        b.goingTurfBefore = a.goingTurf;
        b.goingDirtBefore = a.goingDirt;
        w.weather.push_back(b);
      }
    }
  }
}

// The registered horses of this week's and next week's special races.
void MakeRegistrations(SampleWorld& w) {
  // Builds 2 weeks × 2 days × 3 courses × races 9-11, which is 36 registrations.
  for (int week = 0; week < 2; ++week)
    for (int day = 0; day < kDays; ++day)
      for (int course = 0; course < kCourses; ++course)
        for (int number = 9; number <= 11; ++number) {
          SampleRegistration reg;
          reg.date = SampleDate(w.saturday + 7L * week + day);
          reg.course = std::string(kCourseInfo[course].code);
          reg.number = number;
          // Passing -week moves next week's meetings two days on.
          MeetingDay(course, -week, day, reg.kaiji, reg.nichi);
          // Specs come from the named table of that week, with the group's course equal to the
          // course.
          reg.plan = SpecFor(week, 0, day, course, course, number);
          const int group = (day * kCourses + course) * kRacesPerDay + (number - 1);
          SampleRandom rng = SampleRandom::For("registration" + reg.date + reg.course + Two(number));
          // Every registration lists the slot's full group of 18, even when the race's actual
          // field is smaller.
          for (int i = 0; i < kGroupSize; ++i) reg.horses.push_back(group * kGroupSize + i);
          // Next week draws in some horses of the race before as well.
          if (week == 1)
            for (int i = 0, extra = rng.Between(0, 8); i < extra; ++i)
              reg.horses.push_back((group - 1) * kGroupSize + i);
          // Next week also adds up to 8 horses from the group of the previous race number on the
          // same day and course.
          for (int h : reg.horses) {
            const SampleHorse& horse = w.horses[static_cast<std::size_t>(h)];
            const bool mare = horse.sex == 2;
            int futan = mare ? 550 : 570;
            // Unlike Weight, there is no noise here. A handicap is floored to a multiple of 5, and
            // non-handicap juryo '2' races carry a flat 570/550.
            if (reg.plan.juryo == '1')
              futan = std::clamp(530 + static_cast<int>(horse.ability * 25) - (mare ? 20 : 0), 500, 590) / 5 * 5;
            else if (reg.plan.grade == 'A')
              futan = mare ? 560 : 580;
            reg.futan.push_back(futan);
          }
          w.registrations.push_back(std::move(reg));
        }
}

}  // namespace

// The meeting Saturday is derived from today. All later dates count from it.
SampleWorld BuildSampleWorld(const std::string& today) {
  SampleWorld w;
  w.today = today;
  const long todayDay = SampleDay(today);
  w.saturday = MeetingSaturday(todayDay);
  for (const CourseInfo& c : kCourseInfo) w.courses.emplace_back(c.code);
  MakePeople(w);

  // Horses: one group of 18 per race of this week.
  for (int day = 0; day < kDays; ++day)
    for (int course = 0; course < kCourses; ++course)
      for (int number = 1; number <= kRacesPerDay; ++number)
        for (int i = 0; i < kGroupSize; ++i) {
          const int index = static_cast<int>(w.horses.size());
          w.horses.push_back(MakeHorse(w, index, day, course, number));
        }
  // Example: Sunday (1), course 2, race 9 gives (3 + 2) × 12 + 8 = 68, so horses 1224-1241.
  const auto groupOf = [](int day, int course, int number) {
    return (day * kCourses + course) * kRacesPerDay + (number - 1);
  };

  // Where the notable things of the week happen (this week's day, course, race, horse number).
  const std::string sat = SampleDate(w.saturday), sun = SampleDate(w.saturday + 1);
  // Each key joins date, course code and race number. For example, sun + "0308" means Sunday's
  // race 8 at course "03".
  const std::string deadHeatWinKey = sun + "0308", deadHeatThirdKey = sat + "0807";
  const std::string scratchKey = sat + "0510", jockeyChangeKey = sun + "0809";
  const std::string startChangeKey = sun + "0312", courseChangeKey = sun + "0309";
  constexpr int kScratchUma = 5, kJockeyChangeUma = 7;

  // This week first, then the earlier weeks, newest first.
  std::vector<int> weeks = {0};
  // This week's races come first, then 2, 4, 6, 8 and 10 weeks back. That fixes the newest-first
  // order PastRacesOf relies on.
  for (int back : kPastWeeks) weeks.push_back(back);
  for (int back : weeks) {
    for (int day = 0; day < kDays; ++day) {
      const long date = w.saturday - 7L * back + day;
      // groupCourse shifts by (back/2) % 3. Two weeks back, course 0 runs the group of course 2;
      // six weeks back, the shift is 0 again.
      for (int course = 0; course < kCourses; ++course) {
        // Earlier weeks rotate the groups over the courses, so horses meet other tracks.
        const int groupCourse = (course + kCourses - (back / 2) % kCourses) % kCourses;
        for (int number = 1; number <= kRacesPerDay; ++number) {
          SampleRace race;
          race.date = SampleDate(date);
          race.course = std::string(kCourseInfo[course].code);
          race.number = number;
          race.thisWeek = back == 0;
          MeetingDay(course, back, day, race.kaiji, race.nichi);
          // The spec follows the group's course for names and the jump slot, and the actual course
          // for track codes.
          race.plan = SpecFor(0, back, day, groupCourse, course, number);
          race.start = Hhmm(StartMinutes(course, number));
          // grng is seeded by group, so its first draw is the same in every week. Taking the max
          // with the per-race draw keeps an earlier field at least that large. Those runners then
          // reappear in the group's earlier races.
          SampleRandom rng = SampleRandom::For("size" + race.Key());
          const int group = groupOf(day, groupCourse, number);
          SampleRandom grng = SampleRandom::For("group" + std::to_string(group));
          int thisWeekSize = race.plan.grade == 'A' ? 18 : grng.Between(10, 18);
          int size = back == 0 ? thisWeekSize : std::max(thisWeekSize, rng.Between(10, 18));
          std::vector<int> horses;
          for (int i = 0; i < size; ++i) horses.push_back(group * kGroupSize + i);
          // Weather and going of the day; Sunday at the third course turns wet at midday.
          race.weather = course == 1 ? 2 : 1;
          race.goingTurf = race.goingDirt = 1;
          // This week, only Sunday's third course varies: races starting before 12:20 get 2, and
          // later ones get 3. Earlier weeks draw once per date and course, and going is worse than
          // 1 only when the weather is 3.
          if (back == 0 && day == 1 && course == 2) {
            const bool late = StartMinutes(course, number) >= 12 * 60 + 20;
            race.weather = late ? 3 : 2;
            race.goingTurf = late ? 3 : 2;
            race.goingDirt = late ? 3 : 2;
          } else if (back != 0) {
            SampleRandom wr = SampleRandom::For("weather" + race.date + race.course);
            race.weather = wr.Between(1, 3);
            race.goingTurf = race.goingDirt = race.weather == 3 ? 2 + wr.Between(0, 1) : 1;
          }
          const std::string key = race.Key();
          RaceMaker::Twists twists;
          // The keys name this week's dates, so twists fall only on this week's races.
          twists.scratchUma = key == scratchKey ? kScratchUma : 0;
          twists.jockeyChangeUma = key == jockeyChangeKey ? kJockeyChangeUma : 0;
          twists.deadHeatWin = key == deadHeatWinKey;
          twists.deadHeatThird = key == deadHeatThirdKey;
          twists.courseChange = key == courseChangeKey;
          twists.startChange = key == startChangeKey;
          // The race is pushed first so RaceMaker fills the stored copy. Its back() reference is
          // used before the next push can move it.
          w.races.push_back(race);
          RaceMaker(w, w.races.back(), horses, course, day, twists).Make();
        }
      }
    }
  }

  // The notable things of the week.
  const auto find = [&](const std::string& key) {
    // Linear search by key; it returns -1 when no race has that key.
    for (int i = 0; i < static_cast<int>(w.races.size()); ++i)
      if (w.races[static_cast<std::size_t>(i)].Key() == key) return i;
    return -1;
  };
  // The second member is the uma involved, or 0 where the twist affects the whole race.
  w.deadHeatWin = {find(deadHeatWinKey), 0};
  w.deadHeatThird = {find(deadHeatThirdKey), 0};
  w.scratch = {find(scratchKey), kScratchUma};
  w.jockeyChange = {find(jockeyChangeKey), kJockeyChangeUma};
  w.startChange = {find(startChangeKey), 0};
  w.courseChange = {find(courseChangeKey), 0};
  // Weather reads this week's races and registrations read the horses, so both run last.
  MakeWeather(w);
  MakeRegistrations(w);
  return w;
}

}  // namespace corvane
