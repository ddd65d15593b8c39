// SPDX-License-Identifier: MIT
#include "platform/system/TerminalColumns.h"

#include <locale.h>
#include <wchar.h>

int TerminalColumns(char32_t c) {
    // Made once and kept: a UTF-8 character type for this thread's call alone, so that the
    // width does not depend on the locale the user runs the program in.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (utf8 == locale_t{}) {
        return 1;
    }
    const locale_t previous = uselocale(utf8);
    const int width = wcwidth(static_cast<wchar_t>(c));
    uselocale(previous);
    return width < 0 ? 1 : width;
}
