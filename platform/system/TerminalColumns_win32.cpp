// SPDX-License-Identifier: MIT
#include "platform/system/TerminalColumns.h"

#include <windows.h>

namespace {

// U+3000, the ideographic space: the CJK symbols, kana, Hangul and fullwidth forms lie above it.
constexpr char32_t kFirstEastAsianBlock = 0x3000;

}  // namespace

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
    // A letter with its accent (U+00E5) is typed as nonspacing and alphabetic; only a mark
    // of its own is drawn over the character before it.
    if ((types[0] & C3_NONSPACING) != 0 && (types[0] & C3_ALPHA) == 0) {
        return 0;
    }
    // Windows also calls "fullwidth" the punctuation and Latin letters that its East Asian
    // code pages hold (curly quotes, daggers): terminals draw those in one column.
    const bool wide = (types[0] & C3_IDEOGRAPH) != 0 ||
                      ((types[0] & C3_FULLWIDTH) != 0 && c >= kFirstEastAsianBlock);
    return wide ? 2 : 1;
}
