// One worksheet of an open workbook, addressed as the sheet writers address it. Its cells are
// read from the file the first time a range of it is used.
#pragma once

#include <string>
#include <string_view>

#include "sheets/model/range.h"

namespace corvane::xlsx {
class Sheet;
}

namespace corvane {

class Workbook;

class Worksheet {
 public:
  Worksheet(Workbook& workbook, int sheetIndex);
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  const std::string& Name() const;
  // Throws ExcelError for a name the spreadsheet refuses or one another sheet has.
  void SetName(std::string_view name);
  // Position among the workbook's worksheets, from 1.
  int Index() const;
  // Makes this the sheet the workbook shows.
  void Select();
  void Activate() { Select(); }

  // "A1", "$A$1", "A1:B5", "C:E", "1:2" and lists of them ("A3,B3,H1:I5").
  corvane::Range Range(std::string_view address);
  // The rectangle spanning two ranges' first cells.
  corvane::Range Range(const corvane::Range& from, const corvane::Range& to);
  corvane::Range Cells(int row, int column);
  corvane::Range Cells();  // the whole sheet
  corvane::Range Rows(std::string_view rows);  // "1:1", "3:5"
  corvane::Range Rows(int row);
  corvane::Range Columns(std::string_view columns);  // "A:A", "C:E"
  corvane::Range Columns(int column);
  corvane::Range Columns();  // every column

  Workbook& Parent() const { return workbook_; }
  // The worksheet's cells (read on first use).
  xlsx::Sheet& Data();
  // Clears the whole sheet; a sheet not read yet is read without the cells it would clear.
  void ClearAll();
  int SheetIndex() const { return sheetIndex_; }  // index in the workbook file, from 0

 private:
  Workbook& workbook_;
  int sheetIndex_;
  xlsx::Sheet* data_ = nullptr;
};

}  // namespace corvane
