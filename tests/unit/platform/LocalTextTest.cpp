// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/LocalText.h"

namespace {

TEST(LocalText, RoundTripsThroughTheLocalEncoding) {
    const QString wide = QString::fromUtf8("NAS-Büro 设备");
    EXPECT_EQ(LocalToWide(WideToLocal(wide)), wide);
}

TEST(LocalText, StopsAtTheFirstZeroByte) {
    const char field[8] = {'n', 'a', 's', '\0', 'x', 'y', 'z', '\0'};
    EXPECT_EQ(LocalToWide(QByteArray(field, sizeof field)), "nas");
    EXPECT_EQ(LocalToWide(field), "nas");
    EXPECT_EQ(LocalToWide(QByteArray("whole")), "whole");
    EXPECT_EQ(LocalToWide(static_cast<const char*>(nullptr)), "");
}

}  // namespace
