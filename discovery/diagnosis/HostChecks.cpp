// SPDX-License-Identifier: MIT
#include "discovery/diagnosis/HostChecks.h"

#include <algorithm>
#include <optional>

#include "discovery/diagnosis/DiagnosisText.h"
#include "discovery/diagnosis/IptablesRules.h"
#include "discovery/diagnosis/NftRules.h"
#include "discovery/diagnosis/SsdpPortHolders.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "platform/system/CommandOutput.h"
#include "platform/system/Ipv4Text.h"

namespace {

constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFFu;

std::string PortList(const std::vector<int>& ports) {
    std::string text;
    for (const int port : ports) {
        text += (text.empty() ? "" : ", ") + std::to_string(port);
    }
    return text;
}

// "{ 67, 1530, 1900 }" for an nft rule.
std::string PortSet(const std::vector<int>& ports) {
    return "{ " + PortList(ports) + " }";
}

const LocalInterface* HolderOf(const HostFacts& facts, std::uint32_t address) {
    for (const LocalInterface& i : facts.interfaces) {
        if (std::any_of(i.ipv4.begin(), i.ipv4.end(),
                        [&](const LocalIPv4& a) { return a.address == address; })) {
            return &i;
        }
    }
    return nullptr;
}

bool IsTunnel(const LocalInterface& i) {
    return i.pointToPoint || !i.broadcast;
}

std::vector<const LocalInterface*> LanInterfaces(const HostFacts& facts) {
    std::vector<const LocalInterface*> lans;
    for (const LocalInterface& i : facts.interfaces) {
        if (i.up && !i.loopback && !i.ipv4.empty() && !IsTunnel(i)) {
            lans.push_back(&i);
        }
    }
    return lans;
}

std::string FirstLanName(const HostFacts& facts) {
    const auto lans = LanInterfaces(facts);
    return lans.empty() ? std::string("IFACE") : ShellWord(lans.front()->name);
}

// The command that lets the answers in where a finding drops them: to its ports, or to the
// range of free ports (the group search's answers).
std::string AcceptFix(const std::string& tool, const FilterFinding& f,
                      const PortRange* range = nullptr) {
    if (tool == "nftables") {
        const auto space = f.table.find(' ');
        return "let the answers in, e.g. sudo nft insert rule " +
               ShellWord(f.table.substr(0, space)) + " " + ShellWord(f.table.substr(space + 1)) +
               " " + ShellWord(f.chain) + " udp dport " +
               (range ? std::to_string(range->first) + "-" + std::to_string(range->last)
                      : PortSet(f.ports)) +
               " accept";
    }
    return "let the answers in, e.g. sudo iptables " +
           (f.table == "filter" ? std::string() : "-t " + ShellWord(f.table) + " ") + "-I " +
           ShellWord(f.chain) + " -p udp -m multiport --dports " +
           (range ? std::to_string(range->first) + ":" + std::to_string(range->last)
                  : PortList(f.ports)) +
           " -j ACCEPT";
}

std::string ListCommand(const std::string& tool, const FilterFinding& f) {
    if (tool == "nftables") {
        const auto space = f.table.find(' ');
        return "sudo nft -a list chain " + ShellWord(f.table.substr(0, space)) + " " +
               ShellWord(f.table.substr(space + 1)) + " " + ShellWord(f.chain);
    }
    return "sudo iptables -t " + ShellWord(f.table) + " -S " + ShellWord(f.chain);
}

std::optional<FilterRuleset> ReadRuleset(const HostFacts& facts) {
    if (facts.nftRead) {
        return ReadNftRuleset(facts.nftText);
    }
    if (facts.iptablesRead) {
        return ReadIptablesRuleset(facts.iptablesText);
    }
    return std::nullopt;
}

void CheckPacketFilter(const HostFacts& facts, const std::optional<FilterRuleset>& ruleset,
                       const std::vector<int>& ports, std::vector<HostCheck>& checks) {
    if (!ruleset) {
        checks.push_back({CheckState::kUnknown,
                          facts.nftRead ? "The packet filter's rules could not be read (nft -j "
                                          "printed no ruleset)."
                                        : "The packet filter's rules could not be read (nft and "
                                          "iptables-save need root, or neither is installed).",
                          "check them with: sudo nft list ruleset"});
        return;
    }
    const FilterJudgement judged = JudgeRules(*ruleset, ports);
    for (const FilterFinding& f : judged.drops) {
        checks.push_back({CheckState::kProblem,
                          "The packet filter drops UDP to port " + PortList(f.ports) + " (" +
                              EscapedText(f.where) + ": " + EscapedText(f.rule) + ").",
                          AcceptFix(ruleset->tool, f)});
    }
    for (const FilterFinding& f : judged.undecided) {
        checks.push_back({CheckState::kUnknown,
                          "A rule of the packet filter may drop UDP to port " + PortList(f.ports) +
                              "; it cannot be judged: " + EscapedText(f.why) + " (" +
                              EscapedText(f.where) + ": " + EscapedText(f.rule) + ").",
                          "check that it lets the answers in: " + ListCommand(ruleset->tool, f)});
    }
    if (judged.drops.empty() && judged.undecided.empty()) {
        checks.push_back({CheckState::kOk,
                          "The packet filter (" + std::string(facts.nftRead ? "nft" : "iptables") +
                              ") drops no UDP to ports " + PortList(ports) + ".",
                          ""});
    }
}

// The group search's answers come to a free port that the system chose for this run: a
// filter that lets in only the search ports drops them. Said with the range of free ports,
// which holds from run to run; nothing when they pass (or the rules could not be read, which
// the packet filter's check says).
void CheckGroupSearchAnswers(const HostFacts& facts, const std::optional<FilterRuleset>& ruleset,
                             std::vector<HostCheck>& checks) {
    if (!ruleset || facts.groupSearchPort == 0) {
        return;
    }
    const std::string answers = "the answers to the group search, which come to a free port (" +
                                std::to_string(facts.freePorts.first) + "-" +
                                std::to_string(facts.freePorts.last) + ")";
    const FilterJudgement judged = JudgeRules(*ruleset, {facts.groupSearchPort});
    for (const FilterFinding& f : judged.drops) {
        checks.push_back({CheckState::kProblem,
                          "The packet filter drops " + answers + " (" + EscapedText(f.where) +
                              ": " + EscapedText(f.rule) + ").",
                          AcceptFix(ruleset->tool, f, &facts.freePorts)});
    }
    for (const FilterFinding& f : judged.undecided) {
        checks.push_back({CheckState::kUnknown,
                          "A rule of the packet filter may drop " + answers +
                              "; it cannot be judged: " + EscapedText(f.why) + " (" +
                              EscapedText(f.where) + ": " + EscapedText(f.rule) + ").",
                          "check that it lets the answers in: " + ListCommand(ruleset->tool, f)});
    }
}

void CheckReversePath(const HostFacts& facts, std::vector<HostCheck>& checks) {
    const auto withIPv4 = std::count_if(
        facts.interfaces.begin(), facts.interfaces.end(),
        [](const LocalInterface& i) { return i.up && !i.loopback && !i.ipv4.empty(); });
    bool any = false;
    for (const LocalInterface& i : facts.interfaces) {
        if (!i.up || i.loopback || i.ipv4.empty()) {
            continue;
        }
        const auto own = facts.rpFilter.find(i.name);
        const int value =
            std::max(facts.rpFilterAll, own != facts.rpFilter.end() ? own->second : 0);
        // Strict filtering only hurts where another interface may be the way back.
        if (value == 1 && withIPv4 > 1) {
            checks.push_back({CheckState::kProblem,
                              "Strict reverse-path filtering on " + EscapedText(i.name) +
                                  " drops answers from devices that the routing table reaches "
                                  "through another interface (other subnets, a VPN).",
                              "make it loose: sudo sysctl -w net.ipv4.conf.all.rp_filter=2 " +
                                  ShellWord("net.ipv4.conf." + i.name + ".rp_filter=2")});
            any = true;
        }
    }
    if (!any) {
        checks.push_back({CheckState::kOk, "Reverse-path filtering drops no answers.", ""});
    }
}

std::string Capitalized(std::string text) {
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z') {
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    }
    return text;
}

// destination: "the limited broadcast 255.255.255.255", in the middle of a sentence.
void CheckRoute(const HostFacts& facts, std::uint32_t source, const std::string& destination,
                const std::string& route, std::vector<HostCheck>& checks) {
    const LocalInterface* via = source == 0 ? nullptr : HolderOf(facts, source);
    if (source == 0) {
        checks.push_back({CheckState::kProblem,
                          "There is no route for " + destination + ": that search cannot be sent.",
                          "add one through the LAN: sudo ip route add " + route + " dev " +
                              FirstLanName(facts)});
    } else if (via != nullptr && IsTunnel(*via)) {
        checks.push_back({CheckState::kProblem,
                          Capitalized(destination) + " goes into " + EscapedText(via->name) +
                              ", a tunnel (a VPN's default route), instead of the LAN.",
                          "send it through the LAN: sudo ip route add " + route + " dev " +
                              FirstLanName(facts)});
    } else {
        checks.push_back({CheckState::kOk,
                          Capitalized(destination) + " leaves through " +
                              (via ? EscapedText(via->name) : "the LAN") + ".",
                          ""});
    }
}

void CheckAddresses(const HostFacts& facts, std::vector<HostCheck>& checks) {
    bool anyIPv4 = false;
    for (const LocalInterface& i : facts.interfaces) {
        if (!i.up || i.loopback) {
            continue;
        }
        if (i.ipv4.empty()) {
            checks.push_back({CheckState::kProblem,
                              EscapedText(i.name) +
                                  " is up but has no IPv4 address: no search reaches its network.",
                              "give it one (its DHCP client, or sudo ip addr add ADDRESS/PREFIX "
                              "dev " +
                                  ShellWord(i.name) + ")"});
        } else {
            anyIPv4 = true;
        }
    }
    if (!anyIPv4) {
        checks.push_back({CheckState::kProblem, "No interface has an IPv4 address.",
                          "connect to the network of the devices"});
    }
}

}  // namespace

HostFacts GatherHostFacts() {
    HostFacts facts;
    facts.interfaces = ListLocalInterfaces().interfaces;
    facts.limitedBroadcastSource = RouteSourceAddress(kLimitedBroadcast);
    facts.groupSource = RouteSourceAddress(ParseDottedQuad(kSsdpGroupAddress).value_or(0));
    facts.nftRead = RunForOutput({"nft", "-j", "list", "ruleset"}, facts.nftText) == 0;
    if (!facts.nftRead) {
        facts.iptablesRead = RunForOutput({"iptables-save"}, facts.iptablesText) == 0;
    }
    facts.rpFilterAll = ReversePathFilter("all");
    for (const LocalInterface& i : facts.interfaces) {
        facts.rpFilter[i.name] = ReversePathFilter(i.name);
    }
    facts.ssdpPortHolders = ListUdpPortHolders(kSsdpPort);
    facts.thisProcess = ThisProcessId();
    facts.freePorts = FreePortRange();
    return facts;
}

std::vector<HostCheck> CheckHost(const HostFacts& facts, const std::vector<int>& ports) {
    std::vector<HostCheck> checks;
    const std::optional<FilterRuleset> ruleset = ReadRuleset(facts);
    CheckPacketFilter(facts, ruleset, ports, checks);
    CheckGroupSearchAnswers(facts, ruleset, checks);
    CheckReversePath(facts, checks);
    CheckRoute(facts, facts.limitedBroadcastSource, "the limited broadcast 255.255.255.255",
               "255.255.255.255/32", checks);
    CheckRoute(facts, facts.groupSource, std::string("the SSDP group ") + kSsdpGroupAddress,
               "224.0.0.0/4", checks);
    CheckAddresses(facts, checks);
    checks.push_back(CheckSsdpPortHolders(facts.ssdpPortHolders, facts.thisProcess));
    return checks;
}
