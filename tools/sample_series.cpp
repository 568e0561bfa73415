/*
 * Builds, for each race of this week, a series of O1 and O2 odds announcements and passes each
 * series to the caller's writer. A walk of per-runner drifts, seeded by the race key, perturbs
 * every runner's chance. Its effect weakens as the start nears. Each announcement then gets its
 * own RaceBook and is rendered as both odds types. Most races get kDeliveredAnnouncements steps 15
 * minutes apart. The first course's 11R gets kLongSeriesAnnouncements steps one minute apart. The
 * series go under archive/realtime/0B41 and 0B42, and also under the odds folder as ZO and UO .jra
 * files when one is given.
 */
#include "tools/sample_series.h"

#include <cmath>
#include <cstdio>

#include "tools/sample_calendar.h"
#include "tools/sample_odds.h"
#include "tools/sample_random.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Only race number kLongSeriesRace at the first listed course qualifies. This is one race per day
// of the week.
bool LongSeries(const SampleWorld& world, const SampleRace& race) {
  return race.number == kLongSeriesRace && !world.courses.empty() && race.course == world.courses.front();
}

// mmddhhmm of `minutes` before the race's start.
std::string Before(const SampleRace& race, int minutes) {
  // Converts hhmm to minutes since midnight before subtracting. For example, a start of "1540" and
  // 15 minutes gives 925, which is "1525", prefixed with the mmdd of the date.
  const int m = std::stoi(race.start.substr(0, 2)) * 60 + std::stoi(race.start.substr(2)) - minutes;
  char t[16];
  std::snprintf(t, sizeof t, "%02d%02d", m / 60, m % 60);
  return race.date.substr(4) + t;
}

// The race as the market saw it at one announcement: each runner's chance drifted away from
// its final value, less the closer the start; a horse scratched during the series is out of
// the later announcements.
SampleRace Moment(const SampleRace& race, const std::vector<double>& drift, double weight, bool scratched) {
  SampleRace moment = race;
  for (std::size_t i = 0; i < moment.runners.size(); ++i) {
    SampleRunner& x = moment.runners[i];
    // Weight runs from 1 at the first announcement to 1/count at the last. The final announcement
    // therefore still carries a small share of the drift.
    x.chance *= std::exp(weight * drift[i]);
    if (scratched && x.uma == kSeriesScratchUma) x.abnormality = 1;
  }
  return moment;
}

}  // namespace

// Drift persists across a race's announcements, so consecutive steps move smoothly. Races outside
// this week are skipped.
void WriteDeliveredSeries(const SampleWorld& world, const SampleRecords& records, const fs::path& archive,
                          const std::optional<fs::path>& oddsFolder, const SeriesFileWriter& write) {
  const std::string saturday = SampleDate(world.saturday);
  for (const SampleRace& race : world.races) {
    if (!race.thisWeek) continue;
    const bool longSeries = LongSeries(world, race);
    const int count = longSeries ? kLongSeriesAnnouncements : kDeliveredAnnouncements;
    const int step = longSeries ? 1 : 15;
    // The generator is seeded by the race key alone. A race's series does not depend on other
    // races, or on the random streams that built the world.
    SampleRandom random = SampleRandom::For("series" + race.Key());
    std::vector<double> drift(race.runners.size(), 0.0);
    std::vector<std::string> o1, o2;
    for (int s = 1; s <= count; ++s) {
      // Each step keeps 95% of the old drift and adds uniform noise of up to about ±0.25.
      for (double& d : drift) d = 0.95 * d + 0.25 * (random.Unit() * 2 - 1);
      // The scratch applies only to Saturday's long series, from announcement kSeriesScratchFrom
      // on.
      const bool scratched = longSeries && race.date == saturday && s >= kSeriesScratchFrom;
      const SampleRace moment = Moment(race, drift, static_cast<double>(count - s + 1) / count, scratched);
      const RaceBook book = MakeRaceBook(moment, 0);
      // Announcement s falls (count-s+1)*step minutes before the start. For an ordinary race, s=1
      // is 120 minutes before and s=8 is 15 minutes before.
      const std::string announced = Before(race, (count - s + 1) * step);
      o1.push_back(records.Odds(1, moment, book, '1', announced, race.date));
      o2.push_back(records.Odds(2, moment, book, '1', announced, race.date));
    }
    write(archive / "realtime" / "0B41" / (race.Key() + ".txt"), o1);
    write(archive / "realtime" / "0B42" / (race.Key() + ".txt"), o2);
    // Each .jra file lands in <oddsFolder>/<yyyy>/<date>.
    if (oddsFolder) {
      const fs::path day = *oddsFolder / race.date.substr(0, 4) / race.date;
      write(day / ("ZO" + race.Key() + ".jra"), o1);
      write(day / ("UO" + race.Key() + ".jra"), o2);
    }
  }
}

}  // namespace corvane
