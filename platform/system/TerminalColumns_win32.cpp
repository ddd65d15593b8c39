// SPDX-License-Identifier: MIT
#include "platform/system/TerminalColumns.h"

#include <windows.h>

int TerminalColumns(char32_t c) {
    wchar_t units[2];
    int count = 1;
    if (c >= 0x10000) {
        units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        count = 2;
    } else {
        units[0] = static_cast<wchar_t>(c);
    }
    WORD types[2] = {};
    if (!GetStringTypeW(CT_CTYPE3, units, count, types)) {
        return 1;
    }
    if ((types[0] & C3_NONSPACING) != 0) {
        return 0;
    }
    return (types[0] & (C3_FULLWIDTH | C3_IDEOGRAPH)) != 0 ? 2 : 1;
}
