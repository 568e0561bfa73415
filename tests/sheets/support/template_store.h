// A scratch program folder holding a copy of the built template, a small store beside it, and
// the four template writers run on it. The built template itself is never written.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/export_request.h"
#include "tests/sheets/support/sheet_store.h"

namespace corvane::testing {

inline const std::filesystem::path kBuiltTemplate =
    std::filesystem::path(CORVANE_BINARY_DIR) / "bin" / "Corvane.xlsm";

// A text without the full-width blanks JV-Data pads names with.
inline std::string Unpadded(std::string text) {
  constexpr std::string_view kWideBlank = "\u3000";
  while (text.size() >= kWideBlank.size() && text.ends_with(kWideBlank)) text.resize(text.size() - kWideBlank.size());
  return text;
}

class TemplateStore : public RaceSheetStore {
 public:
  TemplateStore() {
    std::filesystem::copy_file(kBuiltTemplate, TemplatePath());
  }
  std::filesystem::path TemplatePath() const { return settings.ProgramDir / "Corvane.xlsm"; }

  ExportResult Run(ExportWriter writer, const std::string& yearText = "") {
    return writer(ExportRequest{window, settings, yearText});
  }
};

}  // namespace corvane::testing
