// SPDX-License-Identifier: MIT
// Dotted IPv4 text: the one parse and the one format.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/system/Ipv4Text.h"

namespace {

TEST(Ipv4Text, ParsesTheHighByteFirst) {
    EXPECT_EQ(ParseDottedQuad("198.18.1.28"), 0xC612011Cu);
    EXPECT_EQ(ParseDottedQuad("0.0.0.0"), 0u);
    EXPECT_EQ(ParseDottedQuad("255.255.255.255"), 0xFFFFFFFFu);
    for (const char* bad :
         {"1.2.3.4.", ".1.2.3", "1..2.3", "1.2.3.1000", "+1.2.3.4", "1.2.3.4\n"}) {
        EXPECT_FALSE(ParseDottedQuad(bad).has_value()) << bad;
    }
}

TEST(Ipv4Text, DottedAddressesOnly) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t address;
    };
    const Case cases[] = {
        {"198.18.0.1", true, 0xC6120001},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xFFFFFFFF},
        {"1.2.3", false, 0},
        {"256.1.1.1", false, 0},
        {"a.b.c.d", false, 0},
        {"", false, 0},
        {"198.18.0.1 ", false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<std::uint32_t> address = ParseDottedQuad(c.text);
        EXPECT_EQ(address.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(address, c.address) << c.text;
        }
    }
}

TEST(Ipv4Text, FormatsTheHighByteFirst) {
    EXPECT_EQ(DottedIPv4(0xC6120001), "198.18.0.1");
    EXPECT_EQ(DottedIPv4(0x00000000), "0.0.0.0");
    EXPECT_EQ(DottedIPv4(0xFFFFFFFF), "255.255.255.255");
    EXPECT_EQ(DottedIPv4(0x0A00FF01), "10.0.255.1");
}

// A device on the LAN: not this network's zero address, loopback, multicast or broadcast.
TEST(Ipv4Text, DeviceAddressTexts) {
    for (const char* device : {"198.18.1.10", "10.0.0.1", "1.0.0.0", "223.255.255.255"}) {
        EXPECT_TRUE(IsDeviceAddressText(device)) << device;
    }
    for (const char* other :
         {"0.1.2.3", "127.0.0.1", "224.0.0.1", "239.143.255.250", "255.255.255.255", "01.2.3.4"}) {
        EXPECT_FALSE(IsDeviceAddressText(other)) << other;
    }
}

}  // namespace
