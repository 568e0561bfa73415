/*
 * Keeps per-export state at namespace scope. BeginWorkbookKind sets the kind and date,
 * StampWorkbookKind reads them and adds to the replaced list at each save, and
 * TakeReplacedWorkbooks hands the list over and empties it. The calls belong in that order: Begin,
 * then the saves, then Take.
 */
#include "sheets/model/workbook_kind.h"

#include <algorithm>
#include <utility>

#include "sheets/model/sheet_excel.h"
#include "xlsx/book.h"
#include "xlsx/error.h"

namespace corvane {
namespace {

// One export runs at a time, on the window's thread (like the saved-workbook list).
std::string g_kind;
// Compared with the date property read from the book, so both must use the same text form.
std::string g_today;
std::vector<ReplacedWorkbook> g_replaced;

}  // namespace

void BeginWorkbookKind(std::string kind, std::string today) {
  g_kind = std::move(kind);
  g_today = std::move(today);
  // A new export starts with no replacements noted.
  g_replaced.clear();
}

void StampWorkbookKind(xlsx::Book& book, const std::filesystem::path& path) {
  // With no kind set, books are neither stamped nor noted.
  if (g_kind.empty()) return;
  const std::string previous = book.CustomProperty(kExportKindProperty);
  const bool shared = xlsx::PathText(path.filename()) == kTemplateWorkbookName;
  const bool noted = std::any_of(g_replaced.begin(), g_replaced.end(),
                                 [&](const ReplacedWorkbook& r) { return r.path == path; });
  // A note needs all of these: a file other than the template, a path not noted yet, a stamped
  // kind that differs from this one, and a stamped date equal to today.
  if (!shared && !noted && !previous.empty() && previous != g_kind &&
      book.CustomProperty(kExportDateProperty) == g_today)
    g_replaced.push_back({path, previous});
  book.SetCustomProperty(kExportKindProperty, g_kind);
  book.SetCustomProperty(kExportDateProperty, g_today);
}

std::vector<ReplacedWorkbook> TakeReplacedWorkbooks() {
  std::vector<ReplacedWorkbook> replaced;
  // Swapping leaves g_replaced empty, so a second call returns nothing.
  replaced.swap(g_replaced);
  return replaced;
}

}  // namespace corvane
