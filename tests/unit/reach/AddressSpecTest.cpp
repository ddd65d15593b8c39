// SPDX-License-Identifier: MIT
// Only names that the hosts file resolves: nothing here asks a name server.
#include <gtest/gtest.h>

#include "discovery/AddressSpec.h"

namespace {

std::uint32_t A(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}

TEST(AddressSpec, AGoodSpecGivesItsAddresses) {
    struct Case {
        const char* spec;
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
        EXPECT_EQ(AddAddressSpec(c.spec, addresses), "") << c.spec;
        ASSERT_EQ(addresses.size(), c.count) << c.spec;
        EXPECT_EQ(addresses.front(), c.first) << c.spec;
        EXPECT_EQ(addresses.back(), c.last) << c.spec;
    }
}

TEST(AddressSpec, ABadSpecIsRefusedWithItsReasonAndAddsNothing) {
    struct Case {
        const char* spec;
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
        const std::string error = AddAddressSpec(c.spec, addresses);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.spec << ": " << error;
        EXPECT_NE(error.find(std::string("'") + c.spec + "'"), std::string::npos) << error;
        EXPECT_EQ(addresses, (std::vector<std::uint32_t>{A(198, 18, 9, 9)})) << c.spec;
    }
}

TEST(AddressSpec, TooManyAddressesInAllAreRefused) {
    std::vector<std::uint32_t> addresses;
    for (const char* spec : {"198.18.0.0/16", "198.19.0.0/16", "198.20.0.0/16", "198.21.0.0/16"}) {
        ASSERT_EQ(AddAddressSpec(spec, addresses), "") << spec;
    }
    const std::size_t before = addresses.size();
    EXPECT_NE(AddAddressSpec("198.22.0.0/24", addresses).find("too many"), std::string::npos);
    EXPECT_EQ(addresses.size(), before);
}

TEST(AddressSpec, RepeatsAreRemovedInTheOrderFirstNamed) {
    std::vector<std::uint32_t> addresses = {5, 3, 5, 1, 3, 7};
    RemoveRepeatedAddresses(addresses);
    EXPECT_EQ(addresses, (std::vector<std::uint32_t>{5, 3, 1, 7}));
}

}  // namespace
