/*
 * Shows a modal dialog with a label, an editable folder path, a browse button and OK/Cancel.
 * `folder` changes only on OK with non-empty trimmed text. Every widget is parented to the dialog
 * on the stack, so it goes with it.
 */
#include "shell/app/jvlink_settings_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

bool RunJvLinkSettingsDialog(QWidget* parent, std::string& folder) {
  QDialog dialog(parent);
  dialog.setObjectName("JvLinkSettings");
  dialog.setWindowTitle("JV-Link 設定");
  auto* page = new QVBoxLayout(&dialog);
  page->addWidget(new QLabel("JV-Dataの保存先（アーカイブ）フォルダ", &dialog));
  auto* row = new QHBoxLayout;
  auto* edit = new QLineEdit(QString::fromStdString(folder), &dialog);
  edit->setObjectName("SavePath");
  edit->setMinimumWidth(360);
  auto* browse = new QPushButton("参照", &dialog);
  row->addWidget(edit, 1);
  row->addWidget(browse);
  page->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  page->addWidget(buttons);

  // The lambda captures locals by reference, which holds because exec runs inside this function.
  // Browsing starts at the typed path.
  QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
    const QString chosen =
        QFileDialog::getExistingDirectory(&dialog, "フォルダを選択して下さい。", edit->text());
    if (!chosen.isEmpty()) edit->setText(QDir::toNativeSeparators(chosen));
  });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  if (dialog.exec() != QDialog::Accepted) return false;
  const QString chosen = edit->text().trimmed();
  // Blank text is treated like Cancel: `folder` keeps its old value.
  if (chosen.isEmpty()) return false;
  // The folder is passed back as UTF-8 bytes.
  folder = chosen.toUtf8().toStdString();
  return true;
}

}  // namespace corvane
