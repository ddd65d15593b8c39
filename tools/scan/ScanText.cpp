// SPDX-License-Identifier: MIT
#include "tools/scan/ScanText.h"

#include "platform/system/LocalCodePage.h"
#include "platform/system/TerminalColumns.h"

std::string RecordUtf8(const char (&field)[kRecordTextSize]) {
    return LocalToUtf8(RecordText(field));
}

std::size_t TextWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        width += static_cast<std::size_t>(TerminalColumns(NextCodePoint(text, pos)));
    }
    return width;
}
