// The exports "馬毎成績" and "特別馬毎成績": for every ticked race, one sheet in the meeting's
// workbook date + course + "UM.xlsx" with a block per horse (its line, its record of starts
// and places, every confirmed run before the race, newest first, and optionally its market
// price and the meaning of its name). The per-horse results sheet takes the runners of a race
// (RA and SE); the special horses sheet the horses registered for a special race (TK). Both
// write worksheet n for race n, so for the same day and course they replace each other's
// sheet n.
#pragma once

#include "core/export_request.h"

namespace corvane {

// The runners of each ticked race of a meeting day's race list.
ExportResult WriteHorseHistorySheets(const ExportRequest& request);
// The registered horses of each ticked special race.
ExportResult WriteSpecialHorseSheets(const ExportRequest& request);

}  // namespace corvane
