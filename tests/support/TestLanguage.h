// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Language.h"

// The user-interface language of a test case, as a locale name ("zh_CN.UTF-8"). Linux reads it
// from LANG at every call, so the case sets LANG and runs. Windows takes the system's language,
// which a program cannot change (under Wine it is the one of LANG when the program started):
// there a case runs only in the run of its language, and the Windows build runs the tests that
// take languages once in each (see tests/gui/app/CMakeLists.txt).
inline bool UseTestLanguage(const char* locale) {
#ifdef _WIN32
    return LanguageIdFromLocaleName(QString::fromLatin1(locale)) == GetSystemDefaultLangId();
#else
    qputenv("LANG", locale);
    return true;
#endif
}
