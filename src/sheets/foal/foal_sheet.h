// The export "Nevrilo仔馬": for every ticked race of the race list, a compact race card in
// newspaper style (one row per runner: pedigree, odds, weights, trainer, jockey, finishing
// records and the last five races, each as four lines inside its cell) in the meeting's
// workbook date + course + "仔馬.xlsx". It reads the same files as the race sheet and finds
// past runs by the same rules; there is no results list.
#pragma once

#include "core/export_request.h"

namespace corvane {

// Walks the ticked rows as the race sheets do (one workbook per date and course, each saved
// once; rows of a workbook that could not be prepared stay ticked and the result is not ok).
ExportResult WriteFoalSheets(const ExportRequest& request);

}  // namespace corvane
