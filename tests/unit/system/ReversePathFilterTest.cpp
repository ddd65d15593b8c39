// SPDX-License-Identifier: MIT
// The reverse-path filter's setting, as the scanner's host checks read it.
#include <gtest/gtest.h>

#include "platform/system/LocalInterfaces.h"

namespace {

// Whatever this host has set: one of the kernel's three values (0 on a system without it).
TEST(ReversePathFilterTest, TheSystemWideValueIsOneOfTheThree) {
    const int all = ReversePathFilter("all");
    EXPECT_GE(all, 0);
    EXPECT_LE(all, 2);
}

// A name is one folder of the kernel's table, never a path into another.
TEST(ReversePathFilterTest, ANameThatIsNoInterfaceNameReadsAsOff) {
    for (const char* name : {"", ".", "..", "../all", "all/../all", "no-such-interface-0"}) {
        EXPECT_EQ(ReversePathFilter(name), 0) << name;
    }
}

}  // namespace
