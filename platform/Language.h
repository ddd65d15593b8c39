// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// The user-interface language: a language index 1..12 derived from the system language, given as
// a Windows language id (primary language in the low 10 bits, sub-language above).

enum LanguageIndex : int {
    LANGUAGE_ENGLISH = 1,
    LANGUAGE_CHINESE_SIMPLIFIED = 2,
    LANGUAGE_CHINESE_TRADITIONAL = 3,
    LANGUAGE_JAPANESE = 4,
    LANGUAGE_GERMAN = 5,
    LANGUAGE_FRENCH = 6,
    LANGUAGE_RUSSIAN = 7,
    LANGUAGE_KOREAN = 8,
    LANGUAGE_PORTUGUESE = 9,
    LANGUAGE_SPANISH = 10,
    LANGUAGE_ITALIAN = 11,
    LANGUAGE_DUTCH = 12,
};

// Language index of the system language; asks the system at every call.
int GetUiLanguageIndex();

// The system language id: on Linux from the environment's message locale (LC_ALL, LC_MESSAGES,
// LANG, the first one set and not empty), on Windows the system's default language id.
uint16_t GetSystemDefaultLangId();

// Language id for a POSIX locale name such as "zh_HK.UTF-8" or "de_AT@euro"; 0x0409 (English,
// United States) for "C", "POSIX", empty and unknown names.
uint16_t LanguageIdFromLocaleName(const QString& localeName);

// Language index of a language id; ids that are not listed give LANGUAGE_ENGLISH.
int LanguageIndexFromId(uint16_t languageId);
