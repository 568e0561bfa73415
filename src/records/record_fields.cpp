/*
 * Formats two fixed-width numeric fields as display text and trims member lists. A field too short
 * for its pattern is returned unchanged.
 */
#include "records/record_fields.h"

#include <algorithm>

namespace corvane {

std::string WeightCarried(std::string_view field) {
  // A longer field drops its middle characters: "5705" gives "57.5".
  if (field.size() < 3) return std::string(field);
  std::string out(field.substr(0, 2));
  out += '.';
  out += field.back();
  return out;
}

std::string PackedTime(std::string_view field) {
  // Characters after the fifth are ignored.
  if (field.size() < 5) return std::string(field);
  std::string out(field.substr(0, 1));
  out += '.';
  out += field.substr(1, 2);
  out += '.';
  out += field.substr(3, 2);
  return out;
}

std::vector<Member> Without(std::vector<Member> members,
                            std::initializer_list<std::string_view> names) {
  // Removes every member whose name matches any listed name.
  std::erase_if(members, [&](const Member& m) {
    return std::find(names.begin(), names.end(), m.name) != names.end();
  });
  return members;
}

std::vector<Member> HeaderMembers() {
  return Without(RaceKeyMembers(),
                 {"Year", "Month", "Day", "BabaNo", "Kaiji", "Nichi", "Race"});
}

}  // namespace corvane
