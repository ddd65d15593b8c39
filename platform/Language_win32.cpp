// SPDX-License-Identifier: MIT
#include <windows.h>

#include "platform/Language.h"

// The system's language, not the user's: the language the layouts were chosen by.
uint16_t GetSystemDefaultLangId() {
    return GetSystemDefaultLangID();
}
