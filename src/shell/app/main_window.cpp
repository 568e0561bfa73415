/*
 * MainWindow is the Qt window and the AppWindow that exports and downloads report through: status
 * panels, progress bar, race list and messages. The constructor only builds the UI. Start then
 * initialises JV-Link and fills the controls from settings_, and PlaceAndShow restores the
 * position and shows the window. closeEvent saves options and position only after Start has run,
 * and while busy_ it defers closing. Positions are kept in twips and converted with the screen's
 * logical DPI.
 */
#include "shell/app/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMoveEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>

#include "acquire/download_commands.h"
#include "shell/settings_file.h"

namespace corvane {

namespace {

constexpr int kTwipsPerInch = 1440;

QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

// lists_ receives the member settings_, which already holds the moved-in value, and a callback
// that processes pending Qt events.
MainWindow::MainWindow(Settings settings, JvLink& link, QWidget* parent)
    : QMainWindow(parent),
      settings_(std::move(settings)),
      link_(link),
      lists_(settings_, [] { QCoreApplication::processEvents(); }) {
  setObjectName("frmExcel");
  BuildUi();
}

MainWindow::~MainWindow() = default;

QString MainWindow::Caption() {
  return QString::fromUtf8(kTitleText.data(), static_cast<int>(kTitleText.size())) + " ver " +
         QString::fromUtf8(kVersionText.data(), static_cast<int>(kVersionText.size())) +
         " ( xlsx )";
}

void MainWindow::Start() {
  InitialiseJvLink();
  SetInitialValues();
  started_ = true;
}

void MainWindow::InitialiseJvLink() {
  // A missing save folder opens JV-Link's own settings UI before any init error is shown. The link
  // is closed afterwards in every case.
  const int code = link_.JVInit(std::string(kSoftwareId));
  if (!IsFolder(AddTrailingSeparator(link_.SavePath()))) link_.JVSetUIProperties();
  if (code != 0)
    ShowMessageBox(QString("JvInitエラー:%1").arg(code), MessageIcon::Critical, Caption());
  link_.JVClose();
}

void MainWindow::SetInitialValues() {
  tabs_->setCurrentIndex(0);

  // Settings tab: what the file holds (relative folders as written), the options.
  const auto texts = LoadFolderTexts(settings_.SettingsPath);
  // Each field shows the text as the file holds it, and the tooltip shows the folder FolderField
  // gives.
  for (int i = 0; i < 5; ++i) {
    textSet_[i]->setText(ToQString(texts[i]));
    textSet_[i]->setToolTip(ToQString(FolderField(settings_, i)));
  }
  checkStf_->setChecked(settings_.StaffDir != 0);
  checkHose_[0]->setChecked(settings_.HoseSijyo != 0);
  checkHose_[1]->setChecked(settings_.HoseYurai != 0);
  checkBatai_[0]->setChecked(settings_.RaceBatai != 0);
  checkBatai_[1]->setChecked(settings_.RaceZogen != 0);
  // The weight-change option is usable only while the body-weight option is on.
  checkBatai_[1]->setEnabled(settings_.RaceBatai != 0);

  // File kind, odds form and read time.
  option1_[1]->setChecked(true);
  OnKindClicked(1);
  // Out-of-range stored values are clamped to an existing button: ExcelView 5 selects button 1,
  // and OdzTime -1 selects button 0.
  option2_[std::clamp(settings_.ExcelView, 0, 1)]->setChecked(true);
  option3_[std::clamp(settings_.OdzTime, 0, 2)]->setChecked(true);
  timeCombos_[0]->setCurrentIndex(settings_.OdzHour);
  timeCombos_[1]->setCurrentIndex(settings_.OdzMinute);
  timeCombos_[2]->setCurrentIndex(settings_.OdzStart);

  // A full 0..100 bar is the idle state until an export sets its own maximum.
  progressBar1_->setRange(0, 100);
  progressBar1_->setValue(100);
  progressBar1_->setVisible(true);
  for (QLabel* label : labelDl_) label->clear();
  for (int i = 0; i < kDownloadButtonCount; ++i)
    commandDl_[i]->setText(ToQString(DownloadButtonCaption(i, settings_.StaffDir)));

  check2_->setChecked(settings_.OdzTosu != 0);
  for (int i = 0; i < 5; ++i) check1_[i]->setChecked(settings_.ExcelSiki[i] != 0);
  for (QLabel* panel : statusPanels_) panel->clear();

  // The current month and year; both refresh the lists.
  const QDate today = QDate::currentDate();
  // The index equals the month number, so January is index 1.
  combo4_->setCurrentIndex(today.month());
  text1_->setText(QString::number(today.year()));
  UpdateCommandButtons();
}

void MainWindow::PlaceAndShow() {
  QCoreApplication::processEvents();
  const WindowPosition saved = ReadWindowPosition(settings_.SettingsPath);
  // The window comes back where it was, never above or left of the screen.
  move(std::max(0, TwipsToPixelsX(saved.leftTwips)),
       std::max(0, TwipsToPixelsY(saved.topTwips)));
  show();
  // With none of the three data folders present, the window opens on tab 2, after it is already
  // visible.
  if (!IsFolder(settings_.DirDen) && !IsFolder(settings_.DirUma) && !IsFolder(settings_.DirOdz)) {
    QCoreApplication::processEvents();
    tabs_->setCurrentIndex(2);
  }
}

// ---- AppWindow ----------------------------------------------------------------------------

int MainWindow::RaceRowCount() const { return static_cast<int>(lists_.Races().size()); }

RaceRow MainWindow::RaceRowAt(int index) const {
  // at() throws std::out_of_range on an index outside the list.
  return lists_.Races().at(static_cast<std::size_t>(index));
}

void MainWindow::UntickRace(int index) {
  // Both the list model and the tree item are unticked; when the tree has no item at `index`, only
  // the model changes.
  lists_.SetTick(index, false);
  if (QTreeWidgetItem* item = listView2_->topLevelItem(index))
    item->setCheckState(0, Qt::Unchecked);
}

void MainWindow::SetProgressMax(int maximum) {
  // A range of 0 to 0 would turn the bar into a busy indicator.
  progressBar1_->setRange(0, std::max(1, maximum));
}

void MainWindow::SetProgressValue(int value) {
  // Values past either end show as an empty or full bar instead of being passed on unchecked.
  progressBar1_->setValue(std::clamp(value, progressBar1_->minimum(), progressBar1_->maximum()));
}

void MainWindow::SetStatusText(int panel, const std::string& text) {
  // Panels 0 to 2 only; any other index is ignored.
  if (panel >= 0 && panel < 3) statusPanels_[panel]->setText(ToQString(text));
}

void MainWindow::SetDownloadLabel(int index, const std::string& text) {
  if (index >= 0 && index < 2) labelDl_[index]->setText(ToQString(text));
}

void MainWindow::ShowMessage(const std::string& text, MessageIcon icon, const std::string& title) {
  ShowMessageBox(ToQString(text), icon, title.empty() ? Caption() : ToQString(title));
}

void MainWindow::LetEventsThrough() { QCoreApplication::processEvents(); }

// Sleeps in steps of at most 20 ms: a 50 ms pause takes 20, 20, then 10. With zero or a negative
// value, only the first processEvents runs.
void MainWindow::PauseMs(int milliseconds) {
  QCoreApplication::processEvents();
  // Sleep in short steps so the window keeps redrawing while it waits.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(20, milliseconds - timer.elapsed())));
    QCoreApplication::processEvents();
  }
}

// ---- Events -------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
  // Nothing is saved on a deferred close.
  if (busy_) {
    // One command at a time: the window closes when the running command has finished.
    closeRequested_ = true;
    event->ignore();
    return;
  }
  // Before Start the controls hold no loaded values, so settings and position are not saved.
  if (started_) {
    SyncOptionsFromControls();
    std::optional<WindowPosition> position;
    // A minimized or maximized window gives no position, so std::nullopt goes to SaveOnExit.
    // WindowPosition takes top first, then left.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
      position = WindowPosition{PixelsToTwipsY(pos().y()), PixelsToTwipsX(pos().x())};
    SaveOnExit(settings_, position);
    // ShowHelp with mode 1 returns at once.
    ShowHelp(1);
  }
  event->accept();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // A minimized window's position is left alone, so it is not pulled back on screen.
  if (windowState() & Qt::WindowMinimized) return;
  const QPoint p = pos();
  if (p.x() < 0 || p.y() < 0) move(std::max(0, p.x()), std::max(0, p.y()));
}

// ---- Outside effects ----------------------------------------------------------------------

void MainWindow::ShowMessageBox(const QString& text, MessageIcon icon, const QString& title) {
  QMessageBox::Icon qtIcon = QMessageBox::Information;
  switch (icon) {
    case MessageIcon::Critical: qtIcon = QMessageBox::Critical; break;
    case MessageIcon::Exclamation: qtIcon = QMessageBox::Warning; break;
    case MessageIcon::Question: qtIcon = QMessageBox::Question; break;
    case MessageIcon::Information: break;
  }
  QMessageBox box(qtIcon, title, text, QMessageBox::Ok, this);
  box.exec();
}

bool MainWindow::AskYesNo(const QString& text) {
  return QMessageBox::question(this, Caption(), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

QString MainWindow::PickFolder(const QString& prompt, const QString& startFolder) {
  const QString title = prompt.isEmpty() ? QString("フォルダを選択して下さい。") : prompt;
  // The chosen folder comes back with native separators and one trailing separator, so "C:/data"
  // becomes "C:\data\" on Windows. Cancel gives an empty string.
  QString chosen = QFileDialog::getExistingDirectory(nullptr, title, startFolder);
  if (chosen.isEmpty()) return {};
  chosen = QDir::toNativeSeparators(chosen);
  if (!chosen.endsWith(QDir::separator())) chosen += QDir::separator();
  return chosen;
}

bool MainWindow::OpenWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool MainWindow::StartProgram(const QString& program) {
  // The program starts with its own folder as working directory; false when it could not be
  // started.
  return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

QString MainWindow::GuidePath() const {
  return QDir(QString::fromStdU16String(settings_.ProgramDir.u16string()))
      .filePath(QStringLiteral("guide/index.html"));
}

void MainWindow::ShowHelp(int mode) {
  // The guide opens in the desktop's browser, which this program cannot close again, so
  // mode 1 has nothing to do.
  if (mode != 0) return;
  const QString index = GuidePath();
  if (!QFileInfo::exists(index)) {
    // Unlike the supplement file, the guide comes with every copy: its absence is worth saying.
    ShowMessageBox(QDir::toNativeSeparators(index) + " が見つかりません", MessageIcon::Critical,
                   Caption());
    return;
  }
  OpenOrShowPath(index, "利用ガイド");
}

void MainWindow::OpenBesideProgram(const QString& fileName) {
  const QString path =
      QDir(QString::fromStdU16String(settings_.ProgramDir.u16string())).filePath(fileName);
  if (QFileInfo::exists(path)) OpenOrShowPath(path, fileName);
}

void MainWindow::OpenOrShowPath(const QString& path, const QString& what) {
  // openUrl returns false when no program handles the file; the path is then shown instead.
  if (OpenWithDesktop(QUrl::fromLocalFile(path))) return;
  // A desktop without a program for the file (no browser, no file manager): the path at least
  // lets the user open it by hand.
  ShowMessageBox(what + "を開くプログラムが見つかりません。次の場所を直接開いてください。\n" +
                     QDir::toNativeSeparators(path),
                 MessageIcon::Information, Caption());
}

// ---- Twips --------------------------------------------------------------------------------

int MainWindow::TwipsToPixelsX(int twips) const {
  // 1440 twips per inch; the 64-bit product keeps twips × DPI from overflowing. At 96 DPI, 2880
  // twips give 192 pixels, and 100 pixels give 1500 twips. Integer division truncates, so a round
  // trip can lose a pixel at some DPIs.
  return static_cast<int>(static_cast<long long>(twips) * logicalDpiX() / kTwipsPerInch);
}
int MainWindow::TwipsToPixelsY(int twips) const {
  return static_cast<int>(static_cast<long long>(twips) * logicalDpiY() / kTwipsPerInch);
}
int MainWindow::PixelsToTwipsX(int pixels) const {
  return static_cast<int>(static_cast<long long>(pixels) * kTwipsPerInch / logicalDpiX());
}
int MainWindow::PixelsToTwipsY(int pixels) const {
  return static_cast<int>(static_cast<long long>(pixels) * kTwipsPerInch / logicalDpiY());
}

}  // namespace corvane
