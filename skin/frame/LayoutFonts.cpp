// SPDX-License-Identifier: MIT
#include "skin/frame/LayoutFonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <utility>

#include "platform/Language.h"

namespace {

const char* const kWineTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                        "/usr/share/wine/fonts/tahomabd.ttf"};

struct FaceMapping {
    const char16_t* face;
    QStringList substitutes;
};

// The last resort of every face: DejaVu Sans ships with every Debian desktop.
const QString kLastResort = QStringLiteral("DejaVu Sans");

// 宋体 and SimSun: a Song face of regular weight whose Latin letters are proportional, so that
// "IP" or "7s..." inside a Chinese text read like the rest (the Ming faces of AR PL are light
// and set Latin like a typewriter; they stay as the fallback). Traditional Chinese takes the
// face's traditional forms first.
QStringList SongSubstitutes() {
    const bool traditional = GetUiLanguageIndex() == kLanguageChineseTraditional;
    QStringList song{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK TC")};
    QStringList ming{QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW")};
    if (traditional) {
        std::swap(song[0], song[1]);
        std::swap(ming[0], ming[1]);
    }
    return song + ming + QStringList{kLastResort};
}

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
        {u"宋体", SongSubstitutes()},
        {u"SimSun", SongSubstitutes()},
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
