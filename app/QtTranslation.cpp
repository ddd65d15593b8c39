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

}  // namespace

bool InstallQtTranslation(int languageIndex) {
    const QString name = QtTranslationName(languageIndex);
    if (name.isEmpty()) {
        return false;
    }
    // Owned by the application object, so it lasts as long as anything it translates.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, QtTranslationsFolder()) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
