// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#ifndef _WIN32
#include <locale.h>
#include <wchar.h>
#endif

#include <string>

#include "tools/scan/ScanText.h"

namespace {

TEST(ScanText, DecodesWellFormedUtf8AndOneReplacementPerBadByte) {
    struct Case {
        const char* bytes;
        std::u32string codePoints;
    };
    const Case cases[] = {
        {"A\xc3\xa4\xe5\xad\x98\xf0\x9f\x98\x80", U"A\u00e4\u5b58\U0001F600"},
        {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", U"\uFFFF\U0010FFFF"},
        {"\x80", U"\uFFFD"},                                // a lone continuation byte
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // an overlong form of '/'
        {"\xe0\x80\xaf", U"\uFFFD\uFFFD\uFFFD"},            // overlong, three bytes
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xe5\xad", U"\uFFFD\uFFFD"},                      // cut at the end
        {"\xe5x", U"\uFFFDx"},                              // cut by an ASCII byte
        {"\xff\xfe", U"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        const std::string text = c.bytes;
        std::u32string decoded;
        for (std::size_t pos = 0; pos < text.size();) {
            decoded += NextCodePoint(text, pos);
        }
        EXPECT_EQ(decoded, c.codePoints) << c.bytes;
    }
}

TEST(ScanText, EncodesWhatItDecodes) {
    for (const char32_t c :
         {U'\0', U'A', U'\u00e4', U'\u07ff', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
        std::string text;
        AppendUtf8(text, c);
        std::size_t pos = 0;
        EXPECT_EQ(NextCodePoint(text, pos), c);
        EXPECT_EQ(pos, text.size());
    }
}

// The columns a terminal gives them: an emoji two, Thai and Devanagari combining marks none,
// CJK two, a combining accent none.
TEST(ScanText, WidthsAreTheTerminalsOwn) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"nas", 3},
        {"\u5b58\u50a8", 4},                          // 存储
        {"Cafe\u0301", 4},                            // Café, the accent combining
        {"\u0e01\u0e35\u0e48", 1},                    // กี่: a consonant and two marks
        {"\u0928\u092e\u0938\u094d\u0924\u0947", 4},  // नमस्ते: virama and vowel sign
#ifndef _WIN32
        {"\U0001F680", 2},  // 🚀
        {"\U0001F680 nas", 6},
#endif
    };
    for (const auto& [text, width] : cases) {
        EXPECT_EQ(TextWidth(text), width) << text;
    }
#ifndef _WIN32
    // The C library's count, whatever the test's own locale.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    ASSERT_NE(utf8, locale_t{});
    const locale_t previous = uselocale(utf8);
    for (const char32_t* text : {U"\U0001F680", U"\u0e01\u0e35\u0e48", U"\u0928\u094d\u0924\u0947",
                                 U"\uff2e\uff21\uff33", U"\ud55c\uad6d\uc5b4", U"a\u0300\u20dd"}) {
        std::string utf8Text;
        std::wstring wide;
        for (const char32_t* c = text; *c != 0; ++c) {
            AppendUtf8(utf8Text, *c);
            wide += static_cast<wchar_t>(*c);
        }
        EXPECT_EQ(static_cast<int>(TextWidth(utf8Text)), wcswidth(wide.c_str(), wide.size()))
            << utf8Text;
    }
    uselocale(previous);
    freelocale(utf8);
#endif
}

}  // namespace
