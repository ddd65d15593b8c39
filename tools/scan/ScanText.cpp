// SPDX-License-Identifier: MIT
#include "tools/scan/ScanText.h"

#include "platform/system/LocalCodePage.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct SequenceForm {
    std::size_t length;
    // The allowed range of the second byte; later bytes are always 0x80 to 0xBF.
    unsigned char secondLow, secondHigh;
    char32_t leadBits;
};

// Well-formed UTF-8 by its lead byte; length 0 for a byte that starts no sequence.
SequenceForm FormOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF, lead & 0x1Fu};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF, lead & 0x0Fu};
    }
    if (lead == 0xED) {  // not the surrogates
        return {3, 0x80, 0x9F, lead & 0x0Fu};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF, lead & 0x0Fu};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF, lead & 0x07u};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF, lead & 0x07u};
    }
    if (lead == 0xF4) {  // nothing above U+10FFFF
        return {4, 0x80, 0x8F, lead & 0x07u};
    }
    return {0, 0, 0, 0};
}

}  // namespace

bool ActsOnTerminal(char32_t c) {
    const auto within = [c](char32_t low, char32_t high) { return c >= low && c <= high; };
    return c < 0x20 || within(0x7F, 0x9F)                       // C0, DEL, C1
           || c == 0x061C || within(0x200E, 0x200F)             // bidirectional marks
           || within(0x202A, 0x202E) || within(0x2066, 0x2069)  // embeddings, isolates
           || within(0x200B, 0x200D) || within(0x2060, 0x2064)  // zero-width, invisible
           || c == 0x180E || c == 0xFEFF;
}

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const SequenceForm form = FormOf(lead);
    if (form.length == 0 || pos + form.length > text.size()) {
        ++pos;
        return kReplacement;
    }
    char32_t c = form.leadBits;
    for (std::size_t i = 1; i < form.length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        const unsigned char low = i == 1 ? form.secondLow : 0x80;
        const unsigned char high = i == 1 ? form.secondHigh : 0xBF;
        if (next < low || next > high) {
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3Fu);
    }
    pos += form.length;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string RecordUtf8(const char (&field)[kRecordTextSize]) {
    const std::string local = LocalToUtf8(RecordText(field));
    std::string text;
    for (std::size_t pos = 0; pos < local.size();) {
        AppendUtf8(text, NextCodePoint(local, pos));
    }
    return text;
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
        // Counted as UTF-16 code units, as the table has always been padded.
        width += NextCodePoint(text, pos) > 0xFFFF ? 2 : 1;
    }
    return width;
}
