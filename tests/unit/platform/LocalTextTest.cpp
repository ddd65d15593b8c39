// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/LocalText.h"
#include "tests/support/DeviceTextCases.h"

namespace {

// The window shows a device's texts as the Qt-free side reads them (the same table).
TEST(LocalText, ShowsDeviceTextsUtf8FirstThenInTheCodePage) {
    for (const DeviceTextCase& c : kDeviceTextCases) {
        EXPECT_EQ(LocalToWide(QByteArray(c.bytes)), QString::fromUtf8(ExpectedDeviceText(c)))
            << c.bytes;
        EXPECT_EQ(LocalToWide(c.bytes), QString::fromUtf8(ExpectedDeviceText(c))) << c.bytes;
    }
}

TEST(LocalText, StopsAtTheFirstZeroByte) {
    const char field[8] = {'n', 'a', 's', '\0', 'x', 'y', 'z', '\0'};
    EXPECT_EQ(LocalToWide(QByteArray(field, sizeof field)), "nas");
    EXPECT_EQ(LocalToWide(field), "nas");
    EXPECT_EQ(LocalToWide(QByteArray("whole")), "whole");
    EXPECT_EQ(LocalToWide(static_cast<const char*>(nullptr)), "");
}

}  // namespace
