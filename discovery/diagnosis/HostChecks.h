// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/system/LocalInterfaces.h"
#include "platform/system/Sockets.h"
#include "platform/system/UdpPortHolders.h"

// Checks of this host that explain why searches go unanswered: a packet filter dropping the
// answers, strict reverse-path filtering, a default route through a tunnel that takes the
// limited broadcast, no route for the group, an interface without an IPv4 address; and the
// other programs on the SSDP port. Each names what it found and, for a problem, the fix.
enum class CheckState { kOk, kProblem, kUnknown };

struct HostCheck {
    CheckState state = CheckState::kOk;
    std::string finding;  // one sentence
    std::string fix;      // what to do; empty unless a problem
};

// What the checks read, gathered once so that the checks themselves are pure.
struct HostFacts {
    std::vector<LocalInterface> interfaces;
    std::uint32_t limitedBroadcastSource = 0;  // 0: no route for 255.255.255.255
    std::uint32_t groupSource = 0;             // 0: no route for the SSDP group
    // "nft -j list ruleset" (JSON) / "iptables-save": the text when the tool ran.
    bool nftRead = false;
    std::string nftText;
    bool iptablesRead = false;
    std::string iptablesText;
    // rp_filter of "all" and of each interface by name (0 off, 1 strict, 2 loose).
    int rpFilterAll = 0;
    std::map<std::string, int> rpFilter;
    // The sockets on UDP port 1900, and this process, whose own they leave out.
    std::vector<UdpPortHolder> ssdpPortHolders;
    int thisProcess = 0;
    // The free port the group search's answers came to (0: none), and the system's range of
    // free ports.
    int groupSearchPort = 0;
    PortRange freePorts;
};

HostFacts GatherHostFacts();

// ports: the local ports the answers come to.
std::vector<HostCheck> CheckHost(const HostFacts& facts, const std::vector<int>& ports);
