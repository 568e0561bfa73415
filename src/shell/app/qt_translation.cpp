/*
 * Decides whether Qt's built-in texts should be Japanese and loads Qt's translation file into a
 * translator. It tries the translations folder beside the program first, then Qt's own
 * translations path. The translator is installed on the application only after one of those loads
 * succeeds.
 */
#include "shell/app/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace corvane {

// Either condition is enough: Language=ja on an English system, or any setting on a Japanese
// system, both give true.
bool WantsJapaneseQtTexts(std::string_view language, const QLocale& system) {
  return language == "ja" || system.language() == QLocale::Japanese;
}

bool InstallQtTranslation(QCoreApplication& app, QTranslator& translator,
                          const std::filesystem::path& programDir) {
  const QString name = QString::fromUtf8(kQtTranslationName.data(),
                                         static_cast<qsizetype>(kQtTranslationName.size()));
  const QString beside =
      QDir(QString::fromStdU16String(programDir.u16string()))
          .filePath(QString::fromUtf8(kQtTranslationFolder.data(),
                                      static_cast<qsizetype>(kQtTranslationFolder.size())));
  // The copy beside the program first: a portable folder or the Windows zip has no other.
  if (!translator.load(name, beside) &&
      !translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return app.installTranslator(&translator);
}

}  // namespace corvane
