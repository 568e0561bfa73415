// The vote-count export's walk and one race's sheet.
#include "sheets/vote/vote_sheet.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "records/jv_hyo.h"
#include "records/jv_hyo3.h"
#include "records/text_routines.h"
#include "sheets/model/sheet_excel.h"
#include "sheets/shared/meeting_workbooks.h"
#include "sheets/shared/record_paths.h"
#include "sheets/shared/sheet_text.h"
#include "sheets/vote/vote_sheet_layout.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

// One field of every slot of a group, cut straight from the record's bytes: the counts and
// horse numbers are plain ASCII, and a race's slots are read thousands of times.
class SlotField {
 public:
  SlotField(const RecordReader& reader, std::string_view name)
      : reader_(reader), member_(reader.Layout().Find(name)) {}
  std::string_view operator()(int n) const {
    if (member_ == nullptr || n < member_->first || n > member_->last) return {};
    return reader_.Bytes(member_->pos + member_->stride * static_cast<std::size_t>(n - member_->first), member_->len);
  }

 private:
  const RecordReader& reader_;
  const Member* member_;
};

// A combination's number (horse or bracket) when it lies in 1..last, else 0.
int NumberWithin(std::string_view field, int last) {
  const int n = PlainNumber(field);
  return n >= 1 && n <= last ? n : 0;
}

// Vacant slots may hold zeros as well as blanks: a slot counts only when its count is there
// and every number of it belongs to the field.
bool Used(std::string_view count, std::initializer_list<int> numbers) {
  if (TrimBlanks(count).empty()) return false;
  return std::all_of(numbers.begin(), numbers.end(), [](int n) { return n != 0; });
}

// A field of the record into its cell. A race's sheet is some 30 000 cells of counts and
// horse numbers: digits (blanks around them) go in as the number their text would read as,
// without the text being classified cell by cell; any other field goes in as Put puts text.
// The vote sheet gives no cell a text format that would keep digits text.
void PutField(xlsx::Sheet& cells, int row, int column, std::string_view field) {
  if (std::uint64_t value = 0; DigitFieldValue(TrimBlanks(field), value)) {
    cells.SetNumber(row, column, static_cast<double>(value));
    return;
  }
  cells.SetText(row, column, field);
}

int VoteProgressOfRow(int runners) {
  return runners + (runners >= 1 && runners <= 8 ? kBracketSlots : kQuinellaBlock.slots) + kBracketSlots;
}

struct VoteJob {
  VoteJob(AppWindow& w, const Settings& s, int maximum)
      : window(w), settings(s), folders(StoreFolders::From(s)), progressMax(maximum) {}

  // The bar never goes past its maximum: the total counts fewer steps than the slots looked at.
  void Step() {
    ++progress;
    window.SetProgressValue(std::min(progress, progressMax));
  }
  // The slot loops' status, at most every hundred slots and at their end.
  void SlotStatus(const SlotBlock& block, int n) {
    if (n % 100 != 0 && n != block.slots) return;
    window.SetStatusText(1, std::string(block.status) + std::to_string(n) + " / " + std::to_string(block.slots));
  }

  AppWindow& window;
  const Settings& settings;
  StoreFolders folders;
  int progressMax;
  int progress = 0;
};

void ColourBracket(Worksheet& sheet, int row, int column, int bracket) {
  const Range cell = sheet.Cells(row, column);
  cell.Interior().SetColorIndex(BracketColour(bracket));
  cell.Font().SetColorIndex(BracketFontColour(bracket));
}

void WriteHead(Worksheet& sheet, const JvHyo& h1) {
  Put(sheet, 1, Col("A"), h1.Baba());
  Put(sheet, 1, Col("B"), h1.Race());
  Put(sheet, 1, Col("C"), ShortJapaneseDate(h1.JvDate()));
  Put(sheet, 2, Col("A"), Joined(h1.Kaiji(), "回"));
  Put(sheet, 2, Col("B"), Joined(h1.Nichi(), "日"));
  Put(sheet, kVoteTotalRow, Col("A"), "票数合計");
  Put(sheet, kVoteReturnedRow, Col("A"), "返還合計");
  for (const VoteTotal& total : VoteTotals()) {
    Put(sheet, kVoteTotalRow, total.column, h1.HyoTotal(total.betType));
    Put(sheet, kVoteReturnedRow, total.column, h1.HyoTotalHenkan(total.betType));
  }
}

void WriteWinBlock(Worksheet& sheet, VoteJob& job, const JvHyo& h1, int horses) {
  const SlotField uma(h1, "HyoTan_Uma"), ninki(h1, "HyoTan_Ninki"), win(h1, "HyoTan"), place(h1, "HyoFuk");
  xlsx::Sheet& cells = sheet.Data();
  for (int h = 1; h <= horses; ++h) {
    const int row = VoteRow(h);
    PutField(cells, row, Col("A"), uma(h));
    PutField(cells, row, Col("B"), ninki(h));
    PutField(cells, row, Col("C"), win(h));
    PutField(cells, row, Col("D"), place(h));
    job.Step();
  }
  FrameWinBlock(sheet, horses);
}

// Bracket pairs in I:K when quinella is not sold, else the quinella and quinella-place pairs.
void WriteQuinellaBlock(Worksheet& sheet, VoteJob& job, const JvHyo& h1, int horses) {
  const int brackets = std::min(horses, 8);
  xlsx::Sheet& cells = sheet.Data();
  int k = 0;
  if (h1.Hatubai(4) != "7") {
    const SlotField first(h1, "HyoWak_Uma1"), second(h1, "HyoWak_Uma2");
    for (int n = 1; n <= kBracketSlots; ++n) {
      const int a = NumberWithin(first(n), brackets), b = NumberWithin(second(n), brackets);
      if (a != 0 && b != 0) {
        const int row = VoteRow(++k);
        cells.SetNumber(row, Col("I"), k);
        cells.SetNumber(row, Col("J"), a);
        cells.SetNumber(row, Col("K"), b);
        ColourBracket(sheet, row, Col("J"), a);
        ColourBracket(sheet, row, Col("K"), b);
      }
      job.Step();
    }
  } else {
    const SlotField first(h1, "HyoUma_Uma1"), second(h1, "HyoUma_Uma2"), count(h1, "HyoUma"), wide(h1, "HyoWide");
    for (int n = 1; n <= kQuinellaBlock.slots; ++n) {
      const int a = NumberWithin(first(n), horses), b = NumberWithin(second(n), horses);
      if (Used(count(n), {a, b})) {
        const int row = VoteRow(++k);
        cells.SetNumber(row, Col("I"), k);
        cells.SetNumber(row, Col("J"), a);
        cells.SetNumber(row, Col("K"), b);
        PutField(cells, row, Col("L"), count(n));
        PutField(cells, row, Col("M"), wide(n));
        ColourBracket(sheet, row, Col("J"), h1.Wakjun(a));
        ColourBracket(sheet, row, Col("K"), h1.Wakjun(b));
      }
      job.Step();
    }
  }
  FinishSlotBlock(sheet, kQuinellaBlock, k);
}

// The used slots of a block of pairs or triples: running number, the horses, the count.
template <std::size_t Horses>
void WriteSlotBlock(Worksheet& sheet, VoteJob& job, const SlotBlock& block, const RecordReader& record,
                    const std::string_view (&horseFields)[Horses], std::string_view countField, int horses) {
  const SlotField count(record, countField);
  const SlotField first(record, horseFields[0]), second(record, horseFields[1]),
      third(record, horseFields[Horses - 1]);
  xlsx::Sheet& cells = sheet.Data();
  int k = 0;
  for (int n = 1; n <= block.slots; ++n) {
    job.SlotStatus(block, n);
    const std::string_view c = count(n);
    const int a = NumberWithin(first(n), horses), b = NumberWithin(second(n), horses);
    const int z = Horses == 3 ? NumberWithin(third(n), horses) : b;
    if (!Used(c, {a, b, z})) continue;
    const int row = VoteRow(++k);
    int column = block.first;
    cells.SetNumber(row, column++, k);
    cells.SetNumber(row, column++, a);
    cells.SetNumber(row, column++, b);
    if (Horses == 3) cells.SetNumber(row, column++, z);
    PutField(cells, row, column, c);
  }
  FinishSlotBlock(sheet, block, k);
}

constexpr std::string_view kExactaHorses[] = {"HyoTan2_Uma1", "HyoTan2_Uma2"};
constexpr std::string_view kTrioHorses[] = {"HyoFuk3_Uma1", "HyoFuk3_Uma2", "HyoFuk3_Uma3"};
constexpr std::string_view kTrifectaHorses[] = {"HyoTan3_Uma1", "HyoTan3_Uma2", "HyoTan3_Uma3"};

void WriteBracketBlock(Worksheet& sheet, VoteJob& job, const JvHyo& h1, int horses) {
  const int brackets = std::min(horses, 8);
  const SlotField first(h1, "HyoWak_Uma1"), second(h1, "HyoWak_Uma2"), count(h1, "HyoWak");
  xlsx::Sheet& cells = sheet.Data();
  for (int n = 1; n <= kBracketSlots; ++n) {
    const int row = VoteRow(n);
    cells.SetNumber(row, Col("E"), n);
    const int a = NumberWithin(first(n), brackets), b = NumberWithin(second(n), brackets);
    if (a != 0 && b != 0) {
      cells.SetNumber(row, Col("F"), a);
      cells.SetNumber(row, Col("G"), b);
      ColourBracket(sheet, row, Col("F"), a);
      ColourBracket(sheet, row, Col("G"), b);
      PutField(cells, row, Col("H"), count(n));
    }
    job.Step();
  }
  FrameBracketBlock(sheet);
}

void WriteVoteCountSheet(VoteJob& job, int race, const JvHyo& h1, const JvHyo3& h6) {
  job.window.SetStatusText(0, h1.Baba() + " " + h1.Race() + "R " + h1.Year() + "年 " + h1.Month() + "月 " +
                                  h1.Day() + "日 " + h1.Kaiji() + "回 " + h1.Nichi() + "日");
  job.window.SetStatusText(1, "票数");
  Worksheet& sheet = SetSheet(*ExcelApp->ActiveWorkbook(), 0, race);
  LayOutVoteSheet(sheet);
  WriteHead(sheet, h1);

  // A damaged count beyond the record's win slots is held to them.
  const int horses = std::min(PlainNumber(h1.Tosu()), kVoteMaxHorses);
  if (horses < 2) {
    FinishVotePrinting(sheet);
    return;
  }
  WriteWinBlock(sheet, job, h1, horses);
  WriteQuinellaBlock(sheet, job, h1, horses);
  WriteSlotBlock(sheet, job, kExactaBlock, h1, kExactaHorses, "HyoTan2", horses);
  if (job.settings.ExcelSiki[3] == 1) {
    WriteSlotBlock(sheet, job, kTrioBlock, h1, kTrioHorses, "HyoFuk3", horses);
    Put(sheet, kVoteTotalRow, kTrioTotal.column, h1.HyoTotal(kTrioTotal.betType));
    Put(sheet, kVoteReturnedRow, kTrioTotal.column, h1.HyoTotalHenkan(kTrioTotal.betType));
  }
  if (h6.Loaded() && job.settings.ExcelSiki[4] == 1) {
    const int trifectaHorses = std::min(PlainNumber(h6.Tosu()), kVoteMaxHorses);
    WriteSlotBlock(sheet, job, kTrifectaBlock, h6, kTrifectaHorses, "HyoTan3", trifectaHorses);
    Put(sheet, kVoteTotalRow, kTrifectaTotalColumn, h6.HyoTotal());
    Put(sheet, kVoteReturnedRow, kTrifectaTotalColumn, h6.HyoTotalHenkan());
  }
  WriteBracketBlock(sheet, job, h1, horses);
  FinishVotePrinting(sheet);
}

void WriteVoteRow(VoteJob& job, const RaceRow& row) {
  // Only races 1 to 12 have a sheet: 13 is the results sheet's place.
  const int race = PlainNumber(Column(row, kRaceColumn));
  if (!HasRaceSheet(race)) return;
  const RaceKeyPieces key = SplitRaceKey(Column(row, kKeyColumn));
  JvHyo h1;
  const std::filesystem::path h1Path = RaceFilePath(job.folders, "H1", key);
  if (h1Path.empty() || !h1.Jv_Open(h1Path)) return;
  JvHyo3 h6;
  if (const auto path = RaceFilePath(job.folders, "H6", key); !path.empty()) h6.Jv_Open(path);
  WriteVoteCountSheet(job, race, h1, h6);
}

}  // namespace

ExportResult WriteVoteCountSheets(const ExportRequest& request) {
  VoteJob job(request.window, request.settings, TickedProgress(request.window, VoteProgressOfRow));
  MeetingExport meeting;
  meeting.workbookSuffix = "HY.xlsx";
  meeting.progressOfRow = VoteProgressOfRow;
  meeting.writeRow = [&job](const RaceRow& row) { WriteVoteRow(job, row); };
  return WriteMeetingWorkbooks(request, meeting);
}

}  // namespace corvane
