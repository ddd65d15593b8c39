// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tools/scan/diagnosis/PacketFilterRules.h"

namespace {

const std::vector<int> kPorts = {67, 1900, 1530, 1550};

std::string NftInput(const std::string& policy, const std::string& rules,
                     const std::string& hook = "input") {
    return "table inet filter {\n\tchain " + hook + " {\n\t\ttype filter hook " + hook +
           " priority filter; policy " + policy + ";\n" + rules + "\t}\n}\n";
}

struct Case {
    const char* what;
    std::string text;
    std::vector<std::vector<int>> dropped;  // the ports of each finding, in order
};

std::vector<std::vector<int>> Ports(const std::vector<FilterFinding>& findings) {
    std::vector<std::vector<int>> ports;
    for (const FilterFinding& f : findings) {
        ports.push_back(f.ports);
    }
    return ports;
}

TEST(PacketFilterRules, NftRulesThatDropTheAnswersAreFound) {
    const Case cases[] = {
        {"nothing", "", {}},
        {"an accepting chain", NftInput("accept", "\t\ttcp dport 22 drop\n"), {}},
        {"one port", NftInput("accept", "\t\tudp dport 67 drop\n"), {{67}}},
        {"a set with a range, counted and rejected",
         NftInput("accept", "\t\tudp dport { 1530-1600, 1900 } counter packets 0 bytes 0 reject\n"),
         {{1530, 1550, 1900}}},
        {"all UDP", NftInput("accept", "\t\tmeta l4proto udp drop\n"), {{67, 1530, 1550, 1900}}},
        {"a source-port or address-only rule is not counted",
         NftInput("accept",
                  "\t\tip saddr 198.18.1.10 udp sport 68 drop\n\t\tct state invalid drop\n"),
         {}},
        {"an address-limited port rule is reported",
         NftInput("accept", "\t\tip saddr 198.18.0.0/16 udp dport 1900 drop\n"),
         {{1900}}},
        {"policy drop without accepts drops every port",
         NftInput("drop", "\t\tct state established,related accept\n"),
         {{67, 1530, 1550, 1900}}},
        {"policy drop with accepts for some ports",
         NftInput("drop", "\t\tudp dport { 67, 1900 } accept\n"),
         {{1530, 1550}}},
        {"an accept before a drop keeps the port",
         NftInput("accept", "\t\tudp dport 67 accept\n\t\tudp dport 60-2000 drop\n"),
         {{1530, 1550, 1900}}},
        {"an output chain does not decide about answers",
         NftInput("drop", "\t\tudp dport 67 drop\n", "output"),
         {}},
        {"prerouting counts too",
         NftInput("accept", "\t\tudp dport 1900 drop\n", "prerouting"),
         {{1900}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ports(FindDroppingNftRules(c.text, kPorts)), c.dropped) << c.what;
    }
}

TEST(PacketFilterRules, AFindingNamesItsChainAndRule) {
    const auto findings =
        FindDroppingNftRules(NftInput("accept", "\t\tudp dport 67 drop\n"), kPorts);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].where, "nftables inet filter input");
    EXPECT_EQ(findings[0].rule, "udp dport 67 drop");
}

TEST(PacketFilterRules, IptablesRulesThatDropTheAnswersAreFound) {
    const auto saved = [](const std::string& policy, const std::string& rules) {
        return "*filter\n:INPUT " + policy + " [0:0]\n:FORWARD ACCEPT [0:0]\n" + rules + "COMMIT\n";
    };
    const Case cases[] = {
        {"nothing", saved("ACCEPT", ""), {}},
        {"one port", saved("ACCEPT", "-A INPUT -p udp -m udp --dport 67 -j DROP\n"), {{67}}},
        {"a range",
         saved("ACCEPT", "-A INPUT -p udp -m udp --dport 1500:1600 -j REJECT\n"),
         {{1530, 1550}}},
        {"multiport",
         saved("ACCEPT", "-A INPUT -p udp -m multiport --dports 67,1900 -j DROP\n"),
         {{67, 1900}}},
        {"all UDP", saved("ACCEPT", "-A INPUT -p udp -j DROP\n"), {{67, 1530, 1550, 1900}}},
        {"tcp only", saved("ACCEPT", "-A INPUT -p tcp --dport 67 -j DROP\n"), {}},
        {"another chain", saved("ACCEPT", "-A FORWARD -p udp -j DROP\n"), {}},
        {"policy drop",
         saved("DROP", "-A INPUT -m state --state RELATED,ESTABLISHED -j ACCEPT\n"),
         {{67, 1530, 1550, 1900}}},
        {"policy drop with an accept",
         saved("DROP", "-A INPUT -p udp -m udp --dport 1900 -j ACCEPT\n"),
         {{67, 1530, 1550}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ports(FindDroppingIptablesRules(c.text, kPorts)), c.dropped) << c.what;
    }
}

}  // namespace
