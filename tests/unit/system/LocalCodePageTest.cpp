// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/system/LocalCodePage.h"
#include "platform/system/Utf8.h"
#include "tests/support/DeviceTextCases.h"

namespace {

TEST(LocalCodePage, Utf8FirstThenTheSystemsCodePage) {
    for (const DeviceTextCase& c : kDeviceTextCases) {
        const std::string shown = LocalToUtf8(c.bytes);
        EXPECT_EQ(shown, ExpectedDeviceText(c)) << c.bytes;
        EXPECT_TRUE(IsWellFormedUtf8(shown)) << c.bytes;
    }
}

TEST(Utf8, WellFormedOnlyWithoutBadBytes) {
    for (const char* good : {"", "ascii", "\xc3\xa4", "\xef\xbf\xbd", "\xf4\x8f\xbf\xbf"}) {
        EXPECT_TRUE(IsWellFormedUtf8(good)) << good;
    }
    for (const char* bad : {"\x80", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe5\xad",
                            "a\xffz"}) {
        EXPECT_FALSE(IsWellFormedUtf8(bad)) << bad;
    }
}

}  // namespace
