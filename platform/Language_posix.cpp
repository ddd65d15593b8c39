// SPDX-License-Identifier: MIT
#include "platform/Language.h"

uint16_t GetSystemDefaultLangId() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) {
            return LanguageIdFromLocaleName(value);
        }
    }
    return LanguageIdFromLocaleName(QString());
}
