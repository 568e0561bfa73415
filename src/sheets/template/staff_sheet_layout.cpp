/*
 * Holds the jockey and trainer sheet layout as tables and reads a row's counts through them.
 * LocateGroup turns each of the 58 statistics groups into a member and starting index once per
 * export. GroupCountNumber, GroupCount and GroupOthers then read count k of that slot for every
 * row. LayOutStaffSheet writes header rows 1 and 2, widths, merges and body formats before any
 * data row is filled.
 */
#include "sheets/template/staff_sheet_layout.h"

#include <string>

#include "core/app_window.h"
#include "records/jv_kisi.h"
#include "records/text_routines.h"
#include "sheets/model/excel_constants.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

// The order here is the column order: group g takes the four columns from M + 4g. Course entries
// give each racecourse an odd index for its flat counts and the next even index for its jump
// counts.
constexpr StatsGroup kGroups[] = {
    {"平地本年", StatsSource::Member, "ChakuKaisuHeichi_Honnen", 0, 0},
    {"平地前年", StatsSource::Member, "ChakuKaisuHeichi_Zennen", 0, 0},
    {"平地累計", StatsSource::Member, "ChakuKaisuHeichi_Ruikei", 0, 0},
    {"障害本年", StatsSource::Member, "ChakuKaisuSyogai_Honnen", 0, 0},
    {"障害前年", StatsSource::Member, "ChakuKaisuSyogai_Zennen", 0, 0},
    {"障害累計", StatsSource::Member, "ChakuKaisuSyogai_Ruikei", 0, 0},
    {"芝1600下　本年", StatsSource::Distance, "", 1, 1},
    {"芝2200下　本年", StatsSource::Distance, "", 1, 2},
    {"芝2200超　本年", StatsSource::Distance, "", 1, 3},
    {"ダ1600下　本年", StatsSource::Distance, "", 1, 4},
    {"ダ2200下　本年", StatsSource::Distance, "", 1, 5},
    {"ダ2200超　本年", StatsSource::Distance, "", 1, 6},
    {"芝1600下　前年", StatsSource::Distance, "", 2, 1},
    {"芝2200下　前年", StatsSource::Distance, "", 2, 2},
    {"芝2200超　前年", StatsSource::Distance, "", 2, 3},
    {"ダ1600下　前年", StatsSource::Distance, "", 2, 4},
    {"ダ2200下　前年", StatsSource::Distance, "", 2, 5},
    {"ダ2200超　前年", StatsSource::Distance, "", 2, 6},
    {"札幌平地　本年", StatsSource::Course, "", 1, 1},
    {"函館平地　本年", StatsSource::Course, "", 1, 3},
    {"福島平地　本年", StatsSource::Course, "", 1, 5},
    {"新潟平地　本年", StatsSource::Course, "", 1, 7},
    {"東京平地　本年", StatsSource::Course, "", 1, 9},
    {"中山平地　本年", StatsSource::Course, "", 1, 11},
    {"中京平地　本年", StatsSource::Course, "", 1, 13},
    {"京都平地　本年", StatsSource::Course, "", 1, 15},
    {"阪神平地　本年", StatsSource::Course, "", 1, 17},
    {"小倉平地　本年", StatsSource::Course, "", 1, 19},
    {"札幌障害　本年", StatsSource::Course, "", 1, 2},
    {"函館障害　本年", StatsSource::Course, "", 1, 4},
    {"福島障害　本年", StatsSource::Course, "", 1, 6},
    {"新潟障害　本年", StatsSource::Course, "", 1, 8},
    {"東京障害　本年", StatsSource::Course, "", 1, 10},
    {"中山障害　本年", StatsSource::Course, "", 1, 12},
    {"中京障害　本年", StatsSource::Course, "", 1, 14},
    {"京都障害　本年", StatsSource::Course, "", 1, 16},
    {"阪神障害　本年", StatsSource::Course, "", 1, 18},
    {"小倉障害　本年", StatsSource::Course, "", 1, 20},
    {"札幌平地　前年", StatsSource::Course, "", 2, 1},
    {"函館平地　前年", StatsSource::Course, "", 2, 3},
    {"福島平地　前年", StatsSource::Course, "", 2, 5},
    {"新潟平地　前年", StatsSource::Course, "", 2, 7},
    {"東京平地　前年", StatsSource::Course, "", 2, 9},
    {"中山平地　前年", StatsSource::Course, "", 2, 11},
    {"中京平地　前年", StatsSource::Course, "", 2, 13},
    {"京都平地　前年", StatsSource::Course, "", 2, 15},
    {"阪神平地　前年", StatsSource::Course, "", 2, 17},
    {"小倉平地　前年", StatsSource::Course, "", 2, 19},
    {"札幌障害　前年", StatsSource::Course, "", 2, 2},
    {"函館障害　前年", StatsSource::Course, "", 2, 4},
    {"福島障害　前年", StatsSource::Course, "", 2, 6},
    {"新潟障害　前年", StatsSource::Course, "", 2, 8},
    {"東京障害　前年", StatsSource::Course, "", 2, 10},
    {"中山障害　前年", StatsSource::Course, "", 2, 12},
    {"中京障害　前年", StatsSource::Course, "", 2, 14},
    {"京都障害　前年", StatsSource::Course, "", 2, 16},
    {"阪神障害　前年", StatsSource::Course, "", 2, 18},
    {"小倉障害　前年", StatsSource::Course, "", 2, 20},
};
// Column M is 13 and IK is 9 × 26 + 11 = 245. 58 groups × 4 columns is 232, and 13 + 232 = 245, so
// the statistics end exactly where the graded slots begin. A group added without moving
// kGradedColumn fails to compile.
static_assert(kStatsColumn + 4 * static_cast<int>(std::size(kGroups)) == kGradedColumn);

// Twelve columns, A to L. LayOutStaffSheet writes the sheet's own name header in B instead of the
// "騎手" text.
constexpr ColumnHeader kIdentityHeaders[] = {
    {"No", 4}, {"騎手", 13}, {"カナM", 6}, {"カナN", 6}, {"コード", 8}, {"誕生日", 10},
    {"見習", 4}, {"性別", 5}, {"資格", 4}, {"招待", 4}, {"所属", 4}, {"取得日", 10},
};

constexpr ColumnHeader kGradedHeaders[] = {
    {"開催日", 10}, {"馬場", 6}, {"発走", 4}, {"重賞", 4}, {"本題", 15}, {"馬名", 15},
};
// kGradedSlotColumns bounds the loops over this table, so a header added here without raising it
// would be skipped.
static_assert(std::size(kGradedHeaders) == kGradedSlotColumns);

// Counts 1 to 3 each get their own column; "外" holds the sum of counts 4 to 6.
constexpr std::string_view kPlaceHeaders[] = {"1", "2", "3", "外"};

// Status texts shown as the header parts are laid out, with the groups each part covers.
struct HeaderPart {
  std::string_view status;
  int firstGroup, lastGroup;  // from 0, inclusive
};
// The ranges run without gaps over groups 0 to 57. The UI gets events between parts, not between
// single groups.
constexpr HeaderPart kHeaderParts[] = {
    {"平地　障害。。。", 0, 5},
    {"距離別　本年。。。", 6, 11},
    {"距離別　前年。。。", 12, 17},
    {"馬場別　本年。。。", 18, 37},
    {"馬場別　前年。。。", 38, 57},
};

}  // namespace

std::span<const StatsGroup> StatsGroups() { return kGroups; }
std::span<const ColumnHeader> IdentityHeaders() { return kIdentityHeaders; }
std::span<const ColumnHeader> GradedHeaders() { return kGradedHeaders; }

// A unknown source falls through to a default slot with no member, so its counts read empty.
GroupSlot LocateGroup(const StaffMasterReader& reader, const StatsGroup& group) {
  constexpr int kCounts = 6;
  switch (group.source) {
    case StatsSource::Member: return {reader.Layout().Find(group.member), 1};
    case StatsSource::Distance:
      // A distance or course member stores six counts per entry, so entry n starts at (n - 1) × 6
      // + 1. For example, 東京障害 with index 10 starts at 55.
      return {reader.Layout().Find(StaffMasterReader::KyoriMemberName(group.year)), (group.index - 1) * kCounts + 1};
    case StatsSource::Course:
      return {reader.Layout().Find(StaffMasterReader::JyoMemberName(group.year)), (group.index - 1) * kCounts + 1};
  }
  return {};
}

std::string GroupCount(const StaffMasterReader& reader, const GroupSlot& slot, int k) {
  return slot.member != nullptr ? reader.Get(*slot.member, slot.firstIndex + k - 1) : std::string();
}

// Each count is read from the bytes when it can be; otherwise its text goes through PlainNumber,
// so both ways add into one sum.
int GroupOthers(const StaffMasterReader& reader, const GroupSlot& slot) {
  int sum = 0;
  for (int k = 4; k <= 6; ++k) {
    const std::optional<int> count = GroupCountNumber(reader, slot, k);
    sum += count ? *count : PlainNumber(GroupCount(reader, slot, k));
  }
  return sum;
}

std::optional<int> GroupCountNumber(const StaffMasterReader& reader, const GroupSlot& slot, int k) {
  const Member* member = slot.member;
  const int index = slot.firstIndex + k - 1;
  // Computed members and long fields go the text's way; nine digits cannot overflow.
  if (member == nullptr || member->derive != nullptr || member->len > 9 || !member->Indexed() ||
      index < member->first || index > member->last)
    return std::nullopt;
  // Entries of an indexed member lie stride bytes apart, starting at pos for index first.
  const std::string_view field =
      reader.Bytes(member->pos + member->stride * static_cast<std::size_t>(index - member->first), member->len);
  const std::string_view digits = TrimBlanks(field);
  // A blank count field becomes the number 0, so the row writes 0 rather than falling back to
  // text.
  if (digits.empty()) return 0;  // no count
  std::uint64_t value = 0;
  // Stray characters give nullopt, and the caller then writes GroupCount's text instead.
  if (!DigitFieldValue(digits, value)) return std::nullopt;
  return static_cast<int>(value);
}

void LayOutStaffSheet(Worksheet& sheet, AppWindow& window, std::string_view today,
                      std::string_view nameHeader, int rows) {
  // Data rows start at row 3, so last is rows + 2. With no rows, last is 2, which is a header row.
  const int last = rows + kFirstStaffRow - 1;
  Put(sheet, 1, 1, "出力");
  Put(sheet, 1, 2, today);
  window.SetStatusText(1, "シート準備中。。。");
  for (std::size_t i = 0; i < std::size(kIdentityHeaders); ++i) {
    const int column = static_cast<int>(i) + 1;
    Put(sheet, 2, column, column == 2 ? nameHeader : kIdentityHeaders[i].text);
    sheet.Columns(column).SetColumnWidth(kIdentityHeaders[i].width);
  }
  sheet.Rows("1:2").SetHorizontalAlignment(xlCenter);
  sheet.Range("A:A,E:L").SetHorizontalAlignment(xlCenter);
  // F (誕生日) and L (取得日) are joined into one range so they take a single format call.
  Range dates = Block(sheet, kFirstStaffRow, Col("F"), last, Col("F"));
  dates.AddArea(Block(sheet, kFirstStaffRow, Col("L"), last, Col("L")).AreaAt(0));
  if (rows > 0) dates.SetNumberFormatLocal("yyyy/mm/dd");

  for (const HeaderPart& part : kHeaderParts) {
    window.SetStatusText(1, std::string(part.status));
    for (int g = part.firstGroup; g <= part.lastGroup; ++g) {
      const int first = kStatsColumn + 4 * g;
      Put(sheet, 1, first, kGroups[g].title);
      // Each group title spans its four count columns in row 1.
      Block(sheet, 1, first, 1, first + 3).SetMergeCells(true);
      for (int p = 0; p < 4; ++p) Put(sheet, 2, first + p, kPlaceHeaders[p]);
    }
    window.LetEventsThrough();
  }
  // IJ is 244, one before IK, so this width covers exactly the statistics columns.
  sheet.Range("M:IJ").SetColumnWidth(5);

  window.SetStatusText(1, "重賞成績。。。");
  for (int s = 0; s < kGradedSlots; ++s) {
    const int first = kGradedColumn + s * kGradedSlotColumns;
    for (int i = 0; i < kGradedSlotColumns; ++i) {
      Put(sheet, 2, first + i, kGradedHeaders[i].text);
      sheet.Columns(first + i).SetColumnWidth(kGradedHeaders[i].width);
    }
    // With no rows, the slot's headers and widths are still written, but body formats would reach
    // into the header rows, so they are skipped.
    if (rows <= 0) continue;
    // The date column of each slot is formatted and the first four columns centred. Column 5 and 6
    // (本題 and 馬名) get a smaller font.
    Block(sheet, kFirstStaffRow, first, last, first).SetNumberFormatLocal("yyyy/mm/dd");
    Block(sheet, kFirstStaffRow, first, last, first + 3).SetHorizontalAlignment(xlCenter);
    Block(sheet, kFirstStaffRow, first + 4, last, first + 5).Font().SetSize(10);
  }
}

}  // namespace corvane
