// SPDX-License-Identifier: MIT
#include "platform/system/Utf8.h"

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

// A bad byte gives U+FFFD and moves by one; a U+FFFD in the text moves by three.
bool IsWellFormedUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (NextCodePoint(text, pos) == kReplacement && pos - start == 1) {
            return false;
        }
    }
    return true;
}
