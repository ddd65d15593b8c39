// SPDX-License-Identifier: MIT
#include "platform/system/LocalCodePage.h"

// The 8-bit text of this system is UTF-8, as Qt takes it on Unix too: nothing to convert.
std::string LocalToUtf8(std::string_view text) {
    return std::string(text);
}
