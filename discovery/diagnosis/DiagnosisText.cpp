// SPDX-License-Identifier: MIT
#include "discovery/diagnosis/DiagnosisText.h"

#include <algorithm>
#include <cstdio>

#include "platform/system/PrintableText.h"
#include "platform/system/Utf8.h"

namespace {

std::string Hex(unsigned value, const char* form) {
    char text[16];
    std::snprintf(text, sizeof text, form, value);
    return text;
}

bool IsPlainShellChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("._-+=:,/@%").find(c) != std::string_view::npos;
}

}  // namespace

std::string EscapedText(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = NextCodePoint(text, pos);
        const bool badByte = c == 0xFFFD && pos == start + 1;
        if (badByte || c < 0x20 || c == 0x7F) {
            out += Hex(static_cast<unsigned char>(text[start]), "\\x%02x");
        } else if (c == '\\') {
            out += "\\\\";
        } else if (IsHiddenOrControl(c)) {
            out += Hex(static_cast<unsigned>(c), "\\u{%04x}");
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::string ShellWord(std::string_view word) {
    if (!word.empty() && std::all_of(word.begin(), word.end(), IsPlainShellChar)) {
        return std::string(word);
    }
    if (EscapedText(word) == word) {
        std::string quoted = "'";
        for (const char c : word) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return quoted + "'";
    }
    std::string quoted = "$'";
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '\'' || c == '\\') {
            quoted += Hex(byte, "\\x%02x");
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}
