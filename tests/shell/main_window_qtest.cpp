// The main window under the offscreen platform: start-up, captions and lists, option
// controls, the settings tab, commands, the exit save, and screenshots of each tab.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QDir>
#include <QMessageBox>
#include <QTranslator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <sstream>

#include "acquire/download_commands.h"
#include "jvlink/archive_jv_link.h"
#include "records/sjis.h"
#include "core/recording_window.h"
#include "corvane_version.h"
#include "tools/sample_archive.h"
#include "shell/app/jvlink_settings_dialog.h"
#include "shell/app/main_window.h"
#include "shell/app/qt_translation.h"
#include "shell/app/single_instance.h"
#include "shell/command_line.h"
#include "shell/export_commands.h"
#include "shell/settings_file.h"
#include "tests/support/file_bytes.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A JV-Link that only answers start-up and records what the window asked of it.
class FakeJvLink : public JvLink {
 public:
  // Returned by every JVInit. The tests set -103 to make start-up report an error and -201 to stop
  // a download.
  int initCode = 0;
  // Returned by SavePath; init points it at the existing program folder, and with that start-up
  // opens no settings dialog.
  std::string savePath;
  // Counts JVSetUIProperties calls, the link's own settings dialog.
  int settingsDialogs = 0;
  // Counts JVInit calls; the first comes from Start, so later calls come from commands.
  int inits = 0;
  // Runs inside JVInit after the count is raised, so a test can look at the window while a command
  // is in progress.
  std::function<void()> onInit;

  int JVInit(const std::string&) override {
    ++inits;
    if (onInit) onInit();
    return initCode;
  }
  int JVSetUIProperties() override {
    ++settingsDialogs;
    return 0;
  }
  std::string SavePath() const override { return savePath; }
  // Opening fails with -1, like JVRTOpen below, so no command gets data from this link.
  int JVOpen(const std::string&, const std::string&, int, int&, int&, std::string&) override {
    return -1;
  }
  int JVStatus() override { return 0; }
  int JVRead(std::string&, std::size_t, std::string&) override { return 0; }
  int JVSkip() override { return 0; }
  int JVFiledelete(const std::string&) override { return 0; }
  int JVRTOpen(const std::string&, const std::string&) override { return -1; }
  int JVClose() override { return 0; }
};

// The window with its outside effects recorded instead of shown.
class TestWindow : public MainWindow {
 public:
  using MainWindow::MainWindow;

  QStringList messages;
  QList<MessageIcon> icons;
  QStringList questions;
  bool answer = true;
  QList<QUrl> opened;
  bool desktopOpens = true;  // false: no desktop program takes what is opened
  QStringList started;
  QString pickResult;
  // When set, every export button runs this entry instead of the table's.
  const ExportWriterEntry* writer = nullptr;  // replaces every button's writer when set
  // Hands opened addresses on to MainWindow's own version, so a QDesktopServices URL handler can
  // catch them.
  bool throughDesktop = false;  // also hand opened addresses to QDesktopServices

 protected:
  const ExportWriterEntry* WriterForButton(int button) const override {
    return writer ? writer : MainWindow::WriterForButton(button);
  }
  // Records the text and icon instead of showing a box; the title is ignored.
  void ShowMessageBox(const QString& text, MessageIcon icon, const QString&) override {
    messages << text;
    icons << icon;
  }
  // Records the question and gives the preset answer without a dialog.
  bool AskYesNo(const QString& text) override {
    questions << text;
    return answer;
  }
  QString PickFolder(const QString&, const QString&) override { return pickResult; }
  // Records every address, then returns desktopOpens, unless throughDesktop passes the address to
  // the base.
  bool OpenWithDesktop(const QUrl& url) override {
    opened << url;
    if (throughDesktop) return MainWindow::OpenWithDesktop(url);
    return desktopOpens;
  }
  // Records the program path and reports it started without running anything.
  bool StartProgram(const QString& program) override {
    started << program;
    return true;
  }
};

// UTF-8 conversions between Qt and std strings, used for the Japanese texts on both sides.
std::string Utf8(const QString& s) { return s.toUtf8().toStdString(); }
QString Q(const std::string& s) { return QString::fromUtf8(s.c_str()); }

// qFatal ends the run when a fixture file cannot be written.
void WriteFile(const fs::path& p, const std::string& bytes) {
  if (!corvane::testing::WriteBytes(p, bytes)) qFatal("cannot write %s", p.string().c_str());
}

// A record of `length` bytes: blanks, the fields placed at their byte positions, CR LF.
std::string Record(std::string_view type, std::size_t length,
                   std::initializer_list<std::pair<std::size_t, std::string>> fields) {
  // The type fills the first two bytes.
  std::string bytes(length, ' ');
  bytes.replace(0, 2, type);
  for (const auto& [pos, text] : fields) {
    // Text is converted to CP932 first, so a field takes as many bytes as its CP932 form.
    // Positions are 1-based, hence pos - 1.
    const std::string cp = Utf8ToCp932(text);
    bytes.replace(pos - 1, cp.size(), cp);
  }
  // The last two bytes become CR LF after the fields are placed, so a field reaching them is
  // overwritten.
  bytes[length - 2] = '\r';
  bytes[length - 1] = '\n';
  return bytes;
}

// An RA record: date, course, race, short name, grade, condition, start time.
std::string RaceRecord(const std::string& date, const std::string& course, const std::string& race,
                       const std::string& name = "", const std::string& grade = " ",
                       const std::string& condition = "703", const std::string& start = "1000") {
  // The date goes to positions 4 and 12; the other fixed fields are the same in every record.
  return Record("RA", 1272,
                {{3, "2"}, {4, date}, {12, date}, {20, course}, {22, "02"}, {24, "04"}, {26, race},
                 {593, name}, {615, grade}, {635, condition}, {698, "1600"}, {706, "11"},
                 {874, start}, {882, "16"}});
}

// An RA file in the store.
void WriteRace(const fs::path& raceRoot, const std::string& date, const std::string& course,
               const std::string& race, const std::string& name = "",
               const std::string& grade = " ", const std::string& condition = "703",
               const std::string& start = "1000") {
  // The store path is the year folder, then the date folder, then RA followed by the date, course
  // and race.
  WriteFile(raceRoot / date.substr(0, 4) / date / ("RA" + date + course + race + ".txt"),
            RaceRecord(date, course, race, name, grade, condition, start));
}

void WriteSpecial(const fs::path& raceRoot, const std::string& date, const std::string& course,
                  const std::string& race) {
  // A TK record placed like WriteRace's, with TK in place of RA; the list shows its 030 field as
  // 30.
  const std::string bytes =
      Record("TK", 21657, {{3, "1"}, {4, date}, {12, date}, {20, course}, {26, race},
                           {593, "特別登録"}, {615, "C"}, {637, "2000"}, {641, "11"},
                           {653, "030"}});
  WriteFile(raceRoot / date.substr(0, 4) / date / ("TK" + date + course + race + ".txt"), bytes);
}

// A writer for the export tests: it notes what the window looked like while it ran, moves the
// progress bar, unticks the first row and saves a "workbook" (or throws when told to).
struct FakeExport {
  // Static because the entry holds a plain function pointer; each test sets window, fail and saved
  // before clicking.
  static inline QWidget* window = nullptr;
  static inline bool tabLocked = false;
  static inline bool downloadsLocked = false;
  static inline int rowsSeen = 0;
  static inline bool fail = false;
  static inline fs::path saved;

  static ExportResult Write(const ExportRequest& r) {
    // Reads the lock state by widget name; tabLocked needs both the race list and Frame1 disabled.
    tabLocked = !window->findChild<QWidget*>("ListView2")->isEnabled() &&
                !window->findChild<QWidget*>("Frame1")->isEnabled();
    downloadsLocked = !window->findChild<QWidget*>("CommandDL_0")->isEnabled();
    // The row count as the writer sees it through the request's window.
    rowsSeen = r.window.RaceRowCount();
    r.window.SetProgressMax(7);
    r.window.SetProgressValue(3);
    r.window.UntickRace(0);
    // Throws only after moving the bar and unticking, so the failure test sees the window recover
    // from a half-done export.
    if (fail) throw std::runtime_error("disk full");
    return ExportResult{true, {saved}};
  }
};

// CORVANE_SCREENSHOT_DIR comes from the build and names the folder for the pictures.
QString ScreenshotDir() { return QStringLiteral(CORVANE_SCREENSHOT_DIR); }

// Stands in for the desktop's browser: QDesktopServices hands it the addresses it would open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Registers Open as the desktop handler for the scheme, so QDesktopServices::openUrl delivers
  // addresses here instead of to a program. The destructor removes the handler again, so later
  // tests get the default.
  explicit UrlCatcher(const QString& scheme) : scheme_(scheme) {
    QDesktopServices::setUrlHandler(scheme_, this, "Open");
  }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }
  QList<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls << url; }

 private:
  QString scheme_;
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Made fresh in init and deleted in cleanup after the window, so each test starts with an empty
  // program folder.
  std::unique_ptr<QTemporaryDir> dir_;
  fs::path program_;
  fs::path ini_;
  FakeJvLink link_;
  std::unique_ptr<TestWindow> window_;

  // Settings whose folders are absolute folders under the test's program folder.
  void WriteAbsoluteFolders() {
    // Values are absolute folders under the program folder ending with /, unlike the relative
    // defaults.
    std::string text = "[Dir Directory]\r\n";
    const char* names[] = {"RACE", "MASTER", "STAFF", "ODDS", "XLS"};
    for (int i = 0; i < 5; ++i)
      text += std::string(kFolderKeys[i]) + "=" + (program_ / names[i]).string() + "/\r\n";
    WriteFile(ini_, text);
  }
  fs::path RaceRoot() const { return program_ / "RACE"; }

  TestWindow& Open() { return OpenWith(link_); }
  // Builds the window from the settings file, starts it (which calls JVInit once), and shows it; a
  // window that is never exposed only warns.
  TestWindow& OpenWith(JvLink& link) {
    window_ = std::make_unique<TestWindow>(LoadSettings(ini_, program_), link);
    window_->Start();
    window_->PlaceAndShow();
    if (!QTest::qWaitForWindowExposed(window_.get())) qWarning("window not exposed");
    return *window_;
  }
  // Looks a widget up by object name; a missing one ends the run with qFatal.
  template <typename T>
  T* Find(const QString& name) const {
    T* w = window_->findChild<T*>(name);
    if (!w) qFatal("no widget %s", qPrintable(name));
    return w;
  }
  QStringList Column(QTreeWidget* list, int column) const {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(column);
    return out;
  }
  void Click(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    QVERIFY(item);
    // Scrolls the row into view first, so its rectangle lies inside the viewport when its centre
    // is clicked.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }
  // Check boxes and radio buttons take clicks on their indicator and label only.
  void Tick(QAbstractButton* button) {
    // Clicks 6 pixels in from the left at half height, on the indicator.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  }
  // Each change refreshes the date list; month index 0 means every month, so index n is month n.
  void ChooseYearAndMonth(const QString& year, int month) {
    Find<QLineEdit>("Text1")->setText(year);
    Find<QComboBox>("Combo4")->setCurrentIndex(month);
  }
  // Runs a verb against the window's own settings file; a non-zero exit only warns, and stdout is
  // returned either way.
  std::string RunCli(std::vector<std::string> args) {
    std::vector<std::string> all = {"corvane"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--settings");
    all.push_back(ini_.string());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    std::ostringstream out, err;
    const int code = RunVerb(ParseCommandLine(static_cast<int>(argv.size()), argv.data()), out, err);
    if (code != 0) qWarning("verb failed: %s", err.str().c_str());
    return out.str();
  }

 private slots:
  // Runs before each test slot; link_ is replaced by a fresh FakeJvLink so counts and the onInit
  // hook do not carry over.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    program_ = fs::path(dir_->path().toStdString());
    ini_ = program_ / "Corvane2.ini";
    link_ = FakeJvLink();
    link_.savePath = program_.string();
  }
  // The window is closed before the folder goes, so its exit save still has a folder to write
  // into.
  void cleanup() {
    if (window_) {
      window_->close();
      window_.reset();
    }
    dir_.reset();
  }

  // With no settings file the window creates one and starts on tab 2, the settings tab.
  void startWithoutSettingsOpensOnTheSettingsTabWithDefaultFolders() {
    TestWindow& w = Open();
    QVERIFY(fs::exists(ini_));
    QCOMPARE(Find<QTabWidget>("SSTab1")->currentIndex(), 2);
    const char* names[] = {"RACE", "MASTER", "STAFF", "ODDS"};
    for (int i = 0; i < 4; ++i)
      QCOMPARE(Find<QLineEdit>(QString("TextSET_%1").arg(i))->text(),
               QString("C/Keiba/JRA-VAN/%1/").arg(names[i]));
    QCOMPARE(Find<QLineEdit>("TextSET_4")->text(), QString("C/Keiba/XLS/"));
    // The box shows the text; the folder itself lies under the program folder.
    QCOMPARE(Utf8(Find<QLineEdit>("TextSET_0")->toolTip()), w.CurrentSettings().DirDen);
    QVERIFY(w.CurrentSettings().DirDen.starts_with(program_.string()));
    QVERIFY(w.messages.isEmpty());
  }

  // The export tab, index 0, comes up when the default race folder exists under the program
  // folder.
  void startWithTheRaceFolderPresentOpensOnTheExportTab() {
    fs::create_directories(program_ / "C/Keiba/JRA-VAN/RACE");
    Open();
    QCOMPARE(Find<QTabWidget>("SSTab1")->currentIndex(), 0);
  }

  void captionsAndInitialValues() {
    TestWindow& w = Open();
    // The version is the build's, from the one place that sets it.
    QCOMPARE(w.windowTitle(), QString("Corvane for JRA-VAN ver " CORVANE_VERSION " ( xlsx )"));
    auto* tabs = Find<QTabWidget>("SSTab1");
    QCOMPARE(tabs->tabText(0), QString("データエクセル出力"));
    QCOMPARE(tabs->tabText(1), QString("データダウンロード"));
    QCOMPARE(tabs->tabText(2), QString("初期設定"));
    // Year and month start at today's; the month index equals the month because index 0 is the
    // all-months entry.
    QCOMPARE(Find<QLineEdit>("Text1")->text(), QString::number(QDate::currentDate().year()));
    QCOMPARE(Find<QComboBox>("Combo4")->currentIndex(), QDate::currentDate().month());
    QVERIFY(Find<QRadioButton>("Option1_1")->isChecked());
    QVERIFY(Find<QRadioButton>("Option3_0")->isChecked());
    auto* progress = Find<QProgressBar>("ProgressBar1");
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->value(), 100);
    QCOMPARE(Find<QPushButton>("Command1")->text(), QString("閉じる"));
    QCOMPARE(Find<QPushButton>("CommandExcel_6")->text(), QString("Nevrilo仔馬"));
    QCOMPARE(Find<QPushButton>("OKButton")->text(), QString("設定保存"));
    QCOMPARE(Find<QCheckBox>("Check2")->text(),
             QString(" オッズ表形式\n 頭数固定出力\n１８頭未満有効"));
    // CheckBATAI_1 stays disabled until CheckBATAI_0 is ticked.
    QVERIFY(!Find<QCheckBox>("CheckBATAI_1")->isEnabled());
    auto* races = Find<QTreeWidget>("ListView2");
    QCOMPARE(races->columnCount(), 10);
    QCOMPARE(races->headerItem()->text(3), QString("特別 (クラス)"));
    QCOMPARE(races->headerItem()->text(9), QString("開催日"));
    QCOMPARE(Find<QTreeWidget>("ListView1")->headerItem()->text(0), QString("開催日"));
    QCOMPARE(w.findChildren<QLabel*>(QRegularExpression("^StatusPanel_")).size(), 3);
    QVERIFY(!Find<QPushButton>("CommandDL_0")->text().isEmpty());
    QCOMPARE(link_.inits, 1);
    QCOMPARE(link_.settingsDialogs, 0);  // the save folder exists
  }

  void comboContents() {
    Open();
    auto items = [this](const char* name) {
      QStringList out;
      auto* combo = Find<QComboBox>(name);
      for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
      return out;
    };
    // Hours run from 07 to 16, minutes go in fives, the before-start list has 19 steps from 00 to
    // 90, and months begin with the all-months entry.
    const QStringList hours = items("Combo1");
    QCOMPARE(hours.size(), 10);
    QCOMPARE(hours.first(), QString("07"));
    QCOMPARE(hours.last(), QString("16"));
    const QStringList minutes = items("Combo2");
    QCOMPARE(minutes.size(), 12);
    QCOMPARE(minutes[1], QString("05"));
    QCOMPARE(minutes.last(), QString("55"));
    const QStringList before = items("Combo3");
    QCOMPARE(before.size(), 19);
    QCOMPARE(before.first(), QString("00 分前"));
    QCOMPARE(before.last(), QString("90 分前"));
    const QStringList months = items("Combo4");
    QCOMPARE(months.size(), 13);
    QCOMPARE(months.first(), QString("全月"));
    QCOMPARE(months[1], QString("01月分"));
    QCOMPARE(months.last(), QString("12月分"));
  }

  void savedOptionsComeBackAndOutOfRangeValuesAreHeld() {
    // The stored hour, minute and start values are combo indices.
    WriteFile(ini_, "[Excel]\r\nExcelView=1\r\nExcelSiki2=1\r\n[Option]\r\nOdzTime=1\r\n"
                    "OdzHour=15\r\nOdzMinute=3\r\nOdzStart=18\r\nRaceBatai=1\r\nRaceZogen=1\r\n"
                    "StaffDir=1\r\n");
    Open();
    QVERIFY(Find<QRadioButton>("Option2_1")->isChecked());
    QVERIFY(Find<QCheckBox>("Check1_2")->isChecked());
    QVERIFY(!Find<QCheckBox>("Check1_0")->isChecked());
    QVERIFY(Find<QRadioButton>("Option3_1")->isChecked());
    QCOMPARE(Find<QComboBox>("Combo1")->currentText(), QString("16"));  // 15 held to the last
    // Minute index 3 selects 15, and start index 18 the last entry, 90 分前.
    QCOMPARE(Find<QComboBox>("Combo2")->currentText(), QString("15"));
    QCOMPARE(Find<QComboBox>("Combo3")->currentText(), QString("90 分前"));
    // RaceBatai=1 enables and ticks the second check box, as a tick of the first does.
    QVERIFY(Find<QCheckBox>("CheckBATAI_1")->isEnabled());
    QVERIFY(Find<QCheckBox>("CheckBATAI_1")->isChecked());
    QVERIFY(Find<QCheckBox>("CheckSTF")->isChecked());
  }

  void yearAndMonthFillTheDateListNewestFirst() {
    WriteAbsoluteFolders();
    WriteRace(RaceRoot(), "20240106", "06", "01");
    WriteRace(RaceRoot(), "20240107", "06", "01");
    WriteRace(RaceRoot(), "20240113", "30", "01");  // no JRA course: no date
    WriteRace(RaceRoot(), "20240203", "05", "01");
    Open();
    ChooseYearAndMonth("2024", 1);
    auto* dates = Find<QTreeWidget>("ListView1");
    // Month 1 lists January's two days, newest first.
    QCOMPARE(Column(dates, 0), (QStringList{"20240107", "20240106"}));
    Find<QComboBox>("Combo4")->setCurrentIndex(0);
    QCOMPARE(Column(dates, 0), (QStringList{"20240203", "20240107", "20240106"}));
    // The spin control's up arrow goes back a year.
    QTest::mouseClick(Find<QWidget>("UpDown1_up"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>("Text1")->text(), QString("2023"));
    // 2023 has no data.
    QCOMPARE(dates->topLevelItemCount(), 0);
    QTest::mouseClick(Find<QWidget>("UpDown1_down"), Qt::LeftButton);
    QCOMPARE(dates->topLevelItemCount(), 3);
    // Full-width digits are no year; the spin arrow makes them half-width again.
    Find<QLineEdit>("Text1")->setText("２０２５");
    QCOMPARE(dates->topLevelItemCount(), 0);
    QTest::mouseClick(Find<QWidget>("UpDown1_up"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>("Text1")->text(), QString("2024"));
    QCOMPARE(dates->topLevelItemCount(), 3);
  }

  void clickingADateFillsTickedRacesInCourseAndRaceOrder() {
    WriteAbsoluteFolders();
    WriteRace(RaceRoot(), "20240526", "08", "01");
    WriteRace(RaceRoot(), "20240526", "05", "11", "ダービー", "A", "999", "1540");
    WriteRace(RaceRoot(), "20240526", "05", "02");
    Open();
    ChooseYearAndMonth("2024", 5);
    auto* races = Find<QTreeWidget>("ListView2");
    Click(Find<QTreeWidget>("ListView1"), 0);
    // Rows sort by course code and then race number, not in the order the files were written.
    QCOMPARE(Column(races, 8), (QStringList{"202405260502", "202405260511", "202405260801"}));
    QCOMPARE(Column(races, 0), (QStringList{"東京", "東京", "京都"}));
    QCOMPARE(races->topLevelItem(1)->text(2), QString("G1"));
    QCOMPARE(races->topLevelItem(1)->text(3), QString("ダービー"));
    QCOMPARE(races->topLevelItem(1)->text(6), QString("15:40"));
    // Every row starts ticked.
    for (int i = 0; i < 3; ++i) QCOMPARE(races->topLevelItem(i)->checkState(0), Qt::Checked);

    // A click anywhere on a row toggles its tick; the window's rows follow.
    Click(races, 1);
    QCOMPARE(races->topLevelItem(1)->checkState(0), Qt::Unchecked);
    QVERIFY(!window_->RaceRowAt(1).ticked);
    Click(races, 1);
    QVERIFY(window_->RaceRowAt(1).ticked);
    // CommandCHK_0 unticks every row and CommandCHK_1 ticks them all again.
    QTest::mouseClick(Find<QPushButton>("CommandCHK_0"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) QCOMPARE(races->topLevelItem(i)->checkState(0), Qt::Unchecked);
    QTest::mouseClick(Find<QPushButton>("CommandCHK_1"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) QVERIFY(window_->RaceRowAt(i).ticked);
    // Unticking through the window's interface updates the tree's check box as well.
    window_->UntickRace(2);
    QCOMPARE(races->topLevelItem(2)->checkState(0), Qt::Unchecked);

    // The command line lists the same rows.
    QStringList dateLines = Q(RunCli({"dates", "--year", "2024", "--month", "5"})).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(dateLines, Column(Find<QTreeWidget>("ListView1"), 0));
    const QStringList raceLines = Q(RunCli({"races", "--date", "20240526"})).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(raceLines.size(), races->topLevelItemCount());
    for (int i = 0; i < raceLines.size(); ++i) {
      QStringList cells;
      for (int c = 0; c < 10; ++c) cells << races->topLevelItem(i)->text(c);
      // Each CLI line must equal the row's ten cells joined by tabs.
      QCOMPARE(raceLines[i], cells.join('\t'));
    }
  }

  void fileKindsEnableTheirButtonsAndListTheirOwnDays() {
    WriteAbsoluteFolders();
    WriteRace(RaceRoot(), "20240526", "05", "11");
    WriteSpecial(RaceRoot(), "20240602", "05", "11");
    Open();
    ChooseYearAndMonth("2024", 0);
    Click(Find<QTreeWidget>("ListView1"), 0);
    QCOMPARE(Find<QTreeWidget>("ListView2")->topLevelItemCount(), 1);
    auto enabled = [this] {
      QList<int> on;
      for (int i = 0; i < 14; ++i)
        if (Find<QPushButton>(QString("CommandExcel_%1").arg(i))->isEnabled()) on << i;
      return on;
    };
    // On the default meeting kind, buttons 0, 1, 9 and 10 are disabled; 11 to 13 are enabled for
    // all three kinds.
    QCOMPARE(enabled(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 11, 12, 13}));
    Tick(Find<QRadioButton>("Option1_0"));
    QCOMPARE(enabled(), (QList<int>{0, 1, 11, 12, 13}));
    // Changing the kind clears the race list and lists only that kind's own days.
    QCOMPARE(Find<QTreeWidget>("ListView2")->topLevelItemCount(), 0);
    QCOMPARE(Column(Find<QTreeWidget>("ListView1"), 0), QStringList{"20240602"});
    Click(Find<QTreeWidget>("ListView1"), 0);
    QCOMPARE(Find<QTreeWidget>("ListView2")->topLevelItem(0)->text(4), QString("30"));  // "030" in the record
    Tick(Find<QRadioButton>("Option1_2"));
    // The store has no odds files, so the date list is empty.
    QCOMPARE(enabled(), (QList<int>{8, 9, 10, 11, 12, 13}));
    QCOMPARE(Find<QTreeWidget>("ListView1")->topLevelItemCount(), 0);
  }

  void saveButtonAsksAndCreatesFolders() {
    TestWindow& w = Open();
    auto* race = Find<QLineEdit>("TextSET_0");
    race->setText(Q((program_ / "data" / "race").string()));
    w.answer = true;
    QTest::mouseClick(Find<QPushButton>("OKButton"), Qt::LeftButton);
    // Only the race box was changed, but the other four relative defaults do not exist either, so
    // all five folders are asked about.
    QCOMPARE(w.questions.size(), 5);
    const QString text = Q((program_ / "data" / "race").string() + "/");
    // The stored and asked-about text gets a trailing /.
    QCOMPARE(w.questions[0], text + "フォルダが見つかりません\n" + text + "フォルダを作成しますか");
    QVERIFY(fs::is_directory(program_ / "data" / "race"));
    QVERIFY(fs::is_directory(program_ / "C/Keiba/XLS"));
    QCOMPARE(Q(ReadIniValue(ini_, "Dir Directory", "DirDen")), text);
    QCOMPARE(Q(ReadIniValue(ini_, "Dir Directory", "DirUma")), QString("C/Keiba/JRA-VAN/MASTER/"));
    // The save button also writes StaffDir, here 0.
    QCOMPARE(Q(ReadIniValue(ini_, "Option", "StaffDir")), QString("0"));

    // Declined: stored empty; the box keeps what was typed.
    w.questions.clear();
    w.answer = false;
    race->setText("elsewhere");
    QTest::mouseClick(Find<QPushButton>("OKButton"), Qt::LeftButton);
    QCOMPARE(w.questions.size(), 1);
    QCOMPARE(Q(ReadIniValue(ini_, "Dir Directory", "DirDen")), QString());
    QCOMPARE(race->text(), QString("elsewhere"));
    QVERIFY(!fs::exists(program_ / "elsewhere"));

    // A folder that cannot be made is reported and not stored.
    WriteFile(program_ / "blocked", "file");
    race->setText("blocked/race");
    w.answer = true;
    QTest::mouseClick(Find<QPushButton>("OKButton"), Qt::LeftButton);
    // The failure message uses the text as typed, with a trailing /.
    QCOMPARE(w.messages.last(), QString("blocked/race/フォルダを作成できませんでした"));
    QCOMPARE(w.icons.last(), MessageIcon::Critical);
    QCOMPARE(Q(ReadIniValue(ini_, "Dir Directory", "DirDen")), QString());

    // The picker fills the box only; nothing is stored until the save button.
    w.pickResult = Q((program_ / "picked").string() + "/");
    QTest::mouseClick(Find<QPushButton>("CommandSET_1"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>("TextSET_1")->text(), w.pickResult);
    QCOMPARE(Q(ReadIniValue(ini_, "Dir Directory", "DirUma")), QString("C/Keiba/JRA-VAN/MASTER/"));
  }

  void optionControlsAndTheExitSave() {
    // Only DirDen is in the file, with a window position far off the screen.
    WriteFile(ini_, "[Dir Directory]\r\nDirDen=Keep/\r\n[Preview Window]\r\nMainTop=-300\r\n"
                    "MainLeft=-450\r\n");
    TestWindow& w = Open();
    // A position saved off the screen comes back at 0.
    QCOMPARE(w.pos(), QPoint(0, 0));
    Tick(Find<QCheckBox>("Check1_1"));
    Tick(Find<QCheckBox>("Check2"));
    Tick(Find<QRadioButton>("Option2_1"));
    Tick(Find<QRadioButton>("Option3_2"));
    Find<QComboBox>("Combo1")->setCurrentIndex(3);
    Find<QComboBox>("Combo3")->setCurrentIndex(18);
    Tick(Find<QCheckBox>("CheckHose_1"));
    auto* batai0 = Find<QCheckBox>("CheckBATAI_0");
    auto* batai1 = Find<QCheckBox>("CheckBATAI_1");
    Tick(batai0);
    QVERIFY(batai1->isEnabled());
    Tick(batai1);
    QCOMPARE(w.CurrentSettings().RaceZogen, 1);
    Tick(batai0);  // off again: clears and disables the second
    QVERIFY(!batai1->isEnabled());
    QVERIFY(!batai1->isChecked());
    QCOMPARE(w.CurrentSettings().RaceZogen, 0);
    Tick(batai0);
    // Ticking CheckSTF changes CommandDL_2's caption as well as StaffDir.
    const QString dl2 = Find<QPushButton>("CommandDL_2")->text();
    Tick(Find<QCheckBox>("CheckSTF"));
    QCOMPARE(w.CurrentSettings().StaffDir, 1);
    QVERIFY(Find<QPushButton>("CommandDL_2")->text() != dl2);
    // The current settings follow the ticks at once, before any save.
    QCOMPARE(w.CurrentSettings().ExcelSiki[1], 1);
    QCOMPARE(w.CurrentSettings().OdzTime, 2);

    w.move(150, 90);
    // Command1 closes the window, and the close writes the options, the version and the position.
    QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    const Settings back = LoadSettings(ini_, program_);
    QCOMPARE(back.ExcelSiki[1], 1);
    QCOMPARE(back.ExcelSiki[0], 0);
    QCOMPARE(back.OdzTosu, 1);
    QCOMPARE(back.ExcelView, 1);
    QCOMPARE(back.OdzTime, 2);
    // Combo indices are saved as they are: 3 for the hour and 18 for the start.
    QCOMPARE(back.OdzHour, 3);
    QCOMPARE(back.OdzStart, 18);
    QCOMPARE(back.HoseYurai, 1);
    QCOMPARE(back.RaceBatai, 1);
    QCOMPARE(back.RaceZogen, 0);
    QCOMPARE(Q(ReadIniValue(ini_, "Corvane", "Version")), QString(CORVANE_VERSION));
    const WindowPosition pos = ReadWindowPosition(ini_);
    // Stored in twips, 1440 per inch: at 96 dpi, 150 pixels become 2250.
    QCOMPARE(pos.leftTwips, 150 * 1440 / w.logicalDpiX());
    QCOMPARE(pos.topTwips, 90 * 1440 / w.logicalDpiY());
    // Folders and StaffDir are the save button's; the exit leaves them.
    QCOMPARE(Q(ReadIniValue(ini_, "Dir Directory", "DirDen")), QString("Keep/"));
    QCOMPARE(Q(ReadIniValue(ini_, "Option", "StaffDir")), QString());
  }

  void closingMinimisedKeepsTheSavedPosition() {
    WriteFile(ini_, "[Preview Window]\r\nMainTop=1500\r\nMainLeft=3000\r\n");
    TestWindow& w = Open();
    w.setWindowState(Qt::WindowMinimized);
    w.close();
    // A minimised window leaves the saved position alone, though the version is still written.
    QCOMPARE(ReadWindowPosition(ini_).topTwips, 1500);
    QCOMPARE(ReadWindowPosition(ini_).leftTwips, 3000);
    QCOMPARE(Q(ReadIniValue(ini_, "Corvane", "Version")), QString(CORVANE_VERSION));
  }

  void jvLinkStartUpFailures() {
    // An init error together with a save folder that does not exist.
    link_.initCode = -103;
    link_.savePath = (program_ / "no-archive").string();
    TestWindow& w = Open();
    // The link's dialog opens once during start-up.
    QCOMPARE(link_.settingsDialogs, 1);
    QCOMPARE(w.messages, QStringList{"JvInitエラー:-103"});
    QCOMPARE(w.icons.first(), MessageIcon::Critical);
    QVERIFY(w.isVisible());  // the window still comes up
    // The help menu's last item opens the link's dialog again.
    QMenu* help = w.findChild<QMenu*>("MenuHelp");
    QVERIFY(help);
    help->actions().last()->trigger();
    QCOMPARE(link_.settingsDialogs, 2);
  }

  void exportButtonsLockRunAndRestore() {
    WriteAbsoluteFolders();
    WriteRace(RaceRoot(), "20240526", "05", "11");
    TestWindow& w = Open();
    ChooseYearAndMonth("2024", 5);
    Click(Find<QTreeWidget>("ListView1"), 0);
    auto* progress = Find<QProgressBar>("ProgressBar1");
    // A part-filled bar and a status text, so the test can see what the export leaves behind.
    progress->setValue(30);
    w.SetStatusText(1, "12 秒");
    const ExportWriterEntry* entry = ExportWriterForButton(2);
    QVERIFY(entry);
    QTest::mouseClick(Find<QPushButton>("CommandExcel_2"), Qt::LeftButton);
    // Without a real writer for button 2 the click ends in the not-available message. Either way
    // the bar ends full and every control is enabled again.
    if (!entry->writer) {
      QCOMPARE(w.messages.last(), Q(WriterNotAvailableMessage(*entry)));
      QCOMPARE(w.icons.last(), MessageIcon::Critical);
    }
    QCOMPARE(progress->value(), progress->maximum());
    QVERIFY(Find<QGroupBox>("Frame1")->isEnabled());
    QVERIFY(Find<QTreeWidget>("ListView2")->isEnabled());
    QVERIFY(Find<QPushButton>("CommandExcel_2")->isEnabled());
    QVERIFY(Find<QPushButton>("CommandDL_0")->isEnabled());
  }

  void aWindowExportLocksTheTabAndOpensWhatItSaved() {
    WriteAbsoluteFolders();
    WriteRace(RaceRoot(), "20240526", "05", "11");
    WriteRace(RaceRoot(), "20240526", "05", "12");
    TestWindow& w = Open();
    // Button 2 runs FakeExport::Write under this entry instead of the table's writer.
    const ExportWriterEntry entry{"race", 2, "開催レース", ListKind::Meeting, &FakeExport::Write};
    w.writer = &entry;
    FakeExport::window = &w;
    FakeExport::fail = false;
    FakeExport::saved = program_ / "XLS" / "2024" / "20240526東京RA.xlsx";
    ChooseYearAndMonth("2024", 5);
    Click(Find<QTreeWidget>("ListView1"), 0);
    QTest::mouseClick(Find<QPushButton>("CommandExcel_2"), Qt::LeftButton);
    // While the writer ran, the export tab and the downloads were disabled and both rows were
    // visible to it.
    QVERIFY(FakeExport::tabLocked);
    QVERIFY(FakeExport::downloadsLocked);
    QCOMPARE(FakeExport::rowsSeen, 2);
    // The writer unticked row 0 through the window, and the tree shows it.
    QCOMPARE(Find<QTreeWidget>("ListView2")->topLevelItem(0)->checkState(0), Qt::Unchecked);
    auto* progress = Find<QProgressBar>("ProgressBar1");
    QCOMPARE(progress->maximum(), 7);
    // The writer left 3 of 7; the bar ends at its maximum.
    QCOMPARE(progress->value(), 7);
    QVERIFY(Find<QWidget>("ListView2")->isEnabled());
    // The saved workbook is opened once, as a local file URL.
    QCOMPARE(w.opened, QList<QUrl>{QUrl::fromLocalFile(Q(FakeExport::saved.string()))});
    // The line under the progress bar names what was saved; its button opens the folder.
    QCOMPARE(Find<QLabel>("ExportStatus")->text(), QString("保存: 20240526東京RA.xlsx"));
    auto* openFolder = Find<QPushButton>("OpenOutputFolder");
    QVERIFY(openFolder->isEnabled());
    QTest::mouseClick(openFolder, Qt::LeftButton);
    // The folder button opens the saved file's parent folder.
    QCOMPARE(w.opened.last(), QUrl::fromLocalFile(Q((program_ / "XLS" / "2024").string())));

    // A failure the writer does not handle: a critical message, nothing opened, tab back.
    w.opened.clear();
    FakeExport::fail = true;
    QTest::mouseClick(Find<QPushButton>("CommandExcel_2"), Qt::LeftButton);
    QCOMPARE(w.messages.last(), QString("「開催レース」の出力に失敗しました\ndisk full"));
    QCOMPARE(w.icons.last(), MessageIcon::Critical);
    QVERIFY(w.opened.isEmpty());
    QVERIFY(Find<QWidget>("Frame7")->isEnabled());
    QVERIFY(Find<QPushButton>("CommandExcel_2")->isEnabled());
    // A failure clears the status line and disables the folder button.
    QCOMPARE(Find<QLabel>("ExportStatus")->text(), QString());
    QVERIFY(!Find<QPushButton>("OpenOutputFolder")->isEnabled());
  }

  void openingAfterAnExportFollowsTheSetting() {
    WriteAbsoluteFolders();
    // OpenAfterExport=0 keeps the saved workbook from being opened.
    WriteIniValue(ini_, "Excel", "OpenAfterExport", "0");
    TestWindow& w = Open();
    const ExportWriterEntry entry{"schedule", 13, "スケジュール", ListKind::Meeting,
                                  &FakeExport::Write};
    w.writer = &entry;
    FakeExport::window = &w;
    FakeExport::fail = false;
    FakeExport::saved = program_ / "Corvane.xlsm";
    QTest::mouseClick(Find<QPushButton>("CommandExcel_13"), Qt::LeftButton);
    // Button 13 runs with no date chosen, so the writer sees no rows.
    QCOMPARE(FakeExport::rowsSeen, 0);
    QVERIFY(w.opened.isEmpty());
  }

  void oneCommandAtATimeAndClosingWaits() {
    TestWindow& w = Open();
    bool exportsOff = false, downloadsOff = false, closedInside = true;
    // The download's JVInit returns -201, so the download ends right after the hook runs.
    link_.initCode = -201;  // the download stops after its JVInit
    link_.onInit = [&] {
      if (link_.inits < 2) return;  // the start-up JVInit
      exportsOff = !Find<QPushButton>("CommandExcel_12")->isEnabled();
      downloadsOff = !Find<QPushButton>("CommandDL_5")->isEnabled() &&
                     !Find<QPushButton>("OKButton")->isEnabled();
      // Closing from inside the download; the checks below show the window stayed visible until
      // the download returned.
      w.close();
      closedInside = !w.isVisible();
    };
    QTest::mouseClick(Find<QPushButton>("CommandDL_0"), Qt::LeftButton);
    QCOMPARE(link_.inits, 2);
    QVERIFY(exportsOff);
    QVERIFY(downloadsOff);
    QVERIFY(!closedInside);  // the close waited for the download
    QVERIFY(!w.isVisible());
    // The exit save still ran once the close went through.
    QCOMPARE(Q(ReadIniValue(ini_, "Corvane", "Version")), QString(CORVANE_VERSION));
  }

  void helpItemsOpenWhatExistsBesideTheProgram() {
    TestWindow& w = Open();
    QMenu* help = w.findChild<QMenu*>("MenuHelp");
    QVERIFY(help);
    QAction* supplement = nullptr;
    for (QAction* a : help->actions())
      if (a->text() == "補足ファイル") supplement = a;
    QVERIFY(supplement);
    supplement->trigger();
    QVERIFY(w.opened.isEmpty());  // a missing supplement fails quietly
    QVERIFY(w.messages.isEmpty());
    WriteFile(program_ / "Corvane補足.txt", "x");
    supplement->trigger();
    QCOMPARE(w.opened.size(), 1);
    // Once the file exists beside the program, it is opened as a local file.
    QCOMPARE(w.opened[0].toLocalFile(), Q((program_ / "Corvane補足.txt").string()));
  }

  // 目次 opens the guide beside the program in the desktop's browser; a copy without its guide
  // says so. The menu holds no entries that lead nowhere.
  void helpContentsOpensTheGuide() {
    TestWindow& w = Open();
    // Addresses pass through to QDesktopServices, whose file handler is the UrlCatcher below.
    w.throughDesktop = true;
    UrlCatcher browser("file");
    QMenu* help = w.findChild<QMenu*>("MenuHelp");
    QVERIFY(help);
    QStringList entries;
    QAction* contents = nullptr;
    for (QAction* a : help->actions()) {
      entries << a->text();
      if (a->text() == "目次") contents = a;
    }
    // The empty texts are separators.
    QCOMPARE(entries, (QStringList{"目次", "", "補足ファイル", "", "JRA-VAN DataLab"}));

    contents->trigger();
    const QString index = Q((program_ / "guide" / "index.html").string());
    // The missing-guide message shows the path with native separators.
    QCOMPARE(w.messages, QStringList{QDir::toNativeSeparators(index) + " が見つかりません"});
    QCOMPARE(w.icons.last(), MessageIcon::Critical);
    QVERIFY(browser.urls.isEmpty());

    // The guide the build lays beside the program.
    fs::create_directories(program_ / "guide");
    // CORVANE_BUILT_GUIDE names the build's guide folder.
    fs::copy_file(fs::path(CORVANE_BUILT_GUIDE) / "index.html", program_ / "guide" / "index.html");
    contents->trigger();
    QCOMPARE(browser.urls.size(), 1);
    const QString opened = browser.urls[0].toLocalFile();
    QVERIFY2(opened.endsWith("guide/index.html"), qPrintable(opened));
    QVERIFY(QFileInfo(opened).isFile());
    // Canonical paths are compared so links in the temporary folder's path do not break the match.
    QCOMPARE(QFileInfo(opened).canonicalFilePath(), QFileInfo(index).canonicalFilePath());
    QCOMPARE(w.messages.size(), 1);
  }

  // A desktop without a browser: the guide's full path in a box instead of silence. The
  // supplement file the menu offers comes with the build.
  void helpWithoutADesktopProgramShowsWhereTheFilesAre() {
    TestWindow& w = Open();
    fs::create_directories(program_ / "guide");
    fs::copy_file(fs::path(CORVANE_BUILT_GUIDE) / "index.html", program_ / "guide" / "index.html");
    w.desktopOpens = false;
    QMenu* help = w.findChild<QMenu*>("MenuHelp");
    QVERIFY(help);
    // The first help entry is 目次.
    help->actions().first()->trigger();
    const QString index = QDir::toNativeSeparators(Q((program_ / "guide" / "index.html").string()));
    QCOMPARE(w.messages,
             QStringList{"利用ガイドを開くプログラムが見つかりません。次の場所を直接開いてください。\n" + index});
    // Shown with the information icon, unlike the missing guide's critical one.
    QCOMPARE(w.icons.last(), MessageIcon::Information);

    // The build puts the supplement beside its guide folder; it must name this version and carry
    // the changes section.
    const fs::path supplement = fs::path(CORVANE_BUILT_GUIDE).parent_path() / u8"Corvane補足.txt";
    QVERIFY(fs::is_regular_file(supplement));
    const QString text = Q(corvane::testing::ReadBytes(supplement));
    QVERIFY2(text.contains("ver " CORVANE_VERSION) && text.contains("この版で変わったこと"),
             qPrintable(text));
  }

  // Qt's own buttons speak Japanese with the translation laid beside the program.
  void qtTranslationMakesStandardButtonsJapanese() {
    // Japanese in either the first argument or the locale is enough; English in both is not.
    QVERIFY(WantsJapaneseQtTexts("ja", QLocale(QLocale::English, QLocale::UnitedStates)));
    QVERIFY(WantsJapaneseQtTexts("en", QLocale(QLocale::Japanese, QLocale::Japan)));
    QVERIFY(!WantsJapaneseQtTexts("en", QLocale(QLocale::English, QLocale::UnitedStates)));

    const fs::path built =
        fs::path(CORVANE_BUILT_GUIDE).parent_path() / "translations" / "qtbase_ja.qm";
    QVERIFY2(fs::is_regular_file(built), "the build lays qtbase_ja.qm beside the program");
    fs::create_directories(program_ / "translations");
    fs::copy_file(built, program_ / "translations" / "qtbase_ja.qm");
    QTranslator translator;
    // Loads qtbase_ja.qm from the translations folder under the given program folder.
    QVERIFY(InstallQtTranslation(*QCoreApplication::instance(), translator, program_));
    QVERIFY(translator.filePath().startsWith(Q(program_.string())));
    QMessageBox box(QMessageBox::Question, "Corvane", "?", QMessageBox::Yes | QMessageBox::No);
    const QString yes = box.button(QMessageBox::Yes)->text();
    const QString no = box.button(QMessageBox::No)->text();
    // Removed after the texts are read, so later tests get Qt's default texts.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(yes.startsWith("はい"), qPrintable(yes));
    QVERIFY2(no.startsWith("いいえ"), qPrintable(no));
  }

  // The default folders are relative: saving them asks first, as for any other folder.
  void savingDefaultFoldersAsksBeforeMakingThem() {
    TestWindow& w = Open();
    w.answer = false;
    QTest::mouseClick(Find<QPushButton>("OKButton"), Qt::LeftButton);
    // Declined for all five folders, from RACE to XLS.
    QCOMPARE(w.questions.size(), 5);
    QCOMPARE(w.questions[0], QString("C/Keiba/JRA-VAN/RACE/フォルダが見つかりません\n"
                                     "C/Keiba/JRA-VAN/RACE/フォルダを作成しますか"));
    QCOMPARE(w.questions[4], QString("C/Keiba/XLS/フォルダが見つかりません\n"
                                     "C/Keiba/XLS/フォルダを作成しますか"));
    QVERIFY(!fs::exists(program_ / "C"));
    w.answer = true;
    QTest::mouseClick(Find<QPushButton>("OKButton"), Qt::LeftButton);
    QVERIFY(fs::is_directory(program_ / "C/Keiba/JRA-VAN/ODDS"));
  }

  // A link that cannot serve: its own message only, and the download tab says it stopped.
  void aFailedJvLinkOpenShowsOneMessage() {
    // An archive link over a folder that does not exist; onFailure shows each failure as one
    // critical message.
    ArchiveJvLink nowhere(program_ / "no-archive");
    TestWindow& w = OpenWith(nowhere);
    nowhere.onFailure = [&w](const std::string& message) {
      w.ShowMessage(message, MessageIcon::Critical, "");
    };
    // Download buttons 0 and 6 each end with one message and the stopped label.
    for (int button : {0, 6}) {
      w.messages.clear();
      QTest::mouseClick(Find<QPushButton>(QString("CommandDL_%1").arg(button)), Qt::LeftButton);
      QCOMPARE(w.messages.size(), 1);
      QVERIFY2(w.messages[0].startsWith("JV-Link の保存フォルダ "), qPrintable(w.messages[0]));
      QCOMPARE(Find<QLabel>("LabelDL_0")->text(), QString("ダウンロード中止"));
      QCOMPARE(Find<QLabel>("LabelDL_1")->text(), QString());
    }
  }

  // After a download the date list shows what it stored; the date shown before stays shown,
  // with the races the user had unticked still unticked.
  void listsRefreshAfterADownload() {
    // One JV-Link file of this week's races (served when later than 1 January of this year).
    const std::string year = TodayText().substr(0, 4);
    const fs::path archive = program_ / "archive";
    std::string file;
    for (const char* race : {"01", "02", "11"}) file += RaceRecord(year + "0105", "06", race);
    WriteFile(archive / "stored" / "RACE" / (year + "0102120000_RA.txt"), file);
    WriteAbsoluteFolders();
    ArchiveJvLink link(archive);
    TestWindow& w = OpenWith(link);
    // All months, so the downloaded day is listed whatever month today is.
    Find<QComboBox>("Combo4")->setCurrentIndex(0);
    auto* dates = Find<QTreeWidget>("ListView1");
    auto* races = Find<QTreeWidget>("ListView2");
    QCOMPARE(dates->topLevelItemCount(), 0);
    // Download 2 stores the races, and the date list refreshes on its own.
    QTest::mouseClick(Find<QPushButton>("CommandDL_2"), Qt::LeftButton);
    QVERIFY2(w.messages.isEmpty(), qPrintable(w.messages.join('|')));
    QCOMPARE(Column(dates, 0), QStringList{Q(year + "0105")});
    Click(dates, 0);
    const QString shown = dates->topLevelItem(0)->text(0);
    QCOMPARE(races->topLevelItemCount(), 3);
    // Row 1 is unticked before the second download, which must keep both the shown date and that
    // tick.
    Click(races, 1);
    QTest::mouseClick(Find<QPushButton>("CommandDL_2"), Qt::LeftButton);
    QCOMPARE(w.Lists().ShownDate(), Utf8(shown));
    QCOMPARE(races->topLevelItemCount(), 3);
    QCOMPARE(races->topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(races->topLevelItem(1)->checkState(0), Qt::Unchecked);
    QVERIFY(!w.RaceRowAt(1).ticked);
  }

  void companionProgramAndTemplateButtons() {
    TestWindow& w = Open();
    QTest::mouseClick(Find<QPushButton>("CommandPDK"), Qt::LeftButton);
    QCOMPARE(w.messages.last(), QString("Zelkoraが見つかりません"));
    QVERIFY(w.started.isEmpty());
    WriteFile(program_ / "Zelkora", "");
    QTest::mouseClick(Find<QPushButton>("CommandPDK"), Qt::LeftButton);
    // Once the file exists, its full path is started.
    QCOMPARE(w.started, QStringList{Q((program_ / "Zelkora").string())});

    QTest::mouseClick(Find<QPushButton>("Command2_1"), Qt::LeftButton);
    QCOMPARE(w.messages.last(), Q(program_.string() + "/Corvane.xlsm が見つかりません"));
    // Messages so far, to show that finding the template adds none.
    const int shown = w.messages.size();
    WriteFile(program_ / "Corvane.xlsm", "");
    QTest::mouseClick(Find<QPushButton>("Command2_1"), Qt::LeftButton);
    QCOMPARE(w.messages.size(), shown);  // found: nothing to say
    QVERIFY(w.opened.isEmpty());  // never opened: the exports rewrite it in place
  }

  // "データベース更新" writes the store into corvane.sqlite beside the settings and says where.
  void databaseButtonWritesTheStoreAndShowsThePath() {
    WriteAbsoluteFolders();
    WriteRace(RaceRoot(), "20240526", "05", "11");
    WriteRace(RaceRoot(), "20240526", "05", "12");
    Open();
    QTest::mouseClick(Find<QPushButton>("CommandDB"), Qt::LeftButton);
    QVERIFY(fs::exists(program_ / "corvane.sqlite"));
    QCOMPARE(Find<QLabel>("LabelDL_1")->text(),
             Q("データベース: " + (program_ / "corvane.sqlite").string()));
    // Both RA files were read.
    QVERIFY(Find<QLabel>("LabelDL_0")->text().startsWith(Q("読み込み 2 ファイル")));
    // The button is enabled again after the write.
    QVERIFY(Find<QPushButton>("CommandDB")->isEnabled());
  }

  // The sample archive downloaded into a store: for each file kind the window's lists and the
  // dates and races verbs show the same rows.
  void sampleStoreListsMatchTheCommandLine() {
    const fs::path archive = program_ / "archive";
    // The archive is stored through downloads 0, 3 and 6 inside a block, so the link and settings
    // are gone before the window opens.
    WriteSampleArchive(SampleOptions{archive, "20240523", std::nullopt});
    WriteAbsoluteFolders();
    {
      const Settings settings = LoadSettings(ini_, program_);
      ArchiveJvLink link(archive);
      RecordingWindow sink;
      WeekRaceList week;
      for (int button : {0, 3, 6})
        RunDownloadCommand(button, link, settings, sink, week, kSoftwareId, "20240523");
    }
    Open();
    auto* dates = Find<QTreeWidget>("ListView1");
    auto* races = Find<QTreeWidget>("ListView2");
    struct KindCase {
      int option;
      const char* kind;
      int month;
    };
    // Each option button with its CLI kind name and a month that has data for it.
    for (const KindCase k : {KindCase{1, "RA", 5}, KindCase{0, "TK", 6}, KindCase{2, "ODDS", 5}}) {
      Tick(Find<QRadioButton>(QString("Option1_%1").arg(k.option)));
      ChooseYearAndMonth("2024", k.month);
      const QStringList cliDates =
          Q(RunCli({"dates", "--year", "2024", "--month", std::to_string(k.month), "--kind", k.kind}))
              .split('\n', Qt::SkipEmptyParts);
      QVERIFY2(!cliDates.isEmpty(), k.kind);
      QCOMPARE(Column(dates, 0), cliDates);
      for (int row = 0; row < dates->topLevelItemCount(); ++row) {
        Click(dates, row);
        const QStringList lines =
            Q(RunCli({"races", "--date", Utf8(cliDates[row]), "--kind", k.kind}))
                .split('\n', Qt::SkipEmptyParts);
        QVERIFY2(!lines.isEmpty(), k.kind);
        QCOMPARE(races->topLevelItemCount(), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
          QStringList cells;
          for (int c = 0; c < 10; ++c) cells << races->topLevelItem(i)->text(c);
          QCOMPARE(cells.join('\t'), lines[i]);
          // Every listed race starts ticked, for every kind.
          QCOMPARE(races->topLevelItem(i)->checkState(0), Qt::Checked);
        }
      }
    }
    // How a downloaded meeting day looks.
    Tick(Find<QRadioButton>("Option1_1"));
    ChooseYearAndMonth("2024", 5);
    Click(dates, 0);
    QDir().mkpath(ScreenshotDir());
    // grab renders the offscreen window into a picture under the screenshot folder.
    QVERIFY(window_->grab().save(ScreenshotDir() + "/main_window_sample_store.png"));
  }

  void aSecondCopyIsRefused() {
    // The lock belongs to a program folder: a second lock on the same folder fails, one on another
    // folder succeeds.
    SingleInstance first(program_), second(program_), elsewhere(program_ / "other");
    QVERIFY(first.Acquire());
    QVERIFY(!second.Acquire());
    QVERIFY(elsewhere.Acquire());  // a copy installed in another folder is another program
  }

  void theLinkSettingsDialogReturnsTheChosenFolder() {
    auto answer = [](const QString& text, bool accept) {
      // singleShot(0) fires once the modal dialog's event loop is running, so activeModalWidget is
      // the dialog.
      QTimer::singleShot(0, [text, accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>("SavePath")->setText(text);
        accept ? dialog->accept() : dialog->reject();
      });
    };
    std::string folder = "/old";
    answer("/new/archive", true);
    QVERIFY(RunJvLinkSettingsDialog(nullptr, folder));
    QCOMPARE(folder, std::string("/new/archive"));
    answer("/ignored", false);
    // Rejecting returns false and leaves the folder as it was.
    QVERIFY(!RunJvLinkSettingsDialog(nullptr, folder));
    QCOMPARE(folder, std::string("/new/archive"));
  }

  // The pictures of the user guide: each tab on the sample week, the folders given relative to
  // the program folder as a user would write them. scripts/guide-pictures.sh copies them.
  void screenshotsOfEachTab() {
    const fs::path archive = program_ / "sample-archive";
    WriteSampleArchive(SampleOptions{archive, "20240523", std::nullopt});
    {
      std::string text = "[Dir Directory]\r\n";
      const char* names[] = {"RACE", "MASTER", "STAFF", "ODDS", "XLS"};
      for (int i = 0; i < 5; ++i)
        text += std::string(kFolderKeys[i]) + "=store/" + names[i] + "/\r\n";
      WriteFile(ini_, text);
      const Settings settings = LoadSettings(ini_, program_);
      ArchiveJvLink link(archive);
      RecordingWindow sink;
      WeekRaceList week;
      // Download 3 alone fills the store for the pictures.
      QVERIFY(RunDownloadCommand(3, link, settings, sink, week, kSoftwareId, "20240523"));
    }
    TestWindow& w = Open();
    ChooseYearAndMonth("2024", 5);
    Click(Find<QTreeWidget>("ListView1"), 0);
    QVERIFY(Find<QTreeWidget>("ListView2")->topLevelItemCount() > 0);
    const RaceRow first = w.RaceRowAt(0);
    // Status texts as a user might see them, set by hand for the pictures.
    w.SetStatusText(0, first.columns[0] + " " + first.columns[1] + "R");
    w.SetStatusText(1, "3 秒");
    w.SetDownloadLabel(0, "ダウンロード終了");
    QDir().mkpath(ScreenshotDir());
    auto* tabs = Find<QTabWidget>("SSTab1");
    const char* names[] = {"tab-export", "tab-download", "tab-settings"};
    for (int i = 0; i < 3; ++i) {
      tabs->setCurrentIndex(i);
      // No text cursor blinking in a folder box of the picture.
      if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
      // Lets the tab change and the cleared focus paint before the grab.
      QCoreApplication::processEvents();
      const QString file = ScreenshotDir() + QString("/%1.png").arg(names[i]);
      // Highest compression: the pictures are committed with the guide.
      QVERIFY(w.grab().save(file, "PNG", 0));
    }
  }
};

}  // namespace corvane

// QTEST_MAIN creates the QApplication and runs each private slot as a test, with init and cleanup
// around each; the moc include serves the Q_OBJECT classes in this file.
QTEST_MAIN(corvane::MainWindowTest)
#include "main_window_qtest.moc"
