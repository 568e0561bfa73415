// The sample's world: the people, horses and races of one racing week and the weeks before
// it, decided once and deterministically from the date of "today". The record writers turn it
// into JV-Data records; nothing here knows a record layout.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace corvane {

struct SamplePerson {  // a jockey or a trainer
  std::string code;         // five digits
  std::string family, given, kanaFamily, kanaGiven, roman;
  std::string birth, licence;  // yyyymmdd
  int tozai = 1;               // 1 east, 2 west
  int apprentice = 0;          // jockeys: 0 none, 1-3 the apprentice marks
  int stable = -1;             // jockeys: trainer index of the stable, -1 freelance
  double skill = 0;            // shifts a runner's chance a little

  std::string Name() const;       // family, full-width blank, given
  std::string ShortName() const;  // family and the first character of the given name
};

struct SampleBreeder {
  std::string code;  // eight digits (six in the older layout: the last six)
  std::string name, place;
};

struct SampleOwner {
  std::string code;  // six digits
  std::string name, colours;
};

struct SampleHorse {
  std::string ketto;  // ten digits, the birth year first
  std::string name;
  int sex = 1;        // 1 colt, 2 filly, 3 gelding
  int coat = 3;
  std::string birth;  // yyyymmdd
  std::array<std::string, 14> pedigree;
  int breeder = 0, owner = 0, trainer = 0;
  double ability = 0;
  int style = 2;      // 1 leads ... 4 held up
  int bodyWeight = 480;
  int sale = -1;      // market sale: index of the market, -1 none
  long long price = 0;
  int nameIndex = 0;
};

struct SampleRaceSpec {
  std::string name;       // empty for an ordinary race
  std::string tokuNo = "0000";
  char grade = ' ';       // A G1, B G2, C G3, E special, ' ' none
  std::string sara = "13";
  std::string kigo = "000";
  char juryo = '3';       // 1 handicap, 2 allowance, 3 age, 4 set weights
  std::string condition;  // condition code of the youngest group: 703, 005, 010, 016, 999
  int distance = 1600;
  std::string track;      // track code
  int prize = 550;        // first prize in units of 10,000 yen
  bool jump = false;
  bool turf = true;
};

struct SampleRunner {
  int horse = 0;
  int wak = 0, uma = 0;
  int jockey = 0;
  int jockeyBefore = -1;  // jockey change: the one first announced
  int futan = 570;        // tenths of a kilogram
  int bodyWeight = 480;
  int change = 0;         // kilograms since the last run
  bool firstWeight = false;
  bool blinker = false;
  double chance = 0;      // win probability

  // Result.
  int abnormality = 0;    // 1 scratched
  int finish = 0;         // official placing, 0 none
  int time = 0;           // tenths of a second
  std::string margin = "   ";
  std::array<int, 4> corners{};
  int last3f = 0;         // tenths
  int odds10 = 0;         // final win odds times ten
  int ninki = 0;
  int judgedStyle = 0;
  long long prize = 0;    // units of 100 yen
  bool deadHeat = false;
  // Data-mining forecast.
  int dmTime = 0;         // packed minutes, seconds, hundredths
  int dmPlus = 0, dmMinus = 0, dmRank = 0;
};

struct SampleRace {
  std::string date;       // yyyymmdd
  std::string course;     // two digits
  int kaiji = 1, nichi = 1, number = 1;
  SampleRaceSpec plan;
  std::string start;      // hhmm
  std::string startBefore;  // a start-time change: the time first announced
  SampleRaceSpec specBefore;  // a course change: the plan first announced
  bool courseChanged = false;
  int weather = 1, goingTurf = 1, goingDirt = 1;
  std::vector<SampleRunner> runners;  // by horse number
  std::vector<int> order;             // runner indexes in finishing order (starters only)
  std::vector<int> laps;              // tenths of a second per 200 m
  bool thisWeek = false;

  std::string Key() const;            // date, course, race number
  int Starters() const;
};

// One race-day announcement of weather and going at a course.
struct SampleWeather {
  std::string date, course;
  int kaiji = 1, nichi = 1;
  std::string time;  // mmddhhmm
  bool change = false;
  int weather = 1, goingTurf = 1, goingDirt = 1;
  int weatherBefore = 0, goingTurfBefore = 0, goingDirtBefore = 0;
};

struct SampleRegistration {  // a special race's registered horses (TK)
  std::string date, course;
  int kaiji = 1, nichi = 1, number = 11;
  SampleRaceSpec plan;
  std::vector<int> horses;
  std::vector<int> futan;
};

struct SampleWorld {
  std::string today;
  long saturday = 0;
  std::vector<std::string> courses;
  std::vector<SamplePerson> jockeys, trainers;
  std::vector<SampleBreeder> breeders;
  std::vector<SampleOwner> owners;
  std::vector<SampleHorse> horses;
  std::vector<SampleRace> races;              // this week's first, in date, course, race order
  std::vector<SampleWeather> weather;         // this week's announcements
  std::vector<SampleRegistration> registrations;  // this and next week's special races

  // Where the notable things of the week are.
  struct Event {
    int race = -1;
    int uma = 0;
  };
  Event scratch, jockeyChange, deadHeatWin, deadHeatThird, startChange, courseChange;

  std::vector<int> ThisWeekRaces() const;
  std::vector<int> ThisWeekHorses() const;   // sorted horse indexes running this week
  std::vector<int> PastRacesOf(int horse) const;
};

// The world of the racing week around `today` (yyyymmdd).
SampleWorld BuildSampleWorld(const std::string& today);

}  // namespace corvane
