/*
 * Builds each multi-line cell text of the foal sheet by joining four lines with Lines, so every
 * cell lines up with the four caption lines of row 3. Names and padded fields pass through
 * NarrowName or Unpadded, so padding does not push text past the column. The captions depend only
 * on the race's records. Runner cells combine the horse master, the runner's SE record and the
 * race's odds, weight and data-mining readers. A past run combines its SE record with its race's
 * RA record.
 */
#include "sheets/foal/foal_sheet_lines.h"

#include "records/text_routines.h"
#include "sheets/foal/foal_sheet_layout.h"
#include "sheets/race/race_sheet_job.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

constexpr std::string_view kJumpSurface = "障";
constexpr std::size_t kNameWidth = 16;  // bytes of the dam and dam's sire before what follows

// The mark, twelve blanks, the prize right-aligned to width 6, and then 万.
std::string PrizeLine(std::string_view mark, const std::string& prize) {
  std::string line(mark);
  line.append(12, ' ').append(AlignNumber(prize, 6)).append("万");
  return line;
}

// Full-width blanks pad double-byte fields; inside a line they would push what follows past
// the column and break the four lines, so names lose them at both ends as well.
constexpr std::string_view kWideBlank = "\u3000";
// Each pass trims blanks and at most one full-width blank at each end. Repeating until a pass
// changes nothing strips any mix of the two at both ends.
std::string Unpadded(std::string_view text) {
  for (bool trimmed = true; trimmed;) {
    const std::size_t size = text.size();
    text = TrimBlanks(text);
    if (text.starts_with(kWideBlank)) text.remove_prefix(kWideBlank.size());
    if (text.ends_with(kWideBlank)) text.remove_suffix(kWideBlank.size());
    trimmed = text.size() != size;
  }
  return std::string(text);
}

}  // namespace

std::string NarrowName(std::string_view name) { return std::string(TrimBlanks(NarrowText(name))); }

std::string StableCaption(const JvDen& race) {
  const std::string surface = Surface(race);
  // A jump race is labelled 障害, where the surface code itself is only 障.
  const std::string label = surface == kJumpSurface ? std::string("障害") : surface;
  return Lines({"毛色 調教師", "騎手 斤量", label + "成績", "重成績"});
}

std::string RecordsCaption(const JvDen& race) {
  // The distance text is parsed before banding, so "1800" becomes 中距離.
  return Lines({"全成績", "中央成績", DistanceBand(PlainNumber(race.Kyori())), race.TrackRL() + "成績"});
}

std::string PrizeCaption(const JvDen& race) {
  return Lines({"賞    金", PrizeLine("①", race.Honsyokin(1)), PrizeLine("②", race.Honsyokin(2)),
                PrizeLine("③", race.Honsyokin(3))});
}

std::string CourseRecordLines(const JvRec& record) {
  // Only holder 1 of the record is shown: its name, jockey and weight.
  return Lines({record.RecKubun() + " " + record.Time(), Unpadded(record.Bamei(1)),
                Unpadded(record.Kisi(1)) + " " + record.Futan(1), record.JvDate()});
}

std::string PedigreeLines(const JvUma& horse, const JvSei& runner) {
  // The dam's name is aligned to kNameWidth bytes, so the sex, age and owner start at the same
  // position in every row.
  const std::string dam = AlignLeft(NarrowName(horse.KettoBamei(2)), kNameWidth) + runner.Sex() + runner.Age();
  const std::string damSire = AlignLeft(NarrowName(horse.KettoBamei(5)), kNameWidth) +
                              Unpadded(runner.Banusi());
  return Lines({NarrowName(horse.KettoBamei(1)), Unpadded(runner.Bamei()), dam, damSire});
}

std::string OddsLines(const RaceReaders& readers, int horse) {
  const bool odds = readers.wak.Loaded(), weights = readers.tkg.Loaded();
  // The rank is empty when the data-mining reader holds no record. The parentheses around it are
  // still written.
  const std::string rank = readers.dmt.Loaded() ? readers.dmt.DataMiningRank(horse) : std::string();
  const std::string popularity =
      (odds ? readers.wak.TanNinki(horse) : std::string()) + " (" + AlignRight(rank, 2) + ")";
  return Lines({odds ? readers.wak.Tan(horse) : std::string(), popularity,
                weights ? readers.tkg.Batai(horse) : std::string(),
                weights ? readers.tkg.Zogen(horse) : std::string()});
}

std::string JockeyLine(std::string_view minarai, std::string_view kisi, std::string_view futan) {
  std::string line(minarai);
  // The apprentice mark sits directly before the jockey's name, without a blank.
  line.append(Unpadded(kisi)).append(" ").append(futan);
  return line;
}

std::string StableLines(const JvUma& horse, const JvSei& runner, const std::string& jockeyLine,
                        const JvDen& race) {
  const std::string surface = Surface(race);
  // Both record lines use the race's own surface code, so they agree with the surface named in the
  // E3 caption.
  return Lines({runner.Keiro() + "(" + Unpadded(runner.Chok()) + ")", jockeyLine, horse.Sei_Baba(surface),
                horse.Sei_Baba_OmoFuryo(surface)});
}

std::string RecordLines(const JvUma& horse, const JvDen& race) {
  // The band and the turn are taken from the current race, so F shows the horse's record under
  // today's conditions.
  return Lines({horse.Sei_Total(), horse.Sei_Chuo(), horse.Sei_Kyori(DistanceBand(PlainNumber(race.Kyori()))),
                horse.Sei_Chok_Right_Left(race.TrackRL())});
}

// Each of the four lines mixes the run's own SE fields with fields of the race it ran in.
std::string PastRunLines(const JvSei& run, const JvDen& pastRace) {
  std::string first = run.Baba() + run.Month() + "/" + run.Day() + pastRace.Ryakusyo3();
  first.append(" ").append(pastRace.Class()).append(" ").append(pastRace.Tosu()).append("ﾄ ");
  // The finishing position is converted to full-width digits.
  first.append(FullWidthDigits(run.ChakuKakutei()));
  std::string second = pastRace.Kyori() + pastRace.TrackRyaku() + run.Time();
  second.append(" ").append(run.Kisi()).append(run.Futan()).append("  ").append(run.Ninki()).append("人");
  std::string third = NarrowName(run.ChakuWinName(1));
  third.append(" ").append(run.TimeDiff()).append("  ").append(run.Batai());
  third.append(" (").append(run.Zogen()).append(") ");
  std::string fourth = pastRace.Tenki() + pastRace.JotaiSiba() + pastRace.JotaiDirt();
  // Corner positions 2, 3 and 4 are joined by hyphens, followed by the run's data-mining rank.
  fourth.append(" 3F").append(run.HaronTimeL3()).append(" ").append(run.Corner(2)).append("-");
  fourth.append(run.Corner(3)).append("-").append(run.Corner(4)).append(" DM").append(run.DataMiningRank());
  return Lines({first, second, third, fourth});
}

}  // namespace corvane
