// What an export button's writer is handed and what it gives back. The sheet writers and the
// dispatcher of the shell share these, so they live below both.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_window.h"
#include "core/settings.h"

namespace corvane {

// What a writer is handed: the window (race rows, progress, status bar, messages), the
// settings it reads, and the year text of the export tab (the schedule writer's year).
struct ExportRequest {
  AppWindow& window;
  const Settings& settings;
  std::string yearText;
};

// What a writer gives back: the workbooks it saved, in order, and false in `ok` when it
// failed (it has already told the user what failed). A failure it does not handle itself is
// thrown as a std::exception; the dispatcher reports it.
struct ExportResult {
  bool ok = true;
  std::vector<std::filesystem::path> saved;
  // True when saving nothing is a normal outcome of this export (no data of its kind yet);
  // otherwise an export that saved nothing is reported as such.
  bool nothingIsNormal = false;
  // What the user should know beyond the files saved, one sentence each (a workbook another
  // export wrote today that this one replaced); the dispatcher fills it.
  std::vector<std::string> notes = {};
};

using ExportWriter = ExportResult (*)(const ExportRequest& request);

}  // namespace corvane
