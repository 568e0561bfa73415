/*
 * Lays out and fills the payout sheet from a table of column groups. kGroups says where each bet
 * type's slots start, how far apart they are and which reader members fill them. A compile-time
 * check proves the groups cover columns A to EQ with no gap or overlap. LayOutPayoutSheet writes
 * the header row and widths from that table, then the returned-horse, detail and lap headers.
 * WritePayoutRow and WritePayoutRaceDetail fill one race's row from its HR and RA records, using
 * the same constants.
 */
#include "sheets/template/payout_sheet_layout.h"

#include <string>

#include "core/app_window.h"
#include "records/jv_den.h"
#include "records/jv_pay.h"
#include "sheets/model/excel_constants.h"
#include "sheets/race/race_sheet_layout.h"
#include "sheets/race/race_sheet_results.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

// Example: the win group starts at K (11) with stride 2 and 3 slots, so its amounts land in K, M
// and O and its popularities in L, N and P. The ten groups fill 147 columns in all.
constexpr PayoutGroup kGroups[] = {
    {Col("A"), 5, 1, "",
     {{{"JvDate", "開催日", 12}, {"Baba", "馬場", 5}, {"Race", "発走", 4}, {"Kaiji", "回", 4}, {"Nichi", "日", 4}}},
     5},
    {Col("F"), 1, 5, "Fuk", {{{"Fuk", "馬番", 4}}}, 1},
    // The win group has no column for the winning horse.
    {Col("K"), 2, 3, "Tan", {{{"TanPay", "単勝", 6}, {"TanNinki", "人気", 4}}}, 2},
    {Col("Q"), 2, 5, "Fuk", {{{"FukPay", "複勝", 6}, {"FukNinki", "人気", 4}}}, 2},
    {Col("AA"), 4, 3, "Wak1",
     {{{"Wak1", "枠１", 4}, {"Wak2", "枠２", 4}, {"WakPay", "枠連", 6}, {"WakNinki", "人気", 4}}}, 4},
    {Col("AM"), 4, 3, "Uma1",
     {{{"Uma1", "馬１", 4}, {"Uma2", "馬２", 4}, {"UmaPay", "馬連", 8}, {"UmaNinki", "人気", 4}}}, 4},
    {Col("AY"), 4, 7, "Wide1",
     {{{"Wide1", "ワ１", 4}, {"Wide2", "ワ２", 4}, {"WidePay", "ワイド", 6}, {"WideNinki", "人気", 4}}}, 4},
    {Col("CA"), 4, 6, "Tan2_Uma1",
     {{{"Tan2_Uma1", "単１", 4}, {"Tan2_Uma2", "単２", 4}, {"Tan2Pay", "馬単", 10}, {"Tan2Ninki", "人気", 4}}}, 4},
    {Col("CY"), 5, 3, "Fuk3_Uma1",
     {{{"Fuk3_Uma1", "複１", 4}, {"Fuk3_Uma2", "複２", 4}, {"Fuk3_Uma3", "複３", 4}, {"Fuk3Pay", "３連複", 10},
       {"Fuk3Ninki", "人気", 4}}},
     5},
    {Col("DN"), 5, 6, "Tan3_Uma1",
     {{{"Tan3_Uma1", "単１", 4}, {"Tan3_Uma2", "単２", 4}, {"Tan3_Uma3", "単３", 4}, {"Tan3Pay", "３連単", 10},
       {"Tan3Ninki", "人気", 5}}},
     5},
};

// Every column of A to EQ belongs to exactly one slot of one group.
constexpr bool GroupsTileThePayoutColumns() {
  // Sized one past the last column so that columns index it from 1; the static_assert below fails
  // the build if an edit to a group leaves a gap, an overlap or a column past EQ.
  bool seen[kPayoutColumns + 1] = {};
  for (const PayoutGroup& g : kGroups)
    for (int n = 0; n < g.slots; ++n)
      for (int m = 0; m < g.count; ++m) {
        const int column = g.first + n * g.stride + m;
        if (column < 1 || column > kPayoutColumns || seen[column]) return false;
        seen[column] = true;
      }
  for (int c = 1; c <= kPayoutColumns; ++c)
    if (!seen[c]) return false;
  return true;
}
static_assert(GroupsTileThePayoutColumns());

// Comma-separated range lists, each handed to sheet.Range in a single call.
constexpr std::string_view kCentred =
    "A:J,L:L,N:N,P:P,R:R,T:T,V:V,X:X,Z:AB,AD:AF,AH:AJ,AL:AN,AP:AR,AT:AV,AX:AZ,BB:BD,BF:BH,BJ:BL,"
    "BN:BP,BR:BT,BV:BX,BZ:CB,CD:CF,CH:CJ,CL:CN,CP:CR,CT:CV,CX:DA,DC:DF,DH:DK,DM:DP,DR:DU,DW:DZ,"
    "EB:EE,EG:EJ,EL:EO,EQ:ER";
// The amount columns; BW (a quinella-place horse column) has always been in this list.
constexpr std::string_view kAmounts =
    "K:K,M:M,O:O,Q:Q,S:S,U:U,W:W,Y:Y,AC:AC,AG:AG,AK:AK,AO:AO,AS:AS,AW:AW,BA:BA,BE:BE,BW:BW,BI:BI,"
    "BM:BM,BQ:BQ,BU:BU,BY:BY,CC:CC,CG:CG,CK:CK,CO:CO,CS:CS,CW:CW,DB:DB,DG:DG,DL:DL,DQ:DQ,DV:DV,"
    "EA:EA,EF:EF,EK:EK,EP:EP";

constexpr ColumnHeader kJumpMileHeader{"障害1600m", 8};

}  // namespace

std::span<const PayoutGroup> PayoutGroups() { return kGroups; }

void LayOutPayoutSheet(Worksheet& sheet, AppWindow& window, int& progress) {
  // Every column first gets width 4; the loops below then set the widths of the columns they own.
  sheet.Columns().SetColumnWidth(4);
  sheet.Rows(1).SetHorizontalAlignment(xlCenter);
  for (const PayoutGroup& g : kGroups) {
    for (int n = 0; n < g.slots; ++n) {
      for (int m = 0; m < g.count; ++m) {
        const int column = g.first + n * g.stride + m;
        const PayoutMember& member = g.members[static_cast<std::size_t>(m)];
        Put(sheet, 1, column, member.header);
        sheet.Columns(column).SetColumnWidth(member.width);
        // One step per payout column, 147 in all.
        window.SetProgressValue(++progress);
        window.LetEventsThrough();
      }
    }
  }
  for (int k = 0; k < kReturnedColumns; ++k) Put(sheet, 1, kReturnedColumn + k, "返還");
  sheet.Range(kCentred).SetHorizontalAlignment(xlCenter);
  sheet.Range(kAmounts).SetNumberFormatLocal("#,##0");

  const auto details = ResultsHeaders().first(kRaceDetailColumns);
  // The loop runs one past the details: the extra pass writes kJumpMileHeader into the column
  // right after them.
  for (std::size_t j = 0; j <= details.size(); ++j) {
    const ColumnHeader& header = j < details.size() ? details[j] : kJumpMileHeader;
    const int column = kPayoutDetailColumn + static_cast<int>(j);
    Put(sheet, 1, column, header.text);
    sheet.Columns(column).SetColumnWidth(header.width);
  }
  for (int lap = 1; lap <= kLaps; ++lap) Put(sheet, 1, kPayoutLapColumn + lap - 1, Joined("F", std::to_string(lap)));
}

void WritePayoutRow(Worksheet& sheet, int row, const JvPay& pay) {
  for (const PayoutGroup& g : kGroups) {
    for (int n = 1; n <= g.slots; ++n) {
      // Groups without a used member read their members with index 0 and are written once. Other
      // groups read slot n and skip any slot whose used member is empty, leaving those cells as
      // they were.
      const int index = g.used.empty() ? 0 : n;
      if (!g.used.empty() && pay.Get(g.used, n).empty()) continue;
      const int first = g.first + (n - 1) * g.stride;
      for (int m = 0; m < g.count; ++m)
        Put(sheet, row, first + m, pay.Get(g.members[static_cast<std::size_t>(m)].member, index));
    }
  }
  // Horse numbers beyond 18 are not looked at: the sheet has eighteen columns for them.
  int k = 0;
  // k counts only returned horses, so they pack from ER: when horses 3 and 7 are returned, 3 goes
  // in ER and 7 in ES.
  for (int horse = 1; horse <= kReturnedColumns; ++horse)
    if (pay.HenkanUma(horse) == "1") sheet.Cells(row, kReturnedColumn + k++).SetValue(horse);
}

void WritePayoutRaceDetail(Worksheet& sheet, int row, const JvDen& race) {
  // Only records whose DataKubun is "7" are written; any other record leaves the detail and lap
  // columns untouched.
  if (race.DataKubun() != "7") return;
  WriteRaceDetails(sheet, row, kPayoutDetailColumn, race);
  Put(sheet, row, kPayoutJumpMileColumn, race.SyogaiMileTime());
  for (int lap = 1; lap <= kLaps; ++lap) Put(sheet, row, kPayoutLapColumn + lap - 1, race.LapTime(lap));
}

}  // namespace corvane
