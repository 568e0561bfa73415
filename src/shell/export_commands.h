// The export buttons: one sheet writer per button, run by one dispatcher that locks the export
// tab, clears the progress display, calls the writer and unlocks again. Plain C++: the window
// and the command line both run exports through it.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_window.h"
#include "core/export_request.h"
#include "core/settings.h"
#include "shell/race_lists.h"

namespace corvane {

struct ExportWriterEntry {
  std::string_view name;      // the command line's name, e.g. "race"
  int button;                 // CommandExcel(button)
  std::string_view caption;   // the button's caption
  ListKind kind;              // the file kind whose lists enable the button (11-13: any)
  ExportWriter writer;        // nullptr: not available in this build
};

// The fourteen export buttons in button order.
std::span<const ExportWriterEntry> ExportWriters();
const ExportWriterEntry* FindExportWriter(std::string_view name);
const ExportWriterEntry* ExportWriterForButton(int button);

// The message of a button whose writer this build does not have.
std::string WriterNotAvailableMessage(const ExportWriterEntry& entry);

// One export: lock the tab (setExportTabEnabled(false)), progress value 0, status panels
// cleared, the writer, unlock, progress value to its maximum. `progressMax` is the progress
// bar's maximum before the export (a writer usually sets its own). A writer that is missing
// or throws is reported with a critical message and gives ok = false.
ExportResult RunExport(const ExportWriterEntry& entry, AppWindow& window, const Settings& settings,
                       std::string_view yearText, int progressMax,
                       const std::function<void(bool enabled)>& setExportTabEnabled);

// The export's status line: the names of the workbooks saved (the first two and how many
// more), or that none was, then the notes (workbooks of another export replaced).
std::string ExportStatusText(const ExportResult& result);
// The note for workbooks that `previousKind` (an export button's caption) wrote today and
// this export replaced.
std::string ReplacedWorkbookNote(std::span<const std::filesystem::path> paths,
                                 std::string_view previousKind);

// Command2(1): the template workbook beside the program. False (after the message) when it
// is missing.
std::filesystem::path TemplateWorkbookPath(const Settings& settings);
bool CheckTemplateWorkbook(const Settings& settings, AppWindow& window);

// CommandPDK: the companion program beside the program ("Zelkora.exe" on Windows, "Zelkora"
// elsewhere). When it is there, `start(path)` starts it (with an argument list, never through
// a shell); otherwise the user is told it was not found.
std::filesystem::path CompanionProgramPath(const Settings& settings);
bool StartCompanionProgram(const Settings& settings, AppWindow& window,
                           const std::function<bool(const std::filesystem::path&)>& start);

}  // namespace corvane
