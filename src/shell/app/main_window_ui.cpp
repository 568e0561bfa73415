// The widgets of the main window, their captions and their fixed contents.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "acquire/download_commands.h"
#include "sheets/model/sheet_excel.h"
#include "shell/app/main_window.h"
#include "shell/export_commands.h"

namespace corvane {
namespace {

// For example, Named("Command2", 1) gives "Command2_1".
QString Named(const char* base, int index) { return QString("%1_%2").arg(base).arg(index); }

// Creates a widget with its object name. The requires check calls setText only on types that have
// it, and a default (null) caption leaves the text untouched.
template <typename W>
W* Make(QWidget* parent, const QString& name, const QString& caption = {}) {
  auto* w = new W(parent);
  w->setObjectName(name);
  if constexpr (requires { w->setText(caption); })
    if (!caption.isNull()) w->setText(caption);
  return w;
}

QGroupBox* Frame(QWidget* parent, const QString& name, const QString& caption) {
  auto* box = new QGroupBox(caption, parent);
  box->setObjectName(name);
  return box;
}

// Compact layouts: the window keeps its fixed size.
template <typename L>
L* Tight(L* layout, int margin = 4, int spacing = 3) {
  // Margins and spacing are in pixels, 4 and 3 unless given.
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

// One race-list column: its header, its starting width in twips (converted by TwipsToPixelsX) and
// its header alignment.
struct Column {
  const char* header;
  int twips;
  Qt::Alignment align;
};

// Ten columns, in the same order as kRaceAlign in the handlers. Column 8 (ファイル) is the key
// RefreshListsAfterDownload uses to restore ticks.
constexpr Column kRaceColumns[] = {
    {"馬場", 800, Qt::AlignLeft},           {"Ｒ", 500, Qt::AlignHCenter},
    {"条件", 800, Qt::AlignHCenter},         {"特別 (クラス)", 1650, Qt::AlignLeft},
    {"頭数", 600, Qt::AlignHCenter},         {"距離", 800, Qt::AlignHCenter},
    {"発走", 800, Qt::AlignHCenter},         {"開催日", 1200, Qt::AlignHCenter},
    {"ファイル", 1500, Qt::AlignHCenter},   {"開催日", 1500, Qt::AlignHCenter},
};

// Indexed like textSet_, commandSet_ and the folder prompts in OnPickFolder.
const char* const kFolderCaptions[] = {
    "レースデータ保存先",
    "マスタデータ保存先",
    "非蓄積スタッフデータ保存先（騎手および調教師データ開催分のみ使用）",
    "速報データ保存先",
    "EXCELファイル保存先",
};

}  // namespace

void MainWindow::BuildUi() {
  // The tabs are added in the order export, download, settings, which gives them indexes 0, 1 and
  // 2.
  tabs_ = Make<QTabWidget>(this, "SSTab1");
  tabs_->addTab(BuildExportTab(), "データエクセル出力");
  tabs_->addTab(BuildDownloadTab(), "データダウンロード");
  tabs_->addTab(BuildSettingsTab(), "初期設定");
  setCentralWidget(tabs_);
  BuildMenu();
  BuildStatusBar();
  // A fixed single border with no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The size is given in twips (1/1440 inch) and converted for the screen. The Tight layouts keep
  // the contents inside it.
  setFixedSize(TwipsToPixelsX(10815), TwipsToPixelsY(8205));
  setWindowTitle(Caption());
}

QWidget* MainWindow::BuildExportTab() {
  auto* tab = new QWidget;
  auto* page = Tight(new QVBoxLayout(tab));

  // Year, month and dates.
  frames_[1] = Frame(tab, "Frame1", "年度別");
  // The year field's text is set later, by SetInitialValues. Its textChanged signal is connected
  // only at the end of this method.
  text1_ = Make<QLineEdit>(frames_[1], "Text1");
  // The year in MS P Gothic where the system has it (Windows in Japanese); elsewhere in the
  // window's own face. A face the system lacks is not left to font matching: under Wine it
  // matched a face without digits, and the year was a black box.
  QFont yearFont = font();
  const QString yearFace = QStringLiteral("ＭＳ Ｐゴシック");
  if (QFontDatabase::hasFamily(yearFace)) yearFont.setFamilies({yearFace});
  // The point size is set on both paths, whether or not the face was found.
  yearFont.setPointSizeF(9.75);
  text1_->setFont(yearFont);
  text1_->setAlignment(Qt::AlignCenter);
  // Yellow on black, set by style sheet so it holds on every widget style.
  text1_->setStyleSheet("QLineEdit { color: yellow; background: black; }");
  text1_->setFixedWidth(48);
  // A plain widget holding both arrows, so SetExportTabEnabled can grey them together.
  upDown1_ = Make<QWidget>(frames_[1], "UpDown1");
  {
    auto* arrows = Tight(new QVBoxLayout(upDown1_), 0, 0);
    auto* up = Make<QToolButton>(upDown1_, "UpDown1_up");
    up->setArrowType(Qt::UpArrow);
    auto* down = Make<QToolButton>(upDown1_, "UpDown1_down");
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) b->setFixedSize(16, 11);
    arrows->addWidget(up);
    arrows->addWidget(down);
    // Up passes -1 and down +1 to SpinYearText.
    connect(up, &QToolButton::clicked, this, [this] { OnSpin(-1); });
    connect(down, &QToolButton::clicked, this, [this] { OnSpin(1); });
  }
  combo4_ = Make<QComboBox>(frames_[1], "Combo4");
  // Index 0 (全月) stands for every month, and indexes 1 to 12 for the months. OnMonthChanged passes
  // the index on unchanged. Months are zero-padded, so 1 becomes "01月分".
  combo4_->addItem("全月");
  for (int m = 1; m <= 12; ++m) combo4_->addItem(QString("%1月分").arg(m, 2, 10, QChar('0')));
  {
    auto* row = Tight(new QHBoxLayout(frames_[1]));
    row->addWidget(text1_);
    row->addWidget(upDown1_);
    row->addWidget(combo4_, 1);
  }

  QFont listFont = font();
  listFont.setPointSizeF(10);
  listView1_ = Make<QTreeWidget>(tab, "ListView1");
  listView1_->setFont(listFont);
  listView1_->setRootIsDecorated(false);
  listView1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listView1_->setColumnCount(1);
  listView1_->setHeaderLabels({"開催日"});
  // The single date column starts 1100 twips wide.
  listView1_->setColumnWidth(0, TwipsToPixelsX(1100));

  listView2_ = Make<QTreeWidget>(tab, "ListView2");
  listView2_->setFont(listFont);
  listView2_->setRootIsDecorated(false);
  // Focus and selection run across the whole row, matching the row-wide click that toggles a tick.
  listView2_->setAllColumnsShowFocus(true);
  listView2_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Headers, widths and alignments all come from kRaceColumns, in its order.
  listView2_->setColumnCount(10);
  {
    QStringList headers;
    for (const Column& c : kRaceColumns) headers << QString::fromUtf8(c.header);
    listView2_->setHeaderLabels(headers);
    for (int i = 0; i < 10; ++i) {
      listView2_->setColumnWidth(i, TwipsToPixelsX(kRaceColumns[i].twips));
      listView2_->headerItem()->setTextAlignment(i, kRaceColumns[i].align | Qt::AlignVCenter);
    }
  }

  // List ticks and the template workbook.
  frames_[3] = Frame(tab, "Frame3", "リストチェック");
  {
    auto* grid = Tight(new QGridLayout(frames_[3]));
    // Index 0 resets Excel and index 1 opens Corvane.xlsm. Row 1 holds the off and on tick
    // buttons.
    const char* excel[] = {"エクセル解除", "Corvane.xlsm"};
    const char* chk[] = {"オフ", "オン"};
    for (int i = 0; i < 2; ++i) {
      command2_[i] = Make<QPushButton>(frames_[3], Named("Command2", i), excel[i]);
      commandChk_[i] = Make<QPushButton>(frames_[3], Named("CommandCHK", i), chk[i]);
      grid->addWidget(command2_[i], 0, i);
      grid->addWidget(commandChk_[i], 1, i);
    }
    // ResetExcel is called directly, not through RunCommand. The button is greyed during a command
    // by UpdateCommandButtons instead.
    connect(command2_[0], &QPushButton::clicked, this, [] { ResetExcel(); });
    connect(command2_[1], &QPushButton::clicked, this, [this] { OnTemplateButton(); });
    // These only change ticks, so UpdateCommandButtons leaves them enabled during a command.
    connect(commandChk_[0], &QPushButton::clicked, this, [this] { OnTickAll(false); });
    connect(commandChk_[1], &QPushButton::clicked, this, [this] { OnTickAll(true); });
  }

  // File kind.
  frames_[4] = Frame(tab, "Frame4", "ファイル読込");
  {
    auto* box = Tight(new QVBoxLayout(frames_[4]), 4, 1);
    auto* group = new QButtonGroup(frames_[4]);
    const char* captions[] = {"特別ファイル", "開催ファイル", "速報オッズ"};
    for (int i = 0; i < 3; ++i) {
      option1_[i] = Make<QRadioButton>(frames_[4], Named("Option1", i), captions[i]);
      // Each button's id equals its index, and OnKindClicked casts that id to ListKind.
      group->addButton(option1_[i], i);
      box->addWidget(option1_[i]);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { OnKindClicked(id); });
  }

  // Odds display form.
  frames_[5] = Frame(tab, "Frame5", "オッズ表示");
  {
    auto* row = Tight(new QHBoxLayout(frames_[5]), 4, 1);
    auto* group = new QButtonGroup(frames_[5]);
    const char* captions[] = {"表形式", "一覧"};
    for (int i = 0; i < 2; ++i) {
      option2_[i] = Make<QRadioButton>(frames_[5], Named("Option2", i), captions[i]);
      group->addButton(option2_[i], i);
      row->addWidget(option2_[i]);
    }
    // ExcelView 0 is 表形式 and 1 is 一覧, the same values SyncOptionsFromControls reads back.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { settings_.ExcelView = id; });
  }

  // Odds kinds.
  frames_[6] = Frame(tab, "Frame6", "オッズ式別");
  {
    auto* grid = Tight(new QGridLayout(frames_[6]), 4, 1);
    const char* captions[] = {"馬連", "ワイド", "馬単", "３連複", "３連単"};
    for (int i = 0; i < 5; ++i) {
      check1_[i] = Make<QCheckBox>(frames_[6], Named("Check1", i), captions[i]);
      // Five boxes in rows of three: 馬連, ワイド and 馬単 fill column 0; ３連複 and ３連単 fill rows 0 and 1
      // of column 1. Check2 takes row 3 across both columns.
      grid->addWidget(check1_[i], i % 3, i / 3);
      connect(check1_[i], &QCheckBox::clicked, this,
              [this, i](bool on) { settings_.ExcelSiki[i] = on ? 1 : 0; });
    }
    check2_ = Make<QCheckBox>(frames_[6], "Check2",
                              " オッズ表形式\n 頭数固定出力\n１８頭未満有効");
    grid->addWidget(check2_, 3, 0, 1, 2);
    connect(check2_, &QCheckBox::clicked, this, [this](bool on) { settings_.OdzTosu = on; });
  }

  // Real-time odds read time.
  frames_[2] = Frame(tab, "Frame2", "速報オッズ読込時間指定");
  {
    auto* grid = Tight(new QGridLayout(frames_[2]), 4, 1);
    auto* group = new QButtonGroup(frames_[2]);
    const char* captions[] = {"最新", "指定時間", "発走"};
    for (int i = 0; i < 3; ++i) {
      option3_[i] = Make<QRadioButton>(frames_[2], Named("Option3", i), captions[i]);
      group->addButton(option3_[i], i);
      grid->addWidget(option3_[i], i, 0);
    }
    // OdzTime is 0 for 最新, 1 for 指定時間 and 2 for 発走.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { settings_.OdzTime = id; });
    for (int i = 0; i < 3; ++i)
      timeCombos_[i] = Make<QComboBox>(frames_[2], QString("Combo%1").arg(i + 1));
    // The hour runs from 07 to 16 (ten items), the minute from 00 to 55 in steps of 5 (twelve
    // items), and the minutes before the start from 00 to 90 (nineteen items).
    for (int h = 7; h <= 16; ++h) timeCombos_[0]->addItem(QString("%1").arg(h, 2, 10, QChar('0')));
    for (int m = 0; m <= 55; m += 5)
      timeCombos_[1]->addItem(QString("%1").arg(m, 2, 10, QChar('0')));
    for (int m = 0; m <= 90; m += 5)
      timeCombos_[2]->addItem(QString("%1 分前").arg(m, 2, 10, QChar('0')));
    // The hour and minute belong to 指定時間, the minutes before the start to 発走.
    grid->addWidget(timeCombos_[0], 1, 1);
    grid->addWidget(timeCombos_[1], 1, 2);
    grid->addWidget(timeCombos_[2], 2, 1, 1, 2);
    // The settings keep the item index, not the time. For example, OdzHour 3 is 10 o'clock and
    // OdzMinute 6 is 30 minutes. Each lambda holds a pointer into settings_, which lives as long
    // as the window and its connections.
    int* fields[] = {&settings_.OdzHour, &settings_.OdzMinute, &settings_.OdzStart};
    for (int i = 0; i < 3; ++i)
      connect(timeCombos_[i], &QComboBox::activated, this,
              [field = fields[i]](int index) { *field = index; });
  }

  // Export buttons.
  frames_[7] = Frame(tab, "Frame7", "エクセル出力");
  {
    auto* grid = Tight(new QGridLayout(frames_[7]), 4, 2);
    // Each button sits at row button/2, column button%2; for example, button 5 goes to row 2,
    // column 1. UpdateCommandButtons uses all 14 slots, so the table must fill button numbers 0 to
    // 13, which take rows 0 to 6.
    for (const ExportWriterEntry& e : ExportWriters()) {
      const int i = e.button;
      commandExcel_[i] =
          Make<QPushButton>(frames_[7], Named("CommandExcel", i), QString::fromUtf8(e.caption.data(), static_cast<int>(e.caption.size())));
      grid->addWidget(commandExcel_[i], i / 2, i % 2);
      connect(commandExcel_[i], &QPushButton::clicked, this, [this, i] { OnExportButton(i); });
    }
    command1_ = Make<QPushButton>(frames_[7], "Command1", "閉じる");
    // Row 7, column 1 is the first slot after the fourteen export buttons.
    grid->addWidget(command1_, 7, 1);
    connect(command1_, &QPushButton::clicked, this, [this] { close(); });
  }

  progressBar1_ = Make<QProgressBar>(tab, "ProgressBar1");
  // OnExportButton reads this bar's maximum and passes it to RunExport.
  progressBar1_->setTextVisible(false);
  progressBar1_->setFixedHeight(14);

  // What the last export saved, and a way to its folder.
  exportStatus_ = Make<QLabel>(tab, "ExportStatus");
  // Plain text, so file names are never read as markup.
  exportStatus_->setTextFormat(Qt::PlainText);
  exportStatus_->setWordWrap(true);  // a note of a replaced workbook takes a second line
  openOutputFolder_ = Make<QPushButton>(tab, "OpenOutputFolder", "フォルダを開く");
  // Stays off until an export saves something (see ShowExportOutcome).
  openOutputFolder_->setEnabled(false);
  connect(openOutputFolder_, &QPushButton::clicked, this, [this] { OnOpenOutputFolder(); });

  // Arrangement: year and dates at the left, options in two columns, the export buttons at
  // the right; the race list across the whole width below, the progress bar at the bottom.
  auto* top = Tight(new QHBoxLayout, 0, 4);
  auto* left = Tight(new QVBoxLayout, 0, 3);
  left->addWidget(frames_[1]);
  left->addWidget(listView1_, 1);
  auto* middle = Tight(new QVBoxLayout, 0, 3);
  middle->addWidget(frames_[4]);
  middle->addWidget(frames_[5]);
  middle->addWidget(frames_[3]);
  middle->addStretch(1);
  auto* options = Tight(new QVBoxLayout, 0, 3);
  options->addWidget(frames_[6]);
  options->addWidget(frames_[2]);
  options->addStretch(1);
  auto* right = Tight(new QVBoxLayout, 0, 3);
  right->addWidget(frames_[7]);
  right->addStretch(1);
  top->addLayout(left, 0);
  top->addLayout(middle, 0);
  top->addLayout(options, 1);
  top->addLayout(right, 0);
  // The date list is capped at the year frame's preferred width, so the left column is no wider
  // than that frame.
  listView1_->setMaximumWidth(frames_[1]->sizeHint().width());
  page->addLayout(top, 0);
  page->addWidget(listView2_, 1);
  page->addWidget(progressBar1_);
  auto* outcome = Tight(new QHBoxLayout, 0, 4);
  outcome->addWidget(exportStatus_, 1);
  outcome->addWidget(openOutputFolder_, 0);
  page->addLayout(outcome);

  connect(text1_, &QLineEdit::textChanged, this, [this](const QString& t) { OnYearChanged(t); });
  // Unlike the time combos, this signal also fires on changes made in code, so setting the month
  // from the settings also reloads the lists.
  connect(combo4_, &QComboBox::currentIndexChanged, this, [this](int i) { OnMonthChanged(i); });
  connect(listView1_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { OnDateClicked(item); });
  connect(listView2_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { OnRaceClicked(item); });
  return tab;
}

QWidget* MainWindow::BuildDownloadTab() {
  auto* tab = new QWidget;
  auto* page = Tight(new QVBoxLayout(tab), 10, 5);
  auto* grid = Tight(new QGridLayout, 0, 4);
  for (int i = 0; i < 10; ++i) {
    // Made without a caption. Button 2's caption comes from DownloadButtonCaption in
    // OnStaffDirClicked.
    commandDl_[i] = Make<QPushButton>(tab, Named("CommandDL", i));
    commandDl_[i]->setMinimumHeight(30);
    grid->addWidget(commandDl_[i], i, 0);
    // The index goes to OnDownloadButton as is; for button 9, that method skips the list refresh.
    connect(commandDl_[i], &QPushButton::clicked, this, [this, i] { OnDownloadButton(i); });
  }
  page->addLayout(grid);
  commandPdk_ = Make<QPushButton>(tab, "CommandPDK",
                                  "過去データおよび詳細データはZelkoraでダウンロードしてください");
  commandPdk_->setMinimumHeight(32);
  // UpdateCommandButtons never disables this button, so the companion program can be started while
  // a command runs.
  connect(commandPdk_, &QPushButton::clicked, this, [this] { OnCompanionButton(); });
  page->addWidget(commandPdk_);
  commandDb_ = Make<QPushButton>(tab, "CommandDB", "データベース更新");
  commandDb_->setMinimumHeight(30);
  connect(commandDb_, &QPushButton::clicked, this, [this] { OnDatabaseButton(); });
  page->addWidget(commandDb_);
  for (int i = 0; i < 2; ++i) {
    // Labels 0 and 1 are the targets of SetDownloadLabel. Their text can be selected and copied.
    labelDl_[i] = Make<QLabel>(tab, Named("LabelDL", i));
    labelDl_[i]->setFrameShape(QFrame::Panel);
    labelDl_[i]->setFrameShadow(QFrame::Sunken);
    labelDl_[i]->setMinimumHeight(24);
    labelDl_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    page->addWidget(labelDl_[i]);
  }
  page->addStretch(1);
  return tab;
}

QWidget* MainWindow::BuildSettingsTab() {
  auto* tab = new QWidget;
  auto* page = Tight(new QVBoxLayout(tab), 8, 4);
  for (int i = 0; i < 5; ++i) {
    // Index i ties together the frame caption, the folder field, the browse button, the prompt in
    // OnPickFolder and FolderField in the settings.
    frameSet_[i] = Frame(tab, Named("FrameSET", i), kFolderCaptions[i]);
    auto* row = Tight(new QHBoxLayout(frameSet_[i]));
    textSet_[i] = Make<QLineEdit>(frameSet_[i], Named("TextSET", i));
    commandSet_[i] = Make<QPushButton>(frameSet_[i], Named("CommandSET", i), "参照");
    row->addWidget(textSet_[i], 1);
    row->addWidget(commandSet_[i]);
    connect(commandSet_[i], &QPushButton::clicked, this, [this, i] { OnPickFolder(i); });
    page->addWidget(frameSet_[i]);
  }

  auto* options = Tight(new QHBoxLayout, 0, 6);
  auto* staff = Frame(tab, "FrameSTF", "非蓄積スタッフデータ（騎手および調教師）");
  checkStf_ = Make<QCheckBox>(staff, "CheckSTF", "開催分のみ使用（更新時に旧データを自動削除）");
  Tight(new QVBoxLayout(staff))->addWidget(checkStf_);
  // The change reaches settings_.StaffDir at once, while the folder fields wait for 設定保存.
  connect(checkStf_, &QCheckBox::clicked, this, [this] { OnStaffDirClicked(); });

  auto* hose = Frame(tab, "FrameHose", "馬毎成績に表示する　（Zelkoraにてデータをダウンロード）");
  {
    auto* box = Tight(new QVBoxLayout(hose));
    checkHose_[0] = Make<QCheckBox>(hose, Named("CheckHose", 0), "競走馬市場取引価格情報");
    checkHose_[1] = Make<QCheckBox>(hose, Named("CheckHose", 1), "馬名の意味由来情報");
    box->addWidget(checkHose_[0]);
    box->addWidget(checkHose_[1]);
    // Both write settings_ directly when clicked; no save is needed for them to take effect in the
    // running window.
    connect(checkHose_[0], &QCheckBox::clicked, this, [this](bool on) { settings_.HoseSijyo = on; });
    connect(checkHose_[1], &QCheckBox::clicked, this, [this](bool on) { settings_.HoseYurai = on; });
  }
  auto* batai = Frame(tab, "FrameBATAI", "開催レース出力（１２コーナー順位→馬体重増減に変更）");
  {
    auto* box = Tight(new QVBoxLayout(batai));
    checkBatai_[0] = Make<QCheckBox>(batai, Named("CheckBATAI", 0), "１コーナー順位→馬体重");
    checkBatai_[1] = Make<QCheckBox>(batai, Named("CheckBATAI", 1), "２コーナー順位→増減");
    box->addWidget(checkBatai_[0]);
    box->addWidget(checkBatai_[1]);
    // The first box goes through OnBataiClicked so that the second box and RaceZogen follow it.
    connect(checkBatai_[0], &QCheckBox::clicked, this, [this] { OnBataiClicked(); });
    connect(checkBatai_[1], &QCheckBox::clicked, this, [this](bool on) { settings_.RaceZogen = on; });
  }
  auto* leftOptions = Tight(new QVBoxLayout, 0, 4);
  leftOptions->addWidget(staff);
  leftOptions->addWidget(hose);
  auto* rightOptions = Tight(new QVBoxLayout, 0, 4);
  rightOptions->addWidget(batai);
  rightOptions->addStretch(1);
  auto* buttons = Tight(new QHBoxLayout, 0, 8);
  buttons->addStretch(1);
  commandIni_ = Make<QPushButton>(tab, "CommandINI", "設定ファイル");
  okButton_ = Make<QPushButton>(tab, "OKButton", "設定保存");
  for (QPushButton* b : {commandIni_, okButton_}) {
    b->setMinimumSize(110, 30);
    buttons->addWidget(b);
  }
  rightOptions->addLayout(buttons);
  options->addLayout(leftOptions, 1);
  options->addLayout(rightOptions, 1);
  page->addLayout(options);
  connect(okButton_, &QPushButton::clicked, this, [this] { OnSaveSettings(); });
  // Opens the settings file itself with the desktop's program. The settings held in memory are not
  // reread afterwards here.
  connect(commandIni_, &QPushButton::clicked, this, [this] {
    OpenWithDesktop(QUrl::fromLocalFile(QString::fromStdU16String(settings_.SettingsPath.u16string())));
  });
  page->addStretch(1);
  return tab;
}

void MainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  // A top-level action with no menu beneath it; it closes the window like the 閉じる button.
  QAction* closeAction = bar->addAction("閉じる(&X)");
  closeAction->setObjectName("MenuClose");
  connect(closeAction, &QAction::triggered, this, [this] { close(); });

  QMenu* help = bar->addMenu("ヘルプ(&H)");
  help->setObjectName("MenuHelp");
  help->addAction("目次", this, [this] { ShowHelp(0); });
  help->addSeparator();
  help->addAction("補足ファイル", this, [this] { OpenBesideProgram("Corvane補足.txt"); });
  help->addSeparator();
  // Opens JV-Link's own settings dialog through the link the window holds.
  help->addAction("JRA-VAN DataLab", this, [this] { link_.JVSetUIProperties(); });
}

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar1");
  // No size grip, since the window's size is fixed.
  bar->setSizeGripEnabled(false);
  // Panel widths in twips, 10000 in all.
  const int widths[] = {3300, 3400, 3300};
  for (int i = 0; i < 3; ++i) {
    statusPanels_[i] = Make<QLabel>(bar, Named("StatusPanel", i));
    statusPanels_[i]->setFrameShape(QFrame::Panel);
    statusPanels_[i]->setFrameShadow(QFrame::Sunken);
    statusPanels_[i]->setFixedWidth(TwipsToPixelsX(widths[i]));
    bar->addWidget(statusPanels_[i]);
  }
}

}  // namespace corvane
