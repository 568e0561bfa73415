/*
 * Wraps one open xlsx::Book and keeps a Worksheet object for each sheet index that has been used.
 * The worksheet collection maps 1-based positions among worksheets to file indexes, skipping
 * sheets that are not worksheets. SheetData hands out the book's cell data. When the book throws,
 * SheetData instead hands out a scratch sheet and sets damaged_, and from then on every save is
 * refused. Saving runs Save → SaveAs → TrySaveAs, which sets the macro flag from the extension,
 * stamps the export kind and writes the file. Only after a successful write does the workbook take
 * on the new path and name and tell the application.
 */
#include "sheets/model/workbook.h"

#include <algorithm>

#include "sheets/model/excel_app.h"
#include "sheets/model/workbook_kind.h"
#include "xlsx/book.h"
#include "xlsx/error.h"
#include "xlsx/shared_strings.h"
#include "xlsx/sheet.h"

namespace corvane {
namespace {

// Only ASCII letters are lowered, so ".XLSM" becomes ".xlsm" and any other byte is kept as it is.
std::string LowerExtension(const std::filesystem::path& path) {
  std::string extension = xlsx::PathText(path.extension());
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

// A package part counts as macros when its name ends in vbaProject.bin, so "xl/vbaProject.bin"
// matches. The size check keeps compare from being called on shorter names.
bool HoldsMacros(const xlsx::Book& book) {
  for (const std::string& name : book.package().Names()) {
    if (name.size() >= 14 && name.compare(name.size() - 14, 14, "vbaProject.bin") == 0) return true;
  }
  return false;
}

}  // namespace

// ---- worksheets ----------------------------------------------------------------------------

int WorksheetCollection::Count() const { return static_cast<int>(workbook_.WorksheetIndexes().size()); }

// Positions count worksheets only. With sheets [worksheet, chart, worksheet] the indexes are {0,
// 2}, so position 2 gives file index 2.
Worksheet& WorksheetCollection::Item(int position) {
  const std::vector<int> indexes = workbook_.WorksheetIndexes();
  if (position < 1 || position > static_cast<int>(indexes.size())) {
    throw ExcelError("ワークシート " + std::to_string(position) + " はありません (" + workbook_.Name() + ")");
  }
  return workbook_.SheetObject(indexes[static_cast<size_t>(position - 1)]);
}

// A name that finds a sheet which is not a worksheet gives nullptr, as a missing name does.
Worksheet* WorksheetCollection::Item(std::string_view name) {
  const int index = workbook_.Book().FindSheet(name);
  if (index < 0 || !workbook_.Book().IsWorksheet(index)) return nullptr;
  return &workbook_.SheetObject(index);
}

Worksheet& WorksheetCollection::Add() {
  xlsx::Book& book = workbook_.Book();
  // Starts at Count() + 1 and steps past names already taken. With three worksheets and a "Sheet4"
  // present, Sheet4 is skipped and Sheet5 is used.
  int number = Count() + 1;
  while (book.FindSheet("Sheet" + std::to_string(number)) >= 0) ++number;
  return workbook_.SheetObject(book.AddSheet("Sheet" + std::to_string(number)));
}

// ---- workbook ------------------------------------------------------------------------------

Workbook::Workbook(ExcelApplication& application, std::unique_ptr<xlsx::Book> book,
                   std::filesystem::path path, std::string name)
    : application_(application), book_(std::move(book)), path_(std::move(path)), name_(std::move(name)) {}

Workbook::~Workbook() = default;

void Workbook::Activate() { application_.SetActive(this); }

// Rebuilt on each call, so positions follow sheets added since.
std::vector<int> Workbook::WorksheetIndexes() const {
  std::vector<int> indexes;
  for (int i = 0; i < book_->SheetCount(); ++i) {
    if (book_->IsWorksheet(i)) indexes.push_back(i);
  }
  return indexes;
}

// sheets_ grows on demand so that it stays indexed by file index. Each Worksheet is created once
// and held through unique_ptr, so references already handed out stay valid when the vector grows.
Worksheet& Workbook::SheetObject(int sheetIndex) {
  if (sheets_.size() <= static_cast<size_t>(sheetIndex)) sheets_.resize(static_cast<size_t>(sheetIndex) + 1);
  std::unique_ptr<Worksheet>& sheet = sheets_[static_cast<size_t>(sheetIndex)];
  if (!sheet) sheet = std::make_unique<Worksheet>(*this, sheetIndex);
  return *sheet;
}

Worksheet* Workbook::ActiveSheet() { return &SheetObject(book_->ActiveSheet()); }

xlsx::Sheet& Workbook::SheetData(int sheetIndex, bool cleared) {
  try {
    // `cleared` asks the book for the sheet emptied, without reading its cells.
    return cleared ? book_->ClearedSheetAt(sheetIndex) : book_->SheetAt(sheetIndex);
  } catch (const xlsx::Error& error) {
    // A damaged worksheet is found only when the export first writes to it. Say so once; the
    // export goes on writing into a scratch sheet, and the file is never saved.
    if (!damaged_) {
      // Set on the first failure only, so the message is shown once per workbook.
      damaged_ = true;
      application_.ShowFailure("エクセルの起動が出来ません\n" + xlsx::PathText(path_) + "\n" + error.reason());
    }
    // One scratch sheet serves every damaged sheet. It uses the book's styles but its own
    // shared-string table.
    if (!scratchSheet_) {
      scratchStrings_ = std::make_unique<xlsx::SharedStrings>();
      scratchSheet_ = std::make_unique<xlsx::Sheet>(book_->styles(), *scratchStrings_);
      scratchSheet_->Load("<worksheet/>", path_, "scratch");
    }
    return *scratchSheet_;
  }
}

bool Workbook::TrySaveAs(const std::filesystem::path& path, std::string& error) {
  // Once damaged, no save of any kind is made, so the file on disk is left as it was.
  if (damaged_) {
    error = xlsx::PathText(path) + ": ブックの一部が壊れているため保存しません";
    return false;
  }
  const std::string extension = LowerExtension(path);
  // ".xlsm" turns macros on. ".xlsx" turns them off only when no vbaProject.bin part is present.
  // Any other extension leaves the flag as it was.
  if (extension == ".xlsm") book_->SetMacroEnabled(true);
  else if (extension == ".xlsx" && !HoldsMacros(*book_)) book_->SetMacroEnabled(false);
  try {
    // Stamping comes before Save so the properties are in the written file; the stamp stays in
    // memory even when Save then fails.
    StampWorkbookKind(*book_, path);
    book_->Save(path);
  } catch (const xlsx::Error& failure) {
    error = failure.what();
    return false;
  }
  // Path and name are taken only after a successful save.
  path_ = path;
  name_ = xlsx::PathText(path.filename());
  application_.NoteSaved(path);
  return true;
}

bool Workbook::SaveAs(const std::filesystem::path& path) {
  std::string error;
  if (TrySaveAs(path, error)) return true;
  // A damaged workbook's failure was already shown by SheetData, so no second message is shown.
  if (!damaged_) application_.ShowFailure("ブックを保存できません\n" + error);
  return false;
}

bool Workbook::Save() {
  // An empty path means the workbook has nowhere to be saved.
  if (path_.empty()) {
    application_.ShowFailure("ブックを保存できません\n" + name_ + ": 保存先のファイル名がありません");
    return false;
  }
  return SaveAs(path_);
}

}  // namespace corvane
