// The layout of the jockey and trainer sheets as data: the identity columns, the 58 groups of
// finishing-position counts and the two graded-win slots.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sheets/shared/sheet_grid.h"

namespace corvane {

class AppWindow;
class StaffMasterReader;
struct Member;

// Where a statistics group's counts come from: a plain member (counts k = 1-6), the counts by
// distance class or those by racecourse entry of a year.
enum class StatsSource { Member, Distance, Course };

struct StatsGroup {
  std::string_view title;  // row 1, merged over the group's four columns
  StatsSource source;
  std::string_view member;  // StatsSource::Member
  int year;                 // 1 this year, 2 last year
  int index;                // distance class or racecourse entry
};

inline constexpr int kStatsColumn = Col("M");         // group g (from 0) at M + 4g
inline constexpr int kGradedColumn = Col("IK");       // slot s (from 1) at IK + 6(s - 1)
inline constexpr int kGradedSlots = 2;
inline constexpr int kGradedSlotColumns = 6;
inline constexpr int kFirstStaffRow = 3;              // file g (from 1) in row g + 2

std::span<const StatsGroup> StatsGroups();
// Identity headers of row 2, columns A to L ("騎手" in B: the trainer sheet replaces it).
std::span<const ColumnHeader> IdentityHeaders();
// One graded-win slot's headers and widths.
std::span<const ColumnHeader> GradedHeaders();

// Where a group's six counts are in the reader's record: the member and the index of count 1
// (no member: the counts read empty). Located once per export, not by name for every cell.
struct GroupSlot {
  const Member* member = nullptr;
  int firstIndex = 1;
};
GroupSlot LocateGroup(const StaffMasterReader& reader, const StatsGroup& group);

// Count k (1-3) of a group, as the member text; and "外", the sum of counts 4-6.
std::string GroupCount(const StaffMasterReader& reader, const GroupSlot& slot, int k);
int GroupOthers(const StaffMasterReader& reader, const GroupSlot& slot);
// Count k (1-6) as the number its text shows in a cell, read from the record's bytes without
// building the text: a count field holds digits, or blanks when there is no count. nullopt for
// any other field (no member, an index out of range, stray characters): GroupCount's text
// then says what the cell gets.
std::optional<int> GroupCountNumber(const StaffMasterReader& reader, const GroupSlot& slot, int k);

// Rows 1 and 2 with widths, merges and the formats of `rows` data rows from row 3; `today`
// is yyyymmdd, `nameHeader` column B's header. Status texts go to panel 2 as each part is
// laid out.
void LayOutStaffSheet(Worksheet& sheet, AppWindow& window, std::string_view today,
                      std::string_view nameHeader, int rows);

}  // namespace corvane
