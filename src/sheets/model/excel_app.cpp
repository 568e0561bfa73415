/*
 * Keeps one export's workbooks in opening order and tracks which is active. Opening or adding a
 * book makes it active, and closing the active one hands activity to the newest book left, or to
 * none. Names match with ASCII letters folded to upper case, so asking for a file under a
 * different case finds the copy already open.
 */
#include "sheets/model/excel_app.h"

#include <algorithm>

#include "core/app_window.h"
#include "xlsx/book.h"
#include "xlsx/error.h"

namespace corvane {
namespace {

std::string FoldAscii(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

}  // namespace

// A book already open under this file name is reactivated, not reread, so its unsaved changes
// survive; a read failure is kept in lastError_, not thrown.
Workbook* WorkbookCollection::Open(const std::filesystem::path& path) {
  const std::string name = xlsx::PathText(path.filename());
  if (Workbook* open = Item(name)) {
    open->Activate();
    return open;
  }
  std::unique_ptr<xlsx::Book> book;
  try {
    book = xlsx::Book::Open(path);
  } catch (const xlsx::Error& error) {
    lastError_ = error.what();
    return nullptr;
  }
  workbooks_.push_back(std::make_unique<Workbook>(application_, std::move(book), path, name));
  workbooks_.back()->Activate();
  return workbooks_.back().get();
}

Workbook& WorkbookCollection::Add() {
  std::string name;
  do {
    // The counter only grows, and any name already open is skipped.
    name = "Book" + std::to_string(++added_);
  } while (Item(name) != nullptr);
  workbooks_.push_back(std::make_unique<Workbook>(application_, xlsx::Book::Create(), std::filesystem::path(), name));
  workbooks_.back()->Activate();
  return *workbooks_.back();
}

Workbook* WorkbookCollection::Item(std::string_view name) {
  const std::string folded = FoldAscii(name);
  for (const auto& workbook : workbooks_) {
    if (FoldAscii(workbook->Name()) == folded) return workbook.get();
  }
  return nullptr;
}

Workbook& WorkbookCollection::Item(int position) {
  // Positions count from 1, and anything outside 1 to Count() throws.
  if (position < 1 || position > Count()) throw ExcelError("ブック " + std::to_string(position) + " は開いていません");
  return *workbooks_[static_cast<size_t>(position - 1)];
}

void WorkbookCollection::Close(Workbook& workbook) {
  const auto found = std::find_if(workbooks_.begin(), workbooks_.end(),
                                  [&](const auto& open) { return open.get() == &workbook; });
  if (found == workbooks_.end()) return;
  // Checked before the erase, which destroys the workbook.
  const bool active = application_.ActiveWorkbook() == &workbook;
  workbooks_.erase(found);
  if (active) application_.SetActive(workbooks_.empty() ? nullptr : workbooks_.back().get());
}

ExcelApplication::ExcelApplication(AppWindow* window) : window_(window) {}

void ExcelApplication::ShowFailure(const std::string& text) const {
  if (window_ != nullptr) window_->ShowMessage(text, MessageIcon::Critical, "");
}

void ExcelApplication::NoteSaved(const std::filesystem::path& path) {
  // A path saved again is not added twice, so the list keeps the order of first saves.
  if (std::find(saved_.begin(), saved_.end(), path) == saved_.end()) saved_.push_back(path);
}

}  // namespace corvane
