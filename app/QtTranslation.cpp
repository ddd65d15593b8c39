// SPDX-License-Identifier: MIT
#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/Language.h"

namespace {

QString QtTranslationName(int languageIndex) {
    switch (languageIndex) {
        case kLanguageChineseSimplified:
            return QStringLiteral("qtbase_zh_CN");
        case kLanguageChineseTraditional:
            return QStringLiteral("qtbase_zh_TW");
        case kLanguageJapanese:
            return QStringLiteral("qtbase_ja");
        case kLanguageGerman:
            return QStringLiteral("qtbase_de");
        default:
            return QString();
    }
}

// The system's copy of Qt's translations, or the program's own where it carries them (the
// Windows build: no system copy is there).
QString QtTranslationsFolder() {
    const QString carried = QStringLiteral(":/qt-translations");
    return QDir(carried).exists() ? carried : QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// The program's translation of the layout's language.
QString ProgramTranslationName(int languageIndex) {
    switch (languageIndex) {
        case kLanguageChineseSimplified:
            return QStringLiteral("lumisca_zh_CN");
        case kLanguageChineseTraditional:
            return QStringLiteral("lumisca_zh_TW");
        case kLanguageJapanese:
            return QStringLiteral("lumisca_ja");
        default:
            return QString();
    }
}

bool InstallTranslation(const QString& name, const QString& folder) {
    if (name.isEmpty()) {
        return false;
    }
    // Owned by the application object, so it lasts as long as anything it translates.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace

bool InstallQtTranslation(int languageIndex) {
    return InstallTranslation(QtTranslationName(languageIndex), QtTranslationsFolder());
}

bool InstallProgramTranslation(int languageIndex) {
    return InstallTranslation(ProgramTranslationName(languageIndex), QStringLiteral(":/i18n"));
}
