// corvane: with a verb it runs headless on the settings file; without one it opens the window.
// On Windows the window is a program of its own (corvane-window.exe) built from this file.
#include <iostream>

#include "shell/command_line.h"

#ifdef CORVANE_WITH_GUI
#include <QApplication>
#include <QMessageBox>
#include <QTranslator>

#include "jvlink/configured_jv_link.h"
#include "shell/app/jvlink_settings_dialog.h"
#include "shell/app/main_window.h"
#include "shell/app/qt_translation.h"
#include "shell/app/single_instance.h"
#include "shell/settings_file.h"

namespace {

int RunWindow(int argc, char** argv, const corvane::CommandLine& cl) {
  using namespace corvane;
  QApplication app(argc, argv);
  QCoreApplication::processEvents();

  const std::filesystem::path programDir = ProgramDirectory();
  SingleInstance instance(programDir);
  if (!instance.Acquire()) {
    QMessageBox::information(nullptr, MainWindow::Caption(), "実行されています");
    return 0;
  }

  const std::filesystem::path settingsPath =
      cl.settingsFile ? *cl.settingsFile : DefaultSettingsPath(programDir);
  Settings settings = LoadSettings(settingsPath, programDir);
  QTranslator qtTexts;
  if (WantsJapaneseQtTexts(settings.Language, QLocale::system()))
    InstallQtTranslation(app, qtTexts, programDir);

  const ConfiguredJvLink link = OpenConfiguredJvLink(programDir);
  MainWindow window(std::move(settings), *link.link);
  if (link.archive)
    link.archive->settingsDialog = [&window](std::string& folder) {
      return RunJvLinkSettingsDialog(&window, folder);
    };
  const auto showFailure = [&window](const std::string& message) {
    window.ShowMessage(message, MessageIcon::Critical, "");
  };
  if (link.host) link.host->onFailure = showFailure;
  if (link.archive) link.archive->onFailure = showFailure;
  window.Start();
  window.PlaceAndShow();
  return app.exec();
}

}  // namespace
#endif

int main(int argc, char** argv) {
  const corvane::CommandLine cl = corvane::ParseCommandLine(argc, argv);
#ifndef CORVANE_WINDOW_PROGRAM
  // Windows' window program has no console to print a verb's output to: corvane.exe has them.
  if (!cl.verb.empty()) return corvane::RunVerb(cl, std::cout, std::cerr);
#endif
#ifdef CORVANE_WITH_GUI
  return RunWindow(argc, argv, cl);
#else
#ifdef _WIN32
  // ASCII only: the console shows this in its own code page.
  std::cerr << "usage: corvane VERB ... (the window: corvane-window.exe)\n";
#else
  std::cerr << "usage: corvane VERB ... (this build has no window)\n";
#endif
  return 2;
#endif
}
