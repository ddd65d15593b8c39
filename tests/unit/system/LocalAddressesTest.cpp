// SPDX-License-Identifier: MIT
// The local address list: its order rules, and the system's own list read through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system/Ipv4Text.h"
#include "platform/system/LocalAddressOrder.h"
#include "platform/system/LocalAddresses.h"
#include "tests/support/DottedTexts.h"

namespace {

using Texts = std::vector<std::string>;

TEST(LocalAddressOrderTest, ByInterfaceIndexThenAddressEachAddressOnce) {
    struct Case {
        const char* what;
        std::vector<InterfaceAddress> found;
        Texts expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"interface index first, whatever the address",
         {{3, 0xC6120001}, {2, 0xC6120063}},
         {"198.18.0.99", "198.18.0.1"}},
        {"addresses of one interface numerically, not as text",
         {{2, 0xC612000A}, {2, 0xC6120009}, {2, 0xC6120064}},
         {"198.18.0.9", "198.18.0.10", "198.18.0.100"}},
        {"an address on two interfaces is listed once, at its first interface",
         {{5, 0xC6120002}, {4, 0xC6120001}, {4, 0xC6120002}},
         {"198.18.0.1", "198.18.0.2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DottedTexts(OrderLocalAddresses(c.found)), c.expected) << c.what;
    }
}

// The system's list (whatever this host has, maybe nothing): no error, no loopback address,
// none twice, and the same list twice in a row.
TEST(LocalAddressesTest, SystemListFollowsTheRules) {
    const LocalAddressList list = ListLocalIPv4Addresses();
    EXPECT_EQ(list.error, "");
    for (const std::uint32_t address : list.addresses) {
        EXPECT_NE(address >> 24, 127u) << DottedIPv4(address);
        EXPECT_EQ(std::count(list.addresses.begin(), list.addresses.end(), address), 1)
            << DottedIPv4(address);
    }
    EXPECT_EQ(ListLocalIPv4Addresses().addresses, list.addresses);
}

}  // namespace
