// SPDX-License-Identifier: MIT
#include "platform/system/PrintableText.h"

#include "platform/system/Utf8.h"

bool IsHiddenOrControl(char32_t c) {
    const auto within = [c](char32_t low, char32_t high) { return c >= low && c <= high; };
    return c < 0x20 || within(0x7F, 0x9F)                          // C0, DEL, C1
           || c == 0x061C || within(0x200E, 0x200F)                // bidirectional marks
           || within(0x202A, 0x202E) || within(0x2066, 0x2069)     // embeddings, isolates
           || within(0x200B, 0x200D) || within(0x2060, 0x2064)     // zero-width, invisible
           || c == 0x180E || c == 0xFEFF || c == 0x00AD            // soft hyphen
           || within(0x2028, 0x2029)                               // line, paragraph separator
           || within(0xFFF9, 0xFFFB) || within(0xE0000, 0xE007F);  // annotation, tags
}

std::string PrintableText(std::string_view text) {
    std::string printable;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        AppendUtf8(printable, IsHiddenOrControl(c) ? U'?' : c);
    }
    return printable;
}
