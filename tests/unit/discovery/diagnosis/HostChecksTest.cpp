// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "discovery/diagnosis/HostChecks.h"
#include "discovery/diagnosis/SearchDiagnosis.h"
#include "tests/support/TestInterfaces.h"

namespace {

constexpr std::uint32_t kLanAddress = 0xC6120001;     // 198.18.0.1
constexpr std::uint32_t kTunnelAddress = 0xC613C801;  // 198.19.200.1

LocalInterface Interface(const std::string& name, std::vector<LocalIPv4> ipv4,
                         bool tunnel = false) {
    LocalInterface i = UpInterface(name, std::move(ipv4));
    i.broadcast = !tunnel;
    i.pointToPoint = tunnel;
    return i;
}

HostFacts Healthy() {
    HostFacts facts;
    facts.interfaces = {Interface("lan0", {{kLanAddress, 0xFFFF0000}})};
    facts.limitedBroadcastSource = kLanAddress;
    facts.groupSource = kLanAddress;
    facts.nftRead = true;
    facts.nftText = R"({"nftables":[]})";
    return facts;
}

// One input chain of table ip filter whose one rule has these expressions; extra: more members
// of the rule.
std::string NftInput(const std::string& expressions, const std::string& extra = "") {
    return R"({"nftables":[{"chain":{"family":"ip","table":"filter","name":"input","type":"filter","hook":"input","prio":0,"policy":"accept"}},)"
           R"({"rule":{"family":"ip","table":"filter","chain":"input")" +
           extra + R"(,"expr":[)" + expressions + "]}}]}";
}

const HostCheck* Named(const std::vector<HostCheck>& checks, const std::string& start) {
    for (const HostCheck& check : checks) {
        if (check.finding.rfind(start, 0) == 0) {
            return &check;
        }
    }
    return nullptr;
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
             f.nftText = NftInput(
                 R"({"match":{"op":"==","left":{"payload":{"protocol":"udp","field":"dport"}},"right":1900}},{"drop":null})");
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

TEST(HostChecks, ARuleThatCannotBeJudgedIsSaidSoAndNothingIsOk) {
    HostFacts facts = Healthy();
    facts.nftText = NftInput(R"({"xt":{"type":"match","name":"recent"}},{"drop":null})");
    const auto checks = CheckHost(facts, {67, 1900});
    const HostCheck* filter =
        Named(checks, "A rule of the packet filter may drop UDP to port 67, 1900");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->state, CheckState::kUnknown);
    EXPECT_EQ(filter->fix,
              "check that it lets the answers in: sudo nft -a list chain ip filter input");
    EXPECT_EQ(Named(checks, "The packet filter (nft) drops no UDP"), nullptr);
    facts.nftText = "table ip filter {\n}\n";  // not what nft -j prints
    EXPECT_EQ(CheckHost(facts, {67}).front().state, CheckState::kUnknown);
}

// Interface names and rule comments are whatever root made them: the report shows their
// controls escaped, and every command it suggests takes them as one quoted word.
TEST(HostChecks, NamesAndCommentsAreEscapedAndQuoted) {
    HostFacts facts = Healthy();
    facts.nftText = NftInput(
        R"({"match":{"op":"==","left":{"payload":{"protocol":"udp","field":"dport"}},"right":67}},{"drop":null})",
        R"(,"comment":"\u001b]0;t\u0007\u001b[31m")");
    facts.interfaces.push_back(Interface("z;id>x", {}));
    facts.interfaces.push_back(Interface("e\x1b[2J", {}));
    const auto checks = CheckHost(facts, {67});
    const HostCheck* filter = Named(checks, "The packet filter drops UDP to port 67");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->finding,
              "The packet filter drops UDP to port 67 (nftables ip filter input: udp dport 67 "
              "drop comment \"\\x1b]0;t\\x07\\x1b[31m\").");
    const HostCheck* plain = Named(checks, "z;id>x is up");
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->fix.find("dev 'z;id>x')"), std::string::npos) << plain->fix;
    const HostCheck* control = Named(checks, "e\\x1b[2J is up");
    ASSERT_NE(control, nullptr);
    EXPECT_NE(control->fix.find("dev $'e\\x1b[2J')"), std::string::npos) << control->fix;
    for (const HostCheck& check : checks) {
        EXPECT_EQ(check.finding.find('\x1b'), std::string::npos) << check.finding;
        EXPECT_EQ(check.fix.find('\x1b'), std::string::npos) << check.fix;
    }
    DiagnosisInput input;
    input.facts = facts;
    input.checks = checks;
    const std::string report = FormatDiagnosis(input);
    EXPECT_EQ(report.find('\x1b'), std::string::npos) << report;
    EXPECT_NE(report.find("  e\\x1b[2J: up, without an IPv4 address\n"), std::string::npos)
        << report;
}

// A filter that lets in the searches' own ports and drops the rest drops the answers to the
// group search, which come to a free port: said with the system's range of free ports, which
// holds from run to run, and not when they pass or no group search port is known.
TEST(HostChecks, TheGroupSearchsFreePortIsJudgedByItsRange) {
    HostFacts facts = Healthy();
    facts.nftText = NftInput(
        R"({"match":{"op":"!=","left":{"payload":{"protocol":"udp","field":"dport"}},"right":{"set":[67,1530,1900]}}},{"drop":null})");
    facts.freePorts = {32768, 60999};
    EXPECT_EQ(Problems(facts), std::vector<std::string>{});
    facts.groupSearchPort = 40123;
    const auto checks = CheckHost(facts, {67, 1530, 1900});
    const HostCheck* group = Named(checks, "The packet filter drops the answers to the group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->state, CheckState::kProblem);
    EXPECT_EQ(group->finding,
              "The packet filter drops the answers to the group search, which come to a free port "
              "(32768-60999) (nftables ip filter input: udp dport != { 67, 1530, 1900 } drop).");
    EXPECT_EQ(group->fix,
              "let the answers in, e.g. sudo nft insert rule ip filter input udp dport "
              "32768-60999 accept");
    EXPECT_NE(Named(checks, "The packet filter (nft) drops no UDP to ports 67, 1530, 1900."),
              nullptr);
    facts.nftText = NftInput(
        R"({"match":{"op":"!=","left":{"payload":{"protocol":"udp","field":"dport"}},"right":{"set":[67,1530,1900,{"range":[32768,60999]}]}}},{"drop":null})");
    EXPECT_EQ(Problems(facts), std::vector<std::string>{});
}

// The programs that share port 1900 on the host's address or on any address are named with
// their bound address; this process's own sockets, sockets bound to a group and other ports
// are left out. They are no problem: the answers they take are not Lumisca's.
TEST(HostChecks, OtherProgramsOnTheSsdpPortAreNamed) {
    constexpr int kThisProcess = 63;
    const UdpPortHolder gssdp{kLanAddress, 1900, 1000, 61, "gssdp-discover"};
    const UdpPortHolder minissdpd{0, 1900, 0, 62, "minissdpd"};
    const UdpPortHolder group{0xEFFFFFFA, 1900, 1000, 61, "gssdp-discover"};
    const UdpPortHolder ours{0, 1900, 1000, kThisProcess, "lumisca-scan"};
    const UdpPortHolder unseen{kLanAddress, 1900, 1001, 0, ""};
    const UdpPortHolder otherPort{0, 5353, 0, 64, "avahi-daemon"};
    struct Case {
        const char* what;
        std::vector<UdpPortHolder> holders;
        const char* finding;
    };
    const Case cases[] = {
        {"none", {}, "No other program holds UDP port 1900 of this host."},
        {"only ours, a group's and another port", {ours, group, otherPort},
         "No other program holds UDP port 1900 of this host."},
        {"on the host's address and on any address", {gssdp, group, minissdpd, ours},
         "Other programs hold UDP port 1900 (gssdp-discover (process 61) on 198.18.0.1; "
         "minissdpd (process 62) on any address): they take the answers to searches sent from "
         "that port, none of Lumisca's, which are sent from ports of their own."},
        {"a holder this user may not see", {unseen},
         "Other programs hold UDP port 1900 (a program of user 1001 on 198.18.0.1): they take "
         "the answers to searches sent from that port, none of Lumisca's, which are sent from "
         "ports of their own."},
    };
    for (const Case& c : cases) {
        HostFacts facts = Healthy();
        facts.ssdpPortHolders = c.holders;
        facts.thisProcess = kThisProcess;
        const std::vector<HostCheck> checks = CheckHost(facts, {67, 1530, 1900});
        ASSERT_FALSE(checks.empty());
        EXPECT_EQ(checks.back().state, CheckState::kOk) << c.what;
        EXPECT_EQ(checks.back().finding, c.finding) << c.what;
        EXPECT_EQ(Problems(facts), std::vector<std::string>{}) << c.what;
    }
}

}  // namespace
