// SPDX-License-Identifier: MIT
// The following port of a retry (step 1) and of the next per-address worker (step 20) never
// passes 65535: past it there is no port, not a wrapped one.
#include <gtest/gtest.h>

#include "discovery/workers/SearchPorts.h"

namespace {

struct PortCase {
    int port;
    int step;
    int following;
};

class FollowingPorts : public ::testing::TestWithParam<PortCase> {};

TEST_P(FollowingPorts, StopAtTheLastPort) {
    const PortCase& c = GetParam();
    EXPECT_EQ(FollowingPort(c.port, c.step), c.following);
}

INSTANTIATE_TEST_SUITE_P(Steps, FollowingPorts,
                         ::testing::Values(PortCase{1530, 20, 1550}, PortCase{1530, 1, 1531},
                                           PortCase{65515, 20, 65535}, PortCase{65516, 20, 0},
                                           PortCase{65534, 1, 65535}, PortCase{65535, 1, 0},
                                           PortCase{65535, 20, 0}, PortCase{-1, 1, 0}));

}  // namespace
