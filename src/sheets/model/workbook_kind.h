// Which export wrote a workbook, and when: recorded in the workbook's custom properties at
// every save, so that an export about to replace what another export wrote today can say so
// (確定オッズ and 速報オッズ write the same file name, as do 時系列ME and 時系列JV).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

namespace xlsx {
class Book;
}

// The custom property names (the value of the first is the export button's caption, of the
// second the local date yyyymmdd).
inline constexpr std::string_view kExportKindProperty = "CorvaneExport";
inline constexpr std::string_view kExportDateProperty = "CorvaneExportDate";

// A workbook this export replaced after another kind of export had written it today.
struct ReplacedWorkbook {
  std::filesystem::path path;
  std::string previousKind;
};

// Starts an export of `kind` on `today` (yyyymmdd): saves from now on are stamped with them,
// and nothing replaced is noted yet. An empty kind stamps nothing.
void BeginWorkbookKind(std::string kind, std::string today);
// Called before `book` is saved to `path`: notes a replacement when the book was last
// written today by another kind (never for the template workbook, whose sheets each export
// rewrites on its own), then stamps the current kind and date.
void StampWorkbookKind(xlsx::Book& book, const std::filesystem::path& path);
// What the export replaced, handed over once.
std::vector<ReplacedWorkbook> TakeReplacedWorkbooks();

}  // namespace corvane
