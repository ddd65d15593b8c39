// SPDX-License-Identifier: MIT
#include "platform/Language.h"

#include <QByteArray>

#include <string_view>

namespace {

constexpr uint16_t kEnglishUnitedStates = 0x0409;

struct LocaleLanguage {
    std::string_view locale;  // language, language_TERRITORY, or either with .codeset/@modifier
    uint16_t languageId;
};

// POSIX locale names to Windows language ids. A name without a territory takes the language's
// default sub-language.
constexpr LocaleLanguage kLocaleLanguages[] = {
    {"en", 0x0409},          {"en_US", 0x0409}, {"en_GB", 0x0809},
    {"en_AU", 0x0C09},       {"en_CA", 0x1009}, {"en_NZ", 0x1409},
    {"en_IE", 0x1809},       {"zh", 0x0804},    {"zh_CN", 0x0804},
    {"zh_TW", 0x0404},       {"zh_HK", 0x0C04}, {"zh_SG", 0x1004},
    {"zh_MO", 0x1404},       {"ja", 0x0411},    {"ja_JP", 0x0411},
    {"de", 0x0407},          {"de_DE", 0x0407}, {"de_CH", 0x0807},
    {"de_AT", 0x0C07},       {"de_LU", 0x1007}, {"de_LI", 0x1407},
    {"fr", 0x040C},          {"fr_FR", 0x040C}, {"fr_BE", 0x080C},
    {"fr_CA", 0x0C0C},       {"fr_CH", 0x100C}, {"fr_LU", 0x140C},
    {"fr_MC", 0x180C},       {"ru", 0x0419},    {"ru_RU", 0x0419},
    {"ru_MD", 0x0819},       {"ko", 0x0412},    {"ko_KR", 0x0412},
    {"ko_KR.johab", 0x0812}, {"pt", 0x0416},    {"pt_BR", 0x0416},
    {"pt_PT", 0x0816},       {"es", 0x040A},    {"es_ES@traditional", 0x040A},
    {"es_ES", 0x0C0A},       {"es_MX", 0x080A}, {"es_GT", 0x100A},
    {"es_CR", 0x140A},       {"es_PA", 0x180A}, {"es_DO", 0x1C0A},
    {"es_VE", 0x200A},       {"es_CO", 0x240A}, {"es_PE", 0x280A},
    {"es_AR", 0x2C0A},       {"es_EC", 0x300A}, {"es_CL", 0x340A},
    {"es_UY", 0x380A},       {"es_PY", 0x3C0A}, {"es_BO", 0x400A},
    {"es_SV", 0x440A},       {"es_HN", 0x480A}, {"es_NI", 0x4C0A},
    {"es_PR", 0x500A},       {"es_US", 0x540A}, {"it", 0x0410},
    {"it_IT", 0x0410},       {"it_CH", 0x0810}, {"nl", 0x0413},
    {"nl_NL", 0x0413},       {"nl_BE", 0x0813}, {"pl_PL", 0x0415},
    {"sv_SE", 0x041D},       {"tr_TR", 0x041F}, {"cs_CZ", 0x0405},
    {"el_GR", 0x0408},       {"hu_HU", 0x040E},
};

struct LanguageIdIndex {
    uint16_t languageId;
    int index;
};

// Language ids with their own user-interface language; every other id is English.
constexpr LanguageIdIndex kLanguageIndexes[] = {
    {0x0804, kLanguageChineseSimplified},
    {0x0C04, kLanguageChineseSimplified},
    {0x1004, kLanguageChineseSimplified},
    {0x1404, kLanguageChineseSimplified},
    {0x0404, kLanguageChineseTraditional},
    {0x0411, kLanguageJapanese},
    {0x0407, kLanguageGerman},
    {0x0807, kLanguageGerman},
    {0x0C07, kLanguageGerman},
    {0x1007, kLanguageGerman},
    {0x1407, kLanguageGerman},
    {0x040C, kLanguageFrench},
    {0x080C, kLanguageFrench},
    {0x0C0C, kLanguageFrench},
    {0x100C, kLanguageFrench},
    {0x140C, kLanguageFrench},
    {0x0419, kLanguageRussian},
    {0x0412, kLanguageKorean},
    {0x0812, kLanguageKorean},
    {0x0416, kLanguagePortuguese},
    {0x0816, kLanguagePortuguese},
    {0x040A, kLanguageSpanish},
    {0x080A, kLanguageSpanish},
    {0x0C0A, kLanguageSpanish},
    {0x100A, kLanguageSpanish},
    {0x140A, kLanguageSpanish},
    {0x180A, kLanguageSpanish},
    {0x1C0A, kLanguageSpanish},
    {0x200A, kLanguageSpanish},
    {0x240A, kLanguageSpanish},
    {0x2C0A, kLanguageSpanish},
    {0x300A, kLanguageSpanish},
    {0x340A, kLanguageSpanish},
    {0x380A, kLanguageSpanish},
    {0x3C0A, kLanguageSpanish},
    {0x400A, kLanguageSpanish},
    {0x440A, kLanguageSpanish},
    {0x480A, kLanguageSpanish},
    {0x4C0A, kLanguageSpanish},
    {0x500A, kLanguageSpanish},
    {0x0410, kLanguageItalian},
    {0x0810, kLanguageItalian},
    {0x0413, kLanguageDutch},
    {0x0813, kLanguageDutch},
};

const LocaleLanguage* FindLocale(const QByteArray& name) {
    const std::string_view key(name.constData(), static_cast<size_t>(name.size()));
    for (const LocaleLanguage& entry : kLocaleLanguages) {
        if (entry.locale == key) {
            return &entry;
        }
    }
    return nullptr;
}

// The locale name split into its parts, language lower case and territory upper case.
struct LocaleParts {
    QByteArray language;
    QByteArray territory;
    QByteArray codeset;
    QByteArray modifier;
};

LocaleParts SplitLocaleName(QByteArray name) {
    LocaleParts parts;
    const qsizetype at = name.indexOf('@');
    if (at >= 0) {
        parts.modifier = name.mid(at + 1).toLower();
        name.truncate(at);
    }
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0) {
        parts.codeset = name.mid(dot + 1).toLower();
        name.truncate(dot);
    }
    name.replace('-', '_');
    const qsizetype underscore = name.indexOf('_');
    parts.language = name.left(underscore < 0 ? name.size() : underscore).toLower();
    if (underscore >= 0) {
        parts.territory = name.mid(underscore + 1).toUpper();
    }
    return parts;
}

}  // namespace

uint16_t LanguageIdFromLocaleName(const QString& localeName) {
    const LocaleParts parts = SplitLocaleName(localeName.trimmed().toLatin1());
    const QByteArray full =
        parts.language + (parts.territory.isEmpty() ? "" : "_" + parts.territory);
    // Most specific first: with codeset, with modifier, language and territory, language alone.
    const QByteArray candidates[] = {
        parts.codeset.isEmpty() ? QByteArray() : full + "." + parts.codeset,
        parts.modifier.isEmpty() ? QByteArray() : full + "@" + parts.modifier,
        full,
        parts.language,
    };
    for (const QByteArray& candidate : candidates) {
        if (const LocaleLanguage* entry = candidate.isEmpty() ? nullptr : FindLocale(candidate)) {
            return entry->languageId;
        }
    }
    return kEnglishUnitedStates;
}

int LanguageIndexFromId(uint16_t languageId) {
    for (const LanguageIdIndex& entry : kLanguageIndexes) {
        if (entry.languageId == languageId) {
            return entry.index;
        }
    }
    return kLanguageEnglish;
}

int GetUiLanguageIndex() {
    return LanguageIndexFromId(GetSystemDefaultLangId());
}
