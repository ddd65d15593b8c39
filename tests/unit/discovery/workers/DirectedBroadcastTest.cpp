// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "discovery/workers/DirectedBroadcast.h"
#include "tests/support/DottedTexts.h"
#include "tests/support/TestInterfaces.h"

namespace {

std::uint32_t A(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}

std::uint32_t Mask(int prefix) {
    return prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
}

LocalInterface Lan(const std::string& name, std::vector<LocalIPv4> ipv4) {
    LocalInterface entry = UpInterface(name, std::move(ipv4));
    entry.broadcast = true;
    return entry;
}

struct Case {
    const char* what;
    std::vector<LocalInterface> interfaces;
    std::uint32_t limitedSource;
    std::vector<std::string> expected;
};

class DirectedBroadcastCases : public ::testing::TestWithParam<Case> {};

TEST_P(DirectedBroadcastCases, GiveTheOtherNetworksBroadcastAddresses) {
    const Case& c = GetParam();
    EXPECT_EQ(DottedTexts(DirectedBroadcastAddresses(c.interfaces, c.limitedSource)), c.expected)
        << c.what;
}

LocalInterface Down() {
    LocalInterface entry = Lan("down0", {{A(198, 19, 64, 1), Mask(24)}});
    entry.up = false;
    return entry;
}

LocalInterface Tunnel() {
    LocalInterface entry = Lan("tun0", {{A(198, 19, 96, 1), Mask(24)}});
    entry.pointToPoint = true;
    return entry;
}

LocalInterface Loopback() {
    LocalInterface entry = Lan("lo", {{A(127, 0, 0, 1), Mask(8)}});
    entry.loopback = true;
    return entry;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DirectedBroadcastCases,
    ::testing::Values(
        Case{"one network, reached by the limited broadcast: nothing more",
             {Lan("lan0", {{A(198, 18, 0, 1), Mask(16)}})},
             A(198, 18, 0, 1),
             {}},
        Case{"two networks: the second one's broadcast address",
             {Lan("lan0", {{A(198, 18, 0, 1), Mask(16)}}),
              Lan("lan1", {{A(198, 19, 0, 1), Mask(19)}})},
             A(198, 18, 0, 1),
             {"198.19.31.255"}},
        Case{"no limited broadcast possible (no default route): every network",
             {Lan("lan0", {{A(198, 18, 0, 1), Mask(16)}}),
              Lan("lan1", {{A(198, 19, 0, 1), Mask(19)}})},
             0,
             {"198.18.255.255", "198.19.31.255"}},
        Case{"two addresses of one network give one address; a second network on the link too",
             {Lan("lan0", {{A(198, 18, 0, 1), Mask(16)}}),
              Lan("lan1", {{A(198, 19, 0, 1), Mask(24)},
                           {A(198, 19, 0, 2), Mask(24)},
                           {A(198, 19, 7, 9), Mask(24)}})},
             A(198, 18, 0, 1),
             {"198.19.0.255", "198.19.7.255"}},
        Case{"down, point-to-point and loopback interfaces and /31, /32 networks give none",
             {Loopback(), Down(), Tunnel(),
              Lan("lan0", {{A(198, 19, 128, 1), Mask(31)}, {A(198, 19, 129, 1), Mask(32)}}),
              Lan("lan1", {{A(198, 19, 130, 1), Mask(30)}})},
             0,
             {"198.19.130.3"}},
        Case{"an interface without IPv4 gives none",
             {Lan("lan0", {})},
             0,
             {}},
        Case{"a link without broadcast gives none",
             {[] {
                 LocalInterface entry = Lan("wg0", {{A(198, 19, 200, 1), Mask(24)}});
                 entry.broadcast = false;
                 return entry;
             }()},
             0,
             {}}));

}  // namespace
