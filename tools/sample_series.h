// The delivered odds time series of the sample week (O1 and O2, the only types delivered as
// series): what JVRTOpen of "0B41" and "0B42" serves per race, and the ".jra" files a
// download of them would leave in the real-time folder. The series are built from their own
// generators, seeded by race, so they change nothing else of the sample.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample_records.h"
#include "tools/sample_world.h"

namespace corvane {

// Announcements of an ordinary race's series: every 15 minutes up to the start (the collected
// ".odz" series hold five snapshots, so a sheet shows which file it read).
inline constexpr int kDeliveredAnnouncements = 8;
// One race a day (the first course's 11R) is announced every minute for five hours, more
// than a sheet shows; in Saturday's, horse 3 is scratched from announcement 200 on.
inline constexpr int kLongSeriesAnnouncements = 300;
inline constexpr int kLongSeriesRace = 11;
inline constexpr int kSeriesScratchUma = 3;
inline constexpr int kSeriesScratchFrom = 200;

using SeriesFileWriter = std::function<void(const std::filesystem::path&, const std::vector<std::string>&)>;

// Writes realtime/0B41/<key>.txt and realtime/0B42/<key>.txt under `archive` for every race
// of the week, and with `oddsFolder` also <year>/<date>/ZO<key>.jra and UO<key>.jra there.
void WriteDeliveredSeries(const SampleWorld& world, const SampleRecords& records,
                          const std::filesystem::path& archive,
                          const std::optional<std::filesystem::path>& oddsFolder,
                          const SeriesFileWriter& write);

}  // namespace corvane
