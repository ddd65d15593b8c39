// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tools/scan/diagnosis/HostChecks.h"
#include "tools/scan/diagnosis/SearchDiagnosis.h"

namespace {

constexpr std::uint32_t kLanAddress = 0xC6120001;     // 198.18.0.1
constexpr std::uint32_t kTunnelAddress = 0xC613C801;  // 198.19.200.1

LocalInterface Interface(const std::string& name, std::vector<LocalIPv4> ipv4,
                         bool tunnel = false) {
    LocalInterface i;
    i.name = name;
    i.up = true;
    i.broadcast = !tunnel;
    i.pointToPoint = tunnel;
    i.ipv4 = std::move(ipv4);
    return i;
}

HostFacts Healthy() {
    HostFacts facts;
    facts.interfaces = {Interface("lan0", {{kLanAddress, 0xFFFF0000}})};
    facts.limitedBroadcastSource = kLanAddress;
    facts.groupSource = kLanAddress;
    facts.nftRead = true;
    return facts;
}

std::vector<std::string> Problems(const HostFacts& facts) {
    std::vector<std::string> problems;
    for (const HostCheck& check : CheckHost(facts, {67, 1530, 1900})) {
        if (check.state == CheckState::kProblem) {
            EXPECT_FALSE(check.fix.empty()) << check.finding;
            problems.push_back(check.finding);
        }
    }
    return problems;
}

TEST(HostChecks, AHealthyHostHasNoProblem) {
    EXPECT_EQ(Problems(Healthy()), std::vector<std::string>{});
}

TEST(HostChecks, EachCauseOfSilenceIsNamed) {
    struct Case {
        const char* what;
        std::function<void(HostFacts&)> change;
        const char* finding;
    };
    const Case cases[] = {
        {"a dropping rule",
         [](HostFacts& f) {
             f.nftText =
                 "table ip filter {\n chain input {\n  type filter hook input priority 0; "
                 "policy accept;\n  udp dport 1900 drop\n }\n}\n";
         },
         "The packet filter drops UDP to port 1900 (nftables ip filter input: udp dport 1900 "
         "drop)."},
        {"strict reverse-path filtering with two networks",
         [](HostFacts& f) {
             f.interfaces.push_back(Interface("lan1", {{0xC6130001, 0xFFFFE000}}));
             f.rpFilter["lan1"] = 1;
         },
         "Strict reverse-path filtering on lan1"},
        {"the default route through a tunnel",
         [](HostFacts& f) {
             f.interfaces.push_back(Interface("wg0", {{kTunnelAddress, 0xFFFFFF00}}, true));
             f.limitedBroadcastSource = kTunnelAddress;
         },
         "The limited broadcast 255.255.255.255 goes into wg0, a tunnel"},
        {"no multicast route", [](HostFacts& f) { f.groupSource = 0; },
         "There is no route for the SSDP group 239.143.255.250"},
        {"an interface without IPv4",
         [](HostFacts& f) { f.interfaces.push_back(Interface("eth1", {})); },
         "eth1 is up but has no IPv4 address"},
    };
    for (const Case& c : cases) {
        HostFacts facts = Healthy();
        c.change(facts);
        const auto problems = Problems(facts);
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_EQ(problems[0].rfind(c.finding, 0), 0u) << c.what << ": " << problems[0];
    }
}

TEST(HostChecks, UnreadableRulesAreSaidToBeUnknownNotFine) {
    HostFacts facts = Healthy();
    facts.nftRead = false;
    const auto checks = CheckHost(facts, {67});
    EXPECT_EQ(checks.front().state, CheckState::kUnknown);
    EXPECT_NE(checks.front().fix.find("sudo nft list ruleset"), std::string::npos);
}

TEST(SearchDiagnosis, TheVerdictNamesTheFirstCause) {
    DiagnosisInput input;
    input.status.searches = {{SearchKind::kBroadcast, "", 67, {}, {}, true, false}};
    EXPECT_EQ(DiagnosisVerdict(input).rfind("Verdict: every search went out", 0), 0u);
    input.checks = {{CheckState::kProblem, "The packet filter drops UDP to port 67 (x).", "fix"}};
    EXPECT_EQ(DiagnosisVerdict(input),
              "Verdict: no device answered, most likely because the packet filter drops UDP to "
              "port 67 (x).");
    input.devicesListed = 2;
    EXPECT_EQ(DiagnosisVerdict(input),
              "Verdict: 2 devices answered; others may be kept silent because the packet filter "
              "drops UDP to port 67 (x).");
    input.status.searches[0].sent = false;
    input.status.searches[0].setUpError = std::make_error_code(std::errc::permission_denied);
    EXPECT_EQ(DiagnosisVerdict(input).rfind("Verdict: no search could be sent: the search "
                                            "broadcast, port 67 has no socket",
                                            0),
              0u)
        << DiagnosisVerdict(input);
}

}  // namespace
