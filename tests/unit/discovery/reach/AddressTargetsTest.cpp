// SPDX-License-Identifier: MIT
// Only names that the hosts file resolves: nothing here asks a name server.
#include <gtest/gtest.h>

#include "discovery/reach/AddressTargets.h"

namespace {

std::uint32_t A(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}

TEST(AddressTargets, AGoodTargetGivesItsAddresses) {
    struct Case {
        const char* target;
        std::size_t count;
        std::uint32_t first;
        std::uint32_t last;
    };
    for (const Case& c : {
             Case{"198.18.4.20", 1, A(198, 18, 4, 20), A(198, 18, 4, 20)},
             Case{"198.18.4.20/32", 1, A(198, 18, 4, 20), A(198, 18, 4, 20)},
             Case{"198.18.4.20/31", 2, A(198, 18, 4, 20), A(198, 18, 4, 21)},
             Case{"198.18.4.0/30", 2, A(198, 18, 4, 1), A(198, 18, 4, 2)},
             Case{"198.18.4.77/24", 254, A(198, 18, 4, 1), A(198, 18, 4, 254)},
             Case{"198.18.0.0/16", 65534, A(198, 18, 0, 1), A(198, 18, 255, 254)},
             Case{"localhost", 1, A(127, 0, 0, 1), A(127, 0, 0, 1)},
         }) {
        std::vector<std::uint32_t> addresses;
        EXPECT_EQ(AddAddressTarget(c.target, addresses), "") << c.target;
        ASSERT_EQ(addresses.size(), c.count) << c.target;
        EXPECT_EQ(addresses.front(), c.first) << c.target;
        EXPECT_EQ(addresses.back(), c.last) << c.target;
    }
}

TEST(AddressTargets, ABadTargetIsRefusedWithItsReasonAndAddsNothing) {
    struct Case {
        const char* target;
        const char* reason;
    };
    for (const Case& c : {
             Case{"198.18.0.0/15", "larger than a /16"},
             Case{"10.0.0.0/8", "larger than a /16"},
             Case{"198.18.0.0/33", "not a range"},
             Case{"198.18.0.0/", "not a range"},
             Case{"198.18.0.0/1x", "not a range"},
             Case{"198.18.0/24", "not a range"},
             Case{"/24", "not a range"},
             Case{"", "neither an IPv4 address"},
             Case{"host name", "neither an IPv4 address"},
             Case{"-v", "neither an IPv4 address"},
             Case{"nas;rm", "neither an IPv4 address"},
             Case{"198.18.4.256", "not an IPv4 address"},
             Case{"198.18.04.2", "not an IPv4 address"},
             Case{"1.2.3", "not an IPv4 address"},
         }) {
        std::vector<std::uint32_t> addresses = {A(198, 18, 9, 9)};
        const std::string error = AddAddressTarget(c.target, addresses);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.target << ": " << error;
        EXPECT_NE(error.find(std::string("'") + c.target + "'"), std::string::npos) << error;
        EXPECT_EQ(addresses, (std::vector<std::uint32_t>{A(198, 18, 9, 9)})) << c.target;
    }
}

TEST(AddressTargets, TooManyAddressesInAllAreRefused) {
    std::vector<std::uint32_t> addresses;
    for (const char* target :
         {"198.18.0.0/16", "198.19.0.0/16", "198.20.0.0/16", "198.21.0.0/16"}) {
        ASSERT_EQ(AddAddressTarget(target, addresses), "") << target;
    }
    const std::size_t before = addresses.size();
    EXPECT_NE(AddAddressTarget("198.22.0.0/24", addresses).find("too many"), std::string::npos);
    EXPECT_EQ(addresses.size(), before);
}

TEST(AddressTargets, RepeatsAreRemovedInTheOrderFirstNamed) {
    std::vector<std::uint32_t> addresses = {5, 3, 5, 1, 3, 7};
    RemoveRepeatedAddresses(addresses);
    EXPECT_EQ(addresses, (std::vector<std::uint32_t>{5, 3, 1, 7}));
}

}  // namespace
