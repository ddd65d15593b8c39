// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "tools/scan/ScanText.h"

namespace {

TEST(ScanText, PrintableTextKeepsOrdinaryUnicode) {
    EXPECT_EQ(PrintableText("Speicher-Ä 存储 nas 😀"), "Speicher-Ä 存储 nas 😀");
    EXPECT_EQ(PrintableText("a\tb\nc\x7f"
                            "d\xc2\x85"),
              "a?b?c?d?");
}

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

}  // namespace
