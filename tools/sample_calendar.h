// Dates of the sample as day numbers (days since 1970-01-01).
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Day number of yyyymmdd; throws std::invalid_argument for a text that is no date.
long SampleDay(std::string_view yyyymmdd);
// yyyymmdd of a day number.
std::string SampleDate(long day);
// 0 Sunday ... 6 Saturday.
int SampleWeekday(long day);
// The Saturday of the meeting weekend `today` belongs to: today on Saturday, yesterday on
// Sunday, the coming Saturday on other days.
long MeetingSaturday(long today);
// The system clock's date.
std::string TodayDate();

}  // namespace corvane
