// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// The user-interface language: a language index 1..12 derived from the system language, given as
// a Windows language id (primary language in the low 10 bits, sub-language above).

enum LanguageIndex : int {
    kLanguageEnglish = 1,
    kLanguageChineseSimplified = 2,
    kLanguageChineseTraditional = 3,
    kLanguageJapanese = 4,
    kLanguageGerman = 5,
    kLanguageFrench = 6,
    kLanguageRussian = 7,
    kLanguageKorean = 8,
    kLanguagePortuguese = 9,
    kLanguageSpanish = 10,
    kLanguageItalian = 11,
    kLanguageDutch = 12,
};

// Language index of the system language; asks the system at every call.
int GetUiLanguageIndex();

// The system language id: on Linux from the environment's message locale (LC_ALL, LC_MESSAGES,
// LANG, the first one set and not empty), on Windows the system's default language id.
uint16_t GetSystemDefaultLangId();

// Language id for a POSIX locale name such as "zh_HK.UTF-8" or "de_AT@euro"; 0x0409 (English,
// United States) for "C", "POSIX", empty and unknown names.
uint16_t LanguageIdFromLocaleName(const QString& localeName);

// Language index of a language id; ids that are not listed give kLanguageEnglish.
int LanguageIndexFromId(uint16_t languageId);
