// SPDX-License-Identifier: MIT
#include "skin/frame/LayoutFonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

const char* const kWineTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                        "/usr/share/wine/fonts/tahomabd.ttf"};

struct FaceMapping {
    const char16_t* face;
    QStringList substitutes;
};

// The last resort of every face: DejaVu Sans ships with every Debian desktop.
const QString kLastResort = QStringLiteral("DejaVu Sans");

void LoadWineTahoma() {
    for (const char* file : kWineTahomaFiles) {
        if (QFile::exists(QString::fromLatin1(file))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
    }
}

}  // namespace

void InstallLayoutFonts() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    LoadWineTahoma();
    const FaceMapping mappings[] = {
        {u"Tahoma", {kLastResort}},
        {u"宋体",
         {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"), kLastResort}},
        {u"SimSun", {QStringLiteral("AR PL UMing CN"), kLastResort}},
        {u"MS Mincho", {QStringLiteral("IPAMincho"), kLastResort}},
        {u"Arial", {QStringLiteral("Liberation Sans"), kLastResort}},
    };
    for (const FaceMapping& mapping : mappings) {
        QFont::insertSubstitutions(QString::fromUtf16(mapping.face), mapping.substitutes);
    }
}

bool IsFontFaceInstalled(const QString& face) {
    if (face.isEmpty()) {
        return false;
    }
    if (QFontDatabase::hasFamily(face)) {
        return true;
    }
    const QStringList substitutes = QFont::substitutes(face);
    for (const QString& substitute : substitutes) {
        if (QFontDatabase::hasFamily(substitute)) {
            return true;
        }
    }
    return false;
}
