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

// MS Mincho: the Mincho of the Noto family, regular in weight and with proportional Latin, like
// the Song face of 宋体 (IPAMincho is thin and sets Latin like a typewriter, so that the dots of
// an address read as commas; it stays as the fallback).
QStringList MinchoSubstitutes() {
    return {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAMincho"), kLastResort};
}

// The sans faces (Tahoma, Arial) fall back to one CJK face for the characters they lack, in the
// forms of the layout's language, so that a Chinese or Japanese host name is drawn in one face
// and not in whichever face the system offers for each character.
QString CjkFallback() {
    switch (GetUiLanguageIndex()) {
        case kLanguageChineseTraditional:
            return QStringLiteral("Noto Sans CJK TC");
        case kLanguageJapanese:
            return QStringLiteral("Noto Sans CJK JP");
        default:
            return QStringLiteral("Noto Sans CJK SC");
    }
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
        {u"Tahoma", {kLastResort, CjkFallback()}},
        {u"宋体", SongSubstitutes()},
        {u"SimSun", SongSubstitutes()},
        {u"MS Mincho", MinchoSubstitutes()},
        {u"Arial", {QStringLiteral("Liberation Sans"), kLastResort, CjkFallback()}},
    };
    for (const FaceMapping& mapping : mappings) {
        QFont::insertSubstitutions(QString::fromUtf16(mapping.face), mapping.substitutes);
    }
}

void ApplyLayoutFontRendering(QFont& font) {
    font.setHintingPreference(QFont::PreferVerticalHinting);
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
