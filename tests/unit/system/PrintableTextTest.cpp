// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/system/PrintableText.h"

namespace {

TEST(PrintableText, KeepsOrdinaryUnicodeAndReplacesWhatHidesOrControls) {
    EXPECT_EQ(PrintableText("Speicher-Ä 存储 nas 😀"), "Speicher-Ä 存储 nas 😀");
    EXPECT_EQ(PrintableText("a\tb\nc\x7f"
                            "d\xc2\x85"),
              "a?b?c?d?");
    // A right-to-left override, a soft hyphen, a line separator and a tag.
    EXPECT_EQ(PrintableText("\xe2\x80\xae"
                            "exe.jpg s\xc2\xadt\xe2\x80\xa8u\xf3\xa0\x80\x81"),
              "?exe.jpg s?t?u?");
}

}  // namespace
