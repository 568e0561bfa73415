// Field forms and member-list helpers shared by the small readers (course records, weights,
// forecasts, jockey changes, special registrations, schedules, market and name-origin records).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_reader.h"

namespace corvane {

// A weight carried in tenths of a kilogram: "570" gives "57.0" (first two characters, ".",
// the last one).
std::string WeightCarried(std::string_view field);

// A packed forecast time (minutes, seconds, hundredths): "13456" gives "1.34.56".
std::string PackedTime(std::string_view field);

// The members of `members` without the named ones (a layout that shares the race key but
// keeps something else where a member would be).
std::vector<Member> Without(std::vector<Member> members,
                            std::initializer_list<std::string_view> names);

// The record header every record type carries: id, DataKubun, MakeDate.
std::vector<Member> HeaderMembers();

}  // namespace corvane
