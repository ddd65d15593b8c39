// SPDX-License-Identifier: MIT
#include "tools/scan/ScanText.h"

#include "platform/system/LocalCodePage.h"
#include "platform/system/TerminalColumns.h"

bool ActsOnTerminal(char32_t c) {
    const auto within = [c](char32_t low, char32_t high) { return c >= low && c <= high; };
    return c < 0x20 || within(0x7F, 0x9F)                       // C0, DEL, C1
           || c == 0x061C || within(0x200E, 0x200F)             // bidirectional marks
           || within(0x202A, 0x202E) || within(0x2066, 0x2069)  // embeddings, isolates
           || within(0x200B, 0x200D) || within(0x2060, 0x2064)  // zero-width, invisible
           || c == 0x180E || c == 0xFEFF;
}

std::string RecordUtf8(const char (&field)[kRecordTextSize]) {
    return LocalToUtf8(RecordText(field));
}

std::string PrintableText(std::string_view text) {
    std::string printable;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        AppendUtf8(printable, ActsOnTerminal(c) ? U'?' : c);
    }
    return printable;
}

std::size_t TextWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        width += static_cast<std::size_t>(TerminalColumns(NextCodePoint(text, pos)));
    }
    return width;
}
