/*
 * Converts yyyymmdd text to day numbers counted from 1970-01-01 and back with std::chrono's civil
 * calendar, and derives weekdays and the Saturday of a day's meeting weekend from those numbers.
 */
#include "tools/sample_calendar.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "acquire/download_commands.h"
#include "records/text_routines.h"

namespace corvane {

long SampleDay(std::string_view yyyymmdd) {
  long days = 0;
  // DaysFromDate runs first, but the length check still rejects any text that is not exactly eight
  // characters, even one that DaysFromDate accepts.
  if (!DaysFromDate(yyyymmdd, days) || yyyymmdd.size() != 8)
    throw std::invalid_argument("not a date yyyymmdd: " + std::string(yyyymmdd));
  return days;
}

std::string SampleDate(long day) {
  using namespace std::chrono;
  // sys_days counts from 1970-01-01, so day 0 gives 19700101.
  const year_month_day ymd{sys_days{days{day}}};
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

int SampleWeekday(long day) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((day % 7) + 7 + 4) % 7);
}

long MeetingSaturday(long today) {
  const int w = SampleWeekday(today);
  if (w == 6) return today;
  if (w == 0) return today - 1;
  // For example, a Wednesday (w = 3) gives today + 3.
  return today + (6 - w);
}

// Racing days are local days, as the download buttons count them.
std::string TodayDate() { return TodayText(); }

}  // namespace corvane
