// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "discovery/workers/SearchInterfaces.h"
#include "platform/system/Ipv4Text.h"
#include "tests/support/DottedTexts.h"
#include "tests/support/TestInterfaces.h"

namespace {

LocalInterface Interface(const char* name, std::vector<LocalIPv4> ipv4, bool loopback = false) {
    LocalInterface interface = UpInterface(name, std::move(ipv4));
    interface.loopback = loopback;
    return interface;
}

// lan0 198.18.0.1 and .2, lan1 198.19.0.1, wlan0 up without IPv4, lo.
const std::vector<LocalInterface> kInterfaces = {
    Interface("lan0", {{0xC6120001, 0xFFFF0000}, {0xC6120002, 0xFFFF0000}}),
    Interface("lan1", {{0xC6130001, 0xFFFFE000}}),
    Interface("wlan0", {}),
    Interface("lo", {{0x7F000001, 0xFF000000}}, true),
};
const std::vector<std::string> kAddresses = {"198.18.0.1", "198.19.0.1", "198.18.0.2"};

// SearchedAddresses of the dotted addresses, as dotted text.
std::vector<std::string> Searched(const std::vector<std::string>& addresses) {
    std::vector<std::uint32_t> numbers;
    for (const std::string& address : addresses) {
        numbers.push_back(ParseDottedQuad(address).value());
    }
    return DottedTexts(SearchedAddresses(numbers, kInterfaces));
}

std::vector<std::string> Names(const std::vector<LocalInterface>& interfaces) {
    std::vector<std::string> names;
    for (const LocalInterface& interface : interfaces) {
        names.push_back(interface.name);
    }
    return names;
}

class SearchInterfaces : public testing::Test {
protected:
    void TearDown() override { SetSearchInterfaces({}); }
};

TEST_F(SearchInterfaces, EveryInterfaceUnlessSomeAreNamed) {
    EXPECT_TRUE(SearchesEveryInterface());
    EXPECT_EQ(Searched(kAddresses), kAddresses);
    EXPECT_EQ(Names(SearchedInterfaces(kInterfaces)), Names(kInterfaces));

    SetSearchInterfaces({"lan0"});
    EXPECT_FALSE(SearchesEveryInterface());
    EXPECT_EQ(Searched(kAddresses), (std::vector<std::string>{"198.18.0.1", "198.18.0.2"}));
    EXPECT_EQ(Names(SearchedInterfaces(kInterfaces)), std::vector<std::string>{"lan0"});

    SetSearchInterfaces({"lan1", "lan0"});
    EXPECT_EQ(Searched(kAddresses), kAddresses);
    EXPECT_EQ(Names(SearchedInterfaces(kInterfaces)), (std::vector<std::string>{"lan0", "lan1"}));
}

TEST_F(SearchInterfaces, NamesThatCannotBeSearchedThrough) {
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> unusable;
    } cases[] = {
        {{}, {}},
        {{"lan0", "lan1"}, {}},
        {{"wlan0"}, {"wlan0"}},  // up, but no IPv4 address
        {{"lo"}, {"lo"}},        // loopback
        {{"eth9", "lan0", "LAN0"}, {"eth9", "LAN0"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnsearchableInterfaces(c.names, kInterfaces), c.unusable);
    }
}

}  // namespace
