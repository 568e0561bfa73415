// The four-line texts of the foal sheet's cells, each from the readers it is made of: the
// race's captions that depend on the race (surface, distance band, turn, prize money), the
// course-record cells, and a runner's pedigree, odds, stable and jockey, finishing records
// and past runs.
#pragma once

#include <string>
#include <string_view>

#include "records/jv_den.h"
#include "records/jv_rec.h"
#include "records/jv_sei.h"
#include "records/jv_uma.h"

namespace corvane {

struct RaceReaders;

// A name as the foal sheet shows it: half-width characters, blanks at both ends removed
// (after the conversion, so a name's full-width padding goes too).
std::string NarrowName(std::string_view name);

// Row 3 captions that depend on the race: E (surface records), F (distance band and turn),
// K (the prize money of places 1 to 3).
std::string StableCaption(const JvDen& race);
std::string RecordsCaption(const JvDen& race);
std::string PrizeCaption(const JvDen& race);
// A course record as its four lines: kind and time, holder, jockey and weight, date.
std::string CourseRecordLines(const JvRec& record);

// The race's surface for the finishing records ("芝", "ダ", "障").
inline std::string Surface(const JvDen& race) { return race.TrackRyaku(); }

// Column C: sire; name; dam with sex and age; dam's sire with the owner.
std::string PedigreeLines(const JvUma& horse, const JvSei& runner);
// Column D of horse `horse`: win odds; popularity and forecast rank; weight; change. A value
// whose reader holds no record is empty; the separators stay.
std::string OddsLines(const RaceReaders& readers, int horse);
// Column E: coat and trainer; `jockeyLine`; the surface records on any going and on heavy
// going.
std::string StableLines(const JvUma& horse, const JvSei& runner, const std::string& jockeyLine,
                        const JvDen& race);
// The jockey line: apprentice mark, jockey, a blank, weight carried.
std::string JockeyLine(std::string_view minarai, std::string_view kisi, std::string_view futan);
// Column F: all and central records, the distance band's and the turn's records.
std::string RecordLines(const JvUma& horse, const JvDen& race);
// One past run (its SE record and the RA record of its race) as four lines.
std::string PastRunLines(const JvSei& run, const JvDen& pastRace);

}  // namespace corvane
