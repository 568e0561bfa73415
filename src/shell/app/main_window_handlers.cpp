// What the main window's controls do: the lists, the option controls, the export and
// download commands and the settings tab.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

#include "acquire/download_commands.h"
#include "sheets/model/sheet_excel.h"
#include "shell/app/main_window.h"
#include "shell/export_commands.h"
#include "shell/settings_file.h"

namespace corvane {
namespace {

// Bridges the core's UTF-8 std::string text and Qt strings. The size is passed explicitly so the
// whole std::string is converted. PathText builds the QString from the path's UTF-16 form, not
// from its narrow encoding.
QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
std::string ToUtf8(const QString& s) { return s.toUtf8().toStdString(); }
QString PathText(const std::filesystem::path& p) { return QString::fromStdU16String(p.u16string()); }

// Column alignments of the race list, as its headers.
constexpr Qt::Alignment kRaceAlign[] = {
    Qt::AlignLeft,    Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft,    Qt::AlignHCenter,
    Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
};

}  // namespace

// ---- Lists --------------------------------------------------------------------------------

void MainWindow::ShowDateList() {
  // Rebuilds the date column from lists_ and then the race list, so both views show what lists_
  // holds after a change of kind, year, month or a refresh.
  listView1_->clear();
  for (const std::string& date : lists_.Dates())
    new QTreeWidgetItem(listView1_, QStringList{ToQString(date)});
  ShowRaceList();
}

void MainWindow::ShowRaceList() {
  listView2_->clear();
  // The rows are collected first and added in one addTopLevelItems call.
  QList<QTreeWidgetItem*> items;
  for (const RaceRow& row : lists_.Races()) {
    QStringList columns;
    for (const std::string& c : row.columns) columns << ToQString(c);
    auto* item = new QTreeWidgetItem(columns);
    // The tick is drawn but toggled by a click anywhere on the row (not only on the box).
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(0, row.ticked ? Qt::Checked : Qt::Unchecked);
    // kRaceAlign has ten entries, so a row with more than ten columns keeps the default alignment
    // past the tenth.
    for (int i = 0; i < columns.size() && i < 10; ++i)
      item->setTextAlignment(i, kRaceAlign[i] | Qt::AlignVCenter);
    items << item;
  }
  listView2_->addTopLevelItems(items);
  // The columns keep their set widths unless the text needs more (fonts differ by platform).
  for (int i = 0; i < listView2_->columnCount(); ++i) {
    // For example, with a set width of 80 px: text needing 95 px leaves the column at 95, while
    // text needing 60 px shrinks it to 60 and the set 80 is put back.
    const int set = listView2_->columnWidth(i);
    listView2_->resizeColumnToContents(i);
    if (listView2_->columnWidth(i) < set) listView2_->setColumnWidth(i, set);
  }
}

// The id comes from the Frame4 button group (0 特別ファイル, 1 開催ファイル, 2 速報オッズ). The buttons are updated
// before the redraw because which export buttons are enabled depends on the kind.
void MainWindow::OnKindClicked(int kind) {
  lists_.SelectKind(static_cast<ListKind>(kind));
  UpdateCommandButtons();
  ShowDateList();
}

// Every change of the year text reloads the lists, including changes made by the spin arrows
// through OnSpin.
void MainWindow::OnYearChanged(const QString& text) {
  lists_.SetYearText(ToUtf8(text));
  ShowDateList();
}

void MainWindow::OnMonthChanged(int index) {
  lists_.SetMonthIndex(index);
  ShowDateList();
}

// Writing text1_ emits textChanged, so the reload happens through OnYearChanged and not here. The
// up arrow passes -1 and the down arrow +1.
void MainWindow::OnSpin(int step) {
  text1_->setText(ToQString(SpinYearText(ToUtf8(text1_->text()), step)));
}

// The race list is redrawn only when ClickDate returns true.
void MainWindow::OnDateClicked(QTreeWidgetItem* item) {
  if (!item || lists_.Dates().empty()) return;
  if (lists_.ClickDate(listView1_->indexOfTopLevelItem(item))) ShowRaceList();
}

void MainWindow::OnRaceClicked(QTreeWidgetItem* item) {
  if (!item || lists_.Races().empty()) return;
  // The row takes the model's tick after ToggleRace rather than flipping its own state, so the
  // view cannot drift from lists_.
  const int index = listView2_->indexOfTopLevelItem(item);
  lists_.ToggleRace(index);
  item->setCheckState(0, lists_.Races()[static_cast<std::size_t>(index)].ticked ? Qt::Checked
                                                                                 : Qt::Unchecked);
}

// Each row's box is set in place instead of redrawing the list, so the selection and scroll
// position stay as they were.
void MainWindow::OnTickAll(bool ticked) {
  lists_.TickAll(ticked);
  for (int i = 0; i < listView2_->topLevelItemCount(); ++i)
    listView2_->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

// ---- Commands -----------------------------------------------------------------------------

void MainWindow::RunCommand(const std::function<void()>& body) {
  // The window lets events through while a command runs; a second export or download
  // started from inside the first would open JV-Link twice or interleave two workbooks.
  if (busy_) return;
  // busy_ is set and the buttons are greyed before the body runs, and both are undone after it.
  busy_ = true;
  UpdateCommandButtons();
  body();
  busy_ = false;
  UpdateCommandButtons();
  // If closeRequested_ was set while the body ran, the window closes now that busy_ is false
  // again.
  if (closeRequested_) close();
}

void MainWindow::UpdateCommandButtons() {
  // Buttons 0 to 10 follow the table of the current list kind, so forKind needs at least eleven
  // entries. Buttons 11 to 13 are enabled whenever no command runs. For example, i = 12 is enabled
  // exactly when busy_ is false.
  const auto forKind = ExportButtonsForKind(lists_.Kind());
  for (int i = 0; i < 14; ++i)
    commandExcel_[i]->setEnabled(!busy_ && (i > 10 || forKind[static_cast<std::size_t>(i)]));
  // The CHK tick buttons, the companion button and the settings-file button are left enabled while
  // a command runs.
  for (QPushButton* b : commandDl_) b->setEnabled(!busy_);
  commandDb_->setEnabled(!busy_);
  for (QPushButton* b : command2_) b->setEnabled(!busy_);
  // The running command reads the folders as they are; they change only between commands.
  okButton_->setEnabled(!busy_);
}

void MainWindow::SetExportTabEnabled(bool enabled) {
  // Frames 1 to 7 only; frames_[0] is never filled.
  for (int i = 1; i <= 7; ++i) frames_[i]->setEnabled(enabled);
  upDown1_->setEnabled(enabled);
  listView1_->setEnabled(enabled);
  listView2_->setEnabled(enabled);
}

void MainWindow::OnExportButton(int button) {
  const ExportWriterEntry* entry = WriterForButton(button);
  // A button without a writer does nothing, and the busy flag is not touched.
  if (!entry) return;
  // Capturing by reference is sound here because RunCommand calls the body before returning.
  // RunExport receives the year text, the progress bar's maximum, and a callback it uses to grey
  // the export tab.
  RunCommand([&] {
    const ExportResult result =
        RunExport(*entry, *this, settings_, ToUtf8(text1_->text()), progressBar1_->maximum(),
                  [this](bool enabled) { SetExportTabEnabled(enabled); });
    ShowExportOutcome(result);
    // Each saved workbook is opened only after a successful export and only when OpenAfterExport
    // is 1.
    if (result.ok && settings_.OpenAfterExport == 1)
      for (const auto& path : result.saved) OpenWithDesktop(QUrl::fromLocalFile(PathText(path)));
  });
}

void MainWindow::ShowExportOutcome(const ExportResult& result) {
  exportStatus_->setText(ToQString(ExportStatusText(result)));
  QStringList paths;
  // The tooltip lists every saved path, one per line, in the platform's separators.
  for (const auto& path : result.saved) paths << QDir::toNativeSeparators(PathText(path));
  exportStatus_->setToolTip(paths.join('\n'));
  // The open-folder button points at the first saved file's folder. An export that saved nothing
  // empties outputFolder_ and disables the button.
  outputFolder_ = result.saved.empty() ? QString() : PathText(result.saved.front().parent_path());
  openOutputFolder_->setEnabled(!outputFolder_.isEmpty());
}

void MainWindow::OnOpenOutputFolder() {
  if (!outputFolder_.isEmpty()) OpenOrShowPath(outputFolder_, "保存先のフォルダ");
}

const ExportWriterEntry* MainWindow::WriterForButton(int button) const {
  // The default lookup in the export command table; tests can override WriterForButton.
  return ExportWriterForButton(button);
}

void MainWindow::OnTemplateButton() {
  // When the template check fails, the workbook is neither opened nor reset.
  if (!CheckTemplateWorkbook(settings_, *this)) return;
  EnsureTemplateOpen();
  ResetExcel();
}

void MainWindow::OnDownloadButton(int button) {
  RunCommand([&] {
    // The week race list is kept in the window, so the meetings read by button 9 remain available
    // to later commands.
    RunDownloadCommand(button, link_, settings_, *this, weekRaces_, kSoftwareId, TodayText());
  });
  // Button 9 only reads this week's meetings; the others store record files the lists show.
  if (button != 9) RefreshListsAfterDownload();
}

// The unticked rows are remembered by column 8 (the ファイル column). Rows with fewer than nine
// columns cannot be matched and are ticked again after the refresh.
void MainWindow::RefreshListsAfterDownload() {
  const std::string shown = lists_.ShownDate();
  std::vector<std::string> unticked;
  for (const RaceRow& row : lists_.Races())
    if (!row.ticked && row.columns.size() > 8) unticked.push_back(row.columns[8]);
  lists_.Refresh();
  ShowDateList();
  const int index = shown.empty() ? -1 : lists_.DateIndex(shown);
  // If the date shown before is gone, or it was empty, the lists stay as ShowDateList left them.
  if (index < 0 || !lists_.ClickDate(index)) return;
  for (std::size_t i = 0; i < lists_.Races().size(); ++i) {
    const RaceRow& row = lists_.Races()[i];
    // For example, if file X was unticked before the download, the row with X in column 8 is
    // unticked again once the same date has been clicked.
    if (row.columns.size() > 8 &&
        std::find(unticked.begin(), unticked.end(), row.columns[8]) != unticked.end())
      lists_.SetTick(static_cast<int>(i), false);
  }
  // The date row is highlighted, then the races are redrawn so the restored ticks appear.
  if (QTreeWidgetItem* item = listView1_->topLevelItem(index)) listView1_->setCurrentItem(item);
  ShowRaceList();
}

void MainWindow::OnCompanionButton() {
  // Starting the program goes through the virtual StartProgram, so a test can catch the launch.
  StartCompanionProgram(settings_, *this, [this](const std::filesystem::path& program) {
    return StartProgram(PathText(program));
  });
}

// ---- Settings tab and options -------------------------------------------------------------

void MainWindow::OnPickFolder(int index) {
  // Indexed like textSet_, kFolderCaptions and FolderField: 0 race, 1 master, 2 staff, 3
  // real-time, 4 workbook folder.
  static const char* const kPrompts[] = {
      "レースデータフォルダを選択してください。",
      "マスタデータフォルダを選択してください。",
      "非蓄積スタッフデータフォルダを選択してください。",
      "速報データフォルダを選択してください。",
      "エクセルファイルフォルダを選択してください。",
  };
  // The browser starts in the saved folder with its trailing separators removed. The setting
  // itself is unchanged until OnSaveSettings.
  QString start = ToQString(FolderField(settings_, index));
  while (start.endsWith(QDir::separator())) start.chop(1);
  QString chosen = PickFolder(QString::fromUtf8(kPrompts[index]), start);
  if (chosen.isEmpty()) return;
  // An empty FolderText result leaves the field as it was.
  const std::string text = FolderText(ToUtf8(chosen));
  if (!text.empty()) textSet_[index]->setText(ToQString(text));
}

void MainWindow::OnSaveSettings() {
  std::array<std::string, 5> texts;
  // The five fields are read as typed. SaveFolderSettings asks its questions through AskYesNo and
  // reports failures as a critical box titled with the window caption.
  for (int i = 0; i < 5; ++i) texts[i] = ToUtf8(textSet_[i]->text());
  SaveFolderSettings(
      settings_, texts, checkStf_->isChecked() ? 1 : 0,
      [this](const std::string& question) { return AskYesNo(ToQString(question)); },
      [this](const std::string& message) {
        ShowMessageBox(ToQString(message), MessageIcon::Critical, Caption());
      });
  // The tooltips show the folder held in settings_ after the save, whether the new text was taken
  // or not.
  for (int i = 0; i < 5; ++i) textSet_[i]->setToolTip(ToQString(FolderField(settings_, i)));
}

void MainWindow::OnStaffDirClicked() {
  settings_.StaffDir = checkStf_->isChecked() ? 1 : 0;
  // Download button 2's caption depends on StaffDir, so it is rewritten as soon as the box
  // changes, without waiting for a save.
  commandDl_[2]->setText(ToQString(DownloadButtonCaption(2, settings_.StaffDir)));
}

void MainWindow::OnBataiClicked() {
  // RaceZogen only counts together with RaceBatai. Unticking the first box clears and disables the
  // second, and sets RaceZogen to 0.
  settings_.RaceBatai = checkBatai_[0]->isChecked() ? 1 : 0;
  checkBatai_[1]->setEnabled(settings_.RaceBatai != 0);
  if (settings_.RaceBatai == 0) {
    checkBatai_[1]->setChecked(false);
    settings_.RaceZogen = 0;
  }
}

// Copies every option control into settings_ at once.
void MainWindow::SyncOptionsFromControls() {
  for (int i = 0; i < 5; ++i) settings_.ExcelSiki[i] = check1_[i]->isChecked() ? 1 : 0;
  settings_.ExcelView = option2_[1]->isChecked() ? 1 : 0;
  // std::max clamps currentIndex() to 0: a combo with no current item reports -1, which becomes 0.
  settings_.OdzHour = std::max(0, timeCombos_[0]->currentIndex());
  settings_.OdzMinute = std::max(0, timeCombos_[1]->currentIndex());
  settings_.OdzStart = std::max(0, timeCombos_[2]->currentIndex());
  settings_.OdzTosu = check2_->isChecked() ? 1 : 0;
  settings_.HoseSijyo = checkHose_[0]->isChecked() ? 1 : 0;
  settings_.HoseYurai = checkHose_[1]->isChecked() ? 1 : 0;
  settings_.RaceBatai = checkBatai_[0]->isChecked() ? 1 : 0;
  settings_.RaceZogen = checkBatai_[1]->isChecked() ? 1 : 0;
}

}  // namespace corvane
