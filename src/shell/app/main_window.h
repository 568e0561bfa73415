// frmExcel: the program's one window. Three tabs (export, download, settings), the lists of
// the export tab, a progress bar and a three-panel status bar. It is the AppWindow the
// downloads and sheet writers talk to.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <string>

#include "acquire/jv_link.h"
#include "acquire/week_race_list.h"
#include "core/app_window.h"
#include "shell/race_lists.h"
#include "core/settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvane {

struct ExportWriterEntry;
struct ExportResult;

class MainWindow : public QMainWindow, public AppWindow {
  Q_OBJECT

 public:
  // `link` must outlive the window.
  MainWindow(Settings settings, JvLink& link, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up after construction: JV-Link initialisation (the load event), then every caption
  // and initial value from the settings, and the lists of the current year and month.
  void Start();
  // Places the window where it was last closed, shows it, and turns to the settings tab when
  // none of the race, master and real-time folders exists.
  void PlaceAndShow();

  const Settings& CurrentSettings() const { return settings_; }
  const RaceLists& Lists() const { return lists_; }
  // True while an export or a download runs.
  bool Busy() const { return busy_; }

  // AppWindow
  int RaceRowCount() const override;
  RaceRow RaceRowAt(int index) const override;
  void UntickRace(int index) override;
  void SetProgressMax(int maximum) override;
  void SetProgressValue(int value) override;
  void SetStatusText(int panel, const std::string& text) override;
  void SetDownloadLabel(int index, const std::string& text) override;
  void ShowMessage(const std::string& text, MessageIcon icon, const std::string& title) override;
  void LetEventsThrough() override;
  void PauseMs(int milliseconds) override;

  // The window caption: title, version and the output kind.
  static QString Caption();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

  // What reaches outside the window; tests replace these.
  virtual void ShowMessageBox(const QString& text, MessageIcon icon, const QString& title);
  virtual bool AskYesNo(const QString& text);
  // The folder browser: the chosen folder ending in a separator, or "" when cancelled.
  virtual QString PickFolder(const QString& prompt, const QString& startFolder);
  // Opens a document or address with the desktop's program; false when no program took it.
  virtual bool OpenWithDesktop(const QUrl& url);
  // Starts a program with no arguments (never through a shell).
  virtual bool StartProgram(const QString& program);
  // The writer of an export button (the table of the export commands).
  virtual const ExportWriterEntry* WriterForButton(int button) const;

 private:
  // Building the tabs (main_window_ui.cpp).
  void BuildUi();
  QWidget* BuildExportTab();
  QWidget* BuildDownloadTab();
  QWidget* BuildSettingsTab();
  void BuildMenu();
  void BuildStatusBar();
  void SetInitialValues();

  // The load event: JVInit, the link's settings dialog when its folder is missing, JVClose.
  void InitialiseJvLink();

  // Lists (main_window_handlers.cpp).
  void ShowDateList();
  void ShowRaceList();
  void OnKindClicked(int kind);
  void OnYearChanged(const QString& text);
  void OnMonthChanged(int index);
  void OnSpin(int step);
  void OnDateClicked(QTreeWidgetItem* item);
  void OnRaceClicked(QTreeWidgetItem* item);
  void OnTickAll(bool ticked);

  // Commands.
  void RunCommand(const std::function<void()>& body);
  void UpdateCommandButtons();
  void SetExportTabEnabled(bool enabled);
  void OnExportButton(int button);
  // The export's line under the progress bar: what it saved and replaced, and the folder the
  // open button shows.
  void ShowExportOutcome(const ExportResult& result);
  void OnOpenOutputFolder();
  // After a download that stored record files: the date list again, and the races of the
  // date shown before (with the ticks the user had left off still off).
  void RefreshListsAfterDownload();
  void OnTemplateButton();
  void OnDownloadButton(int button);
  void OnCompanionButton();
  // "データベース更新": the store into the SQL database, progress in the download labels.
  void OnDatabaseButton();

  // Settings tab and option controls.
  void OnPickFolder(int index);
  void OnSaveSettings();
  void OnStaffDirClicked();
  void OnBataiClicked();
  void SyncOptionsFromControls();
  // Mode 0 opens the user guide (guide/index.html beside the program) in the desktop's
  // browser; mode 1 (closing the window) has nothing to close.
  void ShowHelp(int mode);
  QString GuidePath() const;
  void OpenBesideProgram(const QString& fileName);
  // Opens a file of the program folder, or says where it is when no desktop program opens it.
  void OpenOrShowPath(const QString& path, const QString& what);

  int TwipsToPixelsX(int twips) const;
  int TwipsToPixelsY(int twips) const;
  int PixelsToTwipsX(int pixels) const;
  int PixelsToTwipsY(int pixels) const;

  Settings settings_;
  JvLink& link_;
  RaceLists lists_;
  WeekRaceList weekRaces_;
  bool busy_ = false;
  bool closeRequested_ = false;
  bool started_ = false;

  // Export tab.
  QTabWidget* tabs_ = nullptr;
  std::array<QGroupBox*, 8> frames_{};  // Frame1 .. Frame7 at their numbers; [0] unused
  QLineEdit* text1_ = nullptr;
  QWidget* upDown1_ = nullptr;
  QComboBox* combo4_ = nullptr;
  QTreeWidget* listView1_ = nullptr;
  QTreeWidget* listView2_ = nullptr;
  std::array<QPushButton*, 2> command2_{};
  std::array<QPushButton*, 2> commandChk_{};
  std::array<QRadioButton*, 3> option1_{};
  std::array<QRadioButton*, 2> option2_{};
  std::array<QCheckBox*, 5> check1_{};
  QCheckBox* check2_ = nullptr;
  std::array<QPushButton*, 14> commandExcel_{};
  QPushButton* command1_ = nullptr;
  std::array<QRadioButton*, 3> option3_{};
  std::array<QComboBox*, 3> timeCombos_{};  // Combo1, Combo2, Combo3
  QProgressBar* progressBar1_ = nullptr;
  QLabel* exportStatus_ = nullptr;
  QPushButton* openOutputFolder_ = nullptr;
  QString outputFolder_;

  // Download tab.
  std::array<QPushButton*, 10> commandDl_{};
  QPushButton* commandPdk_ = nullptr;
  QPushButton* commandDb_ = nullptr;
  std::array<QLabel*, 2> labelDl_{};

  // Settings tab.
  std::array<QGroupBox*, 5> frameSet_{};
  std::array<QLineEdit*, 5> textSet_{};
  std::array<QPushButton*, 5> commandSet_{};
  QCheckBox* checkStf_ = nullptr;
  std::array<QCheckBox*, 2> checkHose_{};
  std::array<QCheckBox*, 2> checkBatai_{};
  QPushButton* okButton_ = nullptr;
  QPushButton* commandIni_ = nullptr;

  std::array<QLabel*, 3> statusPanels_{};
};

}  // namespace corvane
