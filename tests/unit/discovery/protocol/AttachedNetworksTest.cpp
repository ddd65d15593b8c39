// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "discovery/protocol/AttachedNetworks.h"
#include "platform/system/Ipv4Text.h"

namespace {

LocalIPv4 Local(const char* address, std::uint32_t netmask) {
    return {*ParseDottedQuad(address), netmask};
}

// Which attached network (by its local address) holds an address as a neighbour's, or "".
struct NeighbourCase {
    const char* address;
    const char* holder;
};

class Neighbours : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(Neighbours, OnlyOtherHostsOfAnAttachedNetwork) {
    const AttachedNetworks attached = {
        Local("198.18.0.1", 0xFFFF0000),   // /16
        Local("198.19.0.1", 0xFFFFE000),   // /19
        Local("198.19.64.4", 0xFFFFFFFE),  // /31: both addresses are hosts
        Local("198.19.96.1", 0xFFFFFFFF),  // /32: this host alone
        Local("10.9.9.9", 0),              // a netmask of 0 holds no LAN
    };
    const std::optional<LocalIPv4> found = NeighbourNetwork(GetParam().address, attached);
    const std::string holder = found ? std::to_string(found->address >> 24) + "." +
                                           std::to_string((found->address >> 16) & 0xFF) + "." +
                                           std::to_string((found->address >> 8) & 0xFF) + "." +
                                           std::to_string(found->address & 0xFF)
                                     : "";
    EXPECT_EQ(holder, GetParam().holder) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Neighbours,
    ::testing::Values(
        NeighbourCase{"198.18.1.10", "198.18.0.1"}, NeighbourCase{"198.18.0.255", "198.18.0.1"},
        NeighbourCase{"198.18.255.254", "198.18.0.1"}, NeighbourCase{"198.19.31.254", "198.19.0.1"},
        NeighbourCase{"198.19.64.5", "198.19.64.4"}, NeighbourCase{"198.18.0.1", ""},  // this host
        NeighbourCase{"198.19.64.4", ""},     // this host on the /31
        NeighbourCase{"198.19.96.1", ""},     // this host on the /32
        NeighbourCase{"198.18.0.0", ""},      // the network's own address
        NeighbourCase{"198.18.255.255", ""},  // its broadcast address
        NeighbourCase{"198.19.0.0", ""}, NeighbourCase{"198.19.31.255", ""},
        NeighbourCase{"198.19.32.1", ""},  // past the /19
        NeighbourCase{"198.19.96.2", ""}, NeighbourCase{"10.9.9.8", ""},
        NeighbourCase{"198.18.1", ""}, NeighbourCase{"0xC6120101", ""}, NeighbourCase{"", ""}));

TEST(AttachedNetworks, OfTheInterfacesThatAreUpAndNotLoopback) {
    const std::vector<LocalInterface> interfaces = {
        {.name = "lo",
         .index = 1,
         .up = true,
         .loopback = true,
         .ipv4 = {Local("127.0.0.1", 0xFF000000)}},
        {.name = "lan0",
         .index = 2,
         .up = true,
         .ipv4 = {Local("198.18.0.1", 0xFFFF0000), Local("198.18.0.2", 0xFFFF0000)}},
        {.name = "lan1", .index = 3, .up = false, .ipv4 = {Local("198.19.0.1", 0xFFFFE000)}},
    };
    const AttachedNetworks attached = AttachedNetworksOf(interfaces);
    ASSERT_EQ(attached.size(), 2u);
    EXPECT_EQ(attached[0].address, *ParseDottedQuad("198.18.0.1"));
    EXPECT_EQ(attached[1].address, *ParseDottedQuad("198.18.0.2"));
    // Both local addresses are this host's, also for each other's network.
    EXPECT_FALSE(NeighbourNetwork("198.18.0.2", attached));
    EXPECT_FALSE(NeighbourNetwork("198.19.0.5", attached));
    EXPECT_FALSE(NeighbourNetwork("127.0.0.2", attached));
}

}  // namespace
