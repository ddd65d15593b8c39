// SPDX-License-Identifier: MIT
#include "tools/scan/ScanText.h"

#include <algorithm>
#include <span>

#include "platform/system/LocalCodePage.h"

namespace {

struct Range {
    char32_t low, high;
};

bool InRanges(char32_t c, std::span<const Range> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range& range) { return c >= range.low && c <= range.high; });
}

// East Asian wide and fullwidth characters, as terminals draw them: two columns.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Combining marks and variation selectors: drawn over the character before them.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF},
    {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

std::size_t ColumnsOf(char32_t c) {
    if (c < 0x300) {
        return 1;
    }
    if (InRanges(c, kZeroWidth)) {
        return 0;
    }
    return InRanges(c, kWide) ? 2 : 1;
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
        width += ColumnsOf(NextCodePoint(text, pos));
    }
    return width;
}
