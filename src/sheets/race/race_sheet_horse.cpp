// The horse master record columns of a runner row (FP to KH).
#include "records/jv_uma.h"
#include "records/text_routines.h"
#include "sheets/race/race_sheet_past_runs.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

// The count of place `place` (1-6) of group `group` (1-27, in the order of the headers).
std::string GroupCount(const JvUma& uma, int group, int place) {
  // Groups follow the header order: 1 is the total and 2 is central. 3 to 9 map to ChakuBaba 1 to
  // 7, 10 to 21 to ChakuJotai 1 to 12, and 22 to 27 to ChakuKyori 1 to 6. Example: group 10 reads
  // ChakuJotai(1).
  if (group == 1) return uma.ChakuSogo(place);
  if (group == 2) return uma.ChakuChuo(place);
  if (group <= 9) return uma.ChakuBaba(group - 2, place);
  if (group <= 21) return uma.ChakuJotai(group - 9, place);
  return uma.ChakuKyori(group - 21, place);
}

// Equal to the count of kHorseGroupLabels in the layout, 27.
constexpr int kGroups = 27;

using UmaText = std::string (*)(const JvUma&);
// Written left to right from kPedigreeColumn in the order of the layout's seven pedigree headers.
constexpr UmaText kPedigreeColumns[] = {
    [](const JvUma& u) { return u.KettoBamei(1); }, [](const JvUma& u) { return u.KettoBamei(2); },
    [](const JvUma& u) { return u.KettoBamei(5); }, [](const JvUma& u) { return u.KettoBamei(6); },
    [](const JvUma& u) { return u.Banusi(); },      [](const JvUma& u) { return u.Breeder(); },
    [](const JvUma& u) { return u.Sanchi(); },
};

}  // namespace

void WriteHorseRecord(Worksheet& sheet, const StoreFolders& folders, int row, std::string_view kettoNo,
                      bool jumpRace) {
  const std::filesystem::path path = HorseMasterPath(folders, kettoNo);
  // Nothing is written when the horse has no master path, its file fails to open, or the record's
  // KettoNo differs from the one asked for.
  if (path.empty()) return;
  JvUma uma;
  if (!uma.Jv_Open(path) || uma.KettoNo() != kettoNo) return;

  for (int group = 1; group <= kGroups; ++group) {
    for (int place = 1; place <= 3; ++place)
      Put(sheet, row, HorseGroupColumn(group, place), GroupCount(uma, group, place));
    // Fourth, fifth and unplaced together.
    int others = 0;
    // Places 4 to 6 are summed as numbers. Example: counts 2, 1 and 5 give 8 in the group's fourth
    // column.
    for (int place = 4; place <= 6; ++place) others += PlainNumber(GroupCount(uma, group, place));
    sheet.Cells(row, HorseGroupColumn(group, 4)).SetValue(others);
  }
  for (int style = 1; style <= 4; ++style)
    Put(sheet, row, kRunningStyleColumn + style - 1, uma.Kyakusitu(style));

  // A jump race shows the horse's accumulated jump prize money. Any other race shows the flat
  // amounts.
  Put(sheet, row, kPrizeColumn, jumpRace ? uma.RuikeiHonsyoSyogai() : uma.RuikeiHonsyoHeiti());
  Put(sheet, row, kPrizeColumn + 1, jumpRace ? uma.RuikeiSyutokuSyogai() : uma.RuikeiSyutokuHeichi());
  Put(sheet, row, kBirthDayColumn, uma.BirthDay());
  sheet.Cells(row, kLuckyNumberColumn).SetValue(static_cast<int>(uma.LuckeyNumber()));
  for (std::size_t i = 0; i < std::size(kPedigreeColumns); ++i)
    Put(sheet, row, kPedigreeColumn + static_cast<int>(i), TrimBlanks(kPedigreeColumns[i](uma)));
}

}  // namespace corvane
