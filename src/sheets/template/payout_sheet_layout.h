// The layout of the payout sheet as data: the slot groups of the HR payouts with their header
// texts and widths, the returned-horse columns and the race-detail and lap columns.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "sheets/shared/sheet_grid.h"

namespace corvane {

class AppWindow;
class JvDen;
class JvPay;

// One member of a slot group: the reader member written and its column's header and width.
struct PayoutMember {
  std::string_view member;
  std::string_view header;
  double width;
};

// A group of payout columns: slot n (from 1) starts at first + (n - 1) * stride and holds the
// group's members side by side. A slot is written only when its `used` member is not empty;
// a group without one (the race's own columns) is always written, once.
struct PayoutGroup {
  int first;
  int stride;
  int slots;
  std::string_view used;
  std::array<PayoutMember, 5> members;
  int count;  // members in use
};

inline constexpr int kPayoutColumns = Col("EQ");        // the slot groups end here
inline constexpr int kReturnedColumn = Col("ER");       // ER:FI returned horse numbers
inline constexpr int kReturnedColumns = 18;
inline constexpr int kPayoutDetailColumn = Col("FJ");   // FJ:GE the race's details
inline constexpr int kPayoutJumpMileColumn = Col("GF");
inline constexpr int kPayoutLapColumn = Col("GG");      // GG:HE laps 1-25
inline constexpr int kPayoutLastColumn = Col("HE");

std::span<const PayoutGroup> PayoutGroups();

// The sheet's headers, widths, alignment and amount format; the progress value counts one
// step per payout column (the bar's first 147 steps).
void LayOutPayoutSheet(Worksheet& sheet, AppWindow& window, int& progress);
// Row `row` from the race's HR record.
void WritePayoutRow(Worksheet& sheet, int row, const JvPay& pay);
// The race-detail and lap columns of `row`, for a race whose RA record is final.
void WritePayoutRaceDetail(Worksheet& sheet, int row, const JvDen& race);

}  // namespace corvane
