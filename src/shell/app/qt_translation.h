// Qt's own texts (the Yes/No of a question, the folder picker, a dialog's Cancel) in Japanese.
// The program's own texts are Japanese already; only what Qt draws needs its translation file,
// shipped beside the program as translations/qtbase_ja.qm on every platform.
#pragma once

#include <QLocale>
#include <QString>

#include <filesystem>
#include <string_view>

class QCoreApplication;
class QTranslator;

namespace corvane {

inline constexpr std::string_view kQtTranslationFolder = "translations";
inline constexpr std::string_view kQtTranslationName = "qtbase_ja";

// True when Qt's texts should be Japanese: the system speaks Japanese, or the settings say
// Language=ja (the default).
bool WantsJapaneseQtTexts(std::string_view language, const QLocale& system);

// Loads qtbase_ja.qm from the translations folder beside the program (Qt's own translations
// folder when the copy beside the program is missing) into `translator` and installs it.
// False when no translation file could be loaded: Qt's texts then stay English.
bool InstallQtTranslation(QCoreApplication& app, QTranslator& translator,
                          const std::filesystem::path& programDir);

}  // namespace corvane
