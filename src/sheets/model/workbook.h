// An open workbook and its worksheets. It is read once when opened, changed in memory and
// written when saved; a save goes through a temporary file, so a failed save leaves the file
// on disk as it was.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/model/worksheet.h"

namespace corvane::xlsx {
class Book;
class Sheet;
class SharedStrings;
}  // namespace corvane::xlsx

namespace corvane {

class ExcelApplication;
class Workbook;

class WorksheetCollection {
 public:
  explicit WorksheetCollection(Workbook& workbook) : workbook_(workbook) {}
  int Count() const;
  // By position from 1; throws ExcelError when there is none.
  Worksheet& Item(int position);
  // By name (ASCII case ignored); nullptr when there is none.
  Worksheet* Item(std::string_view name);
  // A new empty worksheet after the last one, named "SheetN".
  Worksheet& Add();

 private:
  Workbook& workbook_;
};

class Workbook {
 public:
  Workbook(ExcelApplication& application, std::unique_ptr<xlsx::Book> book,
           std::filesystem::path path, std::string name);
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  const std::string& Name() const { return name_; }
  const std::filesystem::path& FullName() const { return path_; }
  void Activate();

  // Saves to FullName(); a failure is shown in the window and returns false.
  bool Save();
  // Saves under a new name; the workbook then carries it. A failure is shown and returns false.
  bool SaveAs(const std::filesystem::path& path);
  // As SaveAs, but a failure only returns false with the reason (file named) in `error`.
  bool TrySaveAs(const std::filesystem::path& path, std::string& error);

  WorksheetCollection& Worksheets() { return worksheets_; }
  Worksheet& Worksheets(int position) { return worksheets_.Item(position); }
  Worksheet* Sheets(std::string_view name) { return worksheets_.Item(name); }
  Worksheet* ActiveSheet();

  // True when part of the file turned out damaged while it was written into: nothing of it
  // is saved then, so the file on disk stays as it was.
  bool Damaged() const { return damaged_; }

  ExcelApplication& Application() const { return application_; }
  xlsx::Book& Book() { return *book_; }

 private:
  friend class Worksheet;
  friend class WorksheetCollection;
  // The sheet's cells; `cleared` empties the whole sheet first (reading none of its cells).
  xlsx::Sheet& SheetData(int sheetIndex, bool cleared = false);
  Worksheet& SheetObject(int sheetIndex);
  std::vector<int> WorksheetIndexes() const;

  ExcelApplication& application_;
  std::unique_ptr<xlsx::Book> book_;
  std::filesystem::path path_;
  std::string name_;
  WorksheetCollection worksheets_{*this};
  std::vector<std::unique_ptr<Worksheet>> sheets_;  // by index in the file
  bool damaged_ = false;
  std::unique_ptr<xlsx::SharedStrings> scratchStrings_;
  std::unique_ptr<xlsx::Sheet> scratchSheet_;  // where writes go once the file is damaged
};

}  // namespace corvane
