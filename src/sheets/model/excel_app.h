// The application the sheet writers talk to: the open workbooks of one export and the
// switches the writers flip. It stands in for the spreadsheet program; calculation, screen
// updating, visibility and window state are kept as plain state.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/model/excel_constants.h"
#include "sheets/model/workbook.h"

namespace corvane {

class AppWindow;
class ExcelApplication;

class WorkbookCollection {
 public:
  explicit WorkbookCollection(ExcelApplication& application) : application_(application) {}
  // Opens a .xlsx/.xlsm; it becomes the active workbook. nullptr when it cannot be read, with
  // the reason (file named) in LastError().
  Workbook* Open(const std::filesystem::path& path);
  // A new workbook with one worksheet, named "Book1", "Book2", ... until saved.
  Workbook& Add();
  // By name (file name, ASCII case ignored); nullptr when not open.
  Workbook* Item(std::string_view name);
  Workbook& Item(int position);  // from 1
  int Count() const { return static_cast<int>(workbooks_.size()); }
  // Drops a workbook without saving it.
  void Close(Workbook& workbook);
  const std::string& LastError() const { return lastError_; }

 private:
  ExcelApplication& application_;
  std::vector<std::unique_ptr<Workbook>> workbooks_;
  int added_ = 0;
  std::string lastError_;
};

class ExcelApplication {
 public:
  explicit ExcelApplication(AppWindow* window = nullptr);
  ExcelApplication(const ExcelApplication&) = delete;
  ExcelApplication& operator=(const ExcelApplication&) = delete;

  WorkbookCollection& Workbooks() { return workbooks_; }
  Workbook* ActiveWorkbook() { return active_; }
  Worksheet* ActiveSheet() { return active_ != nullptr ? active_->ActiveSheet() : nullptr; }

  int Calculation() const { return calculation_; }
  void SetCalculation(int mode) { calculation_ = mode; }
  bool ScreenUpdating() const { return screenUpdating_; }
  void SetScreenUpdating(bool on) { screenUpdating_ = on; }
  bool Visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }
  int WindowState() const { return windowState_; }
  void SetWindowState(int state) { windowState_ = state; }

  // Where failures are shown (may be null: then they are only returned).
  AppWindow* Window() const { return window_; }
  void SetWindow(AppWindow* window) { window_ = window; }
  void ShowFailure(const std::string& text) const;

  // Files saved during this export, in the order first saved.
  const std::vector<std::filesystem::path>& SavedWorkbooks() const { return saved_; }

 private:
  friend class Workbook;
  friend class WorkbookCollection;
  void SetActive(Workbook* workbook) { active_ = workbook; }
  void NoteSaved(const std::filesystem::path& path);

  AppWindow* window_;
  WorkbookCollection workbooks_{*this};
  Workbook* active_ = nullptr;
  int calculation_ = xlCalculationAutomatic;
  bool screenUpdating_ = true;
  bool visible_ = true;
  int windowState_ = xlNormal;
  std::vector<std::filesystem::path> saved_;
};

}  // namespace corvane
