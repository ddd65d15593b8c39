// SPDX-License-Identifier: MIT
#include "platform/system/LocalCodePage.h"

#include "platform/system/Utf8.h"

// Devices of today send UTF-8; a text that is well-formed UTF-8 is hardly ever meant as
// anything else, while the older devices' code page texts are rarely well-formed UTF-8.
std::string LocalToUtf8(std::string_view text) {
    return IsWellFormedUtf8(text) ? std::string(text) : CodePageToUtf8(text);
}
