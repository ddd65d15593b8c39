// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Rules of the host's packet filter that can drop the answers to the searches: pure readers of
// the texts that "nft list ruleset" and "iptables-save" print. Only what decides about arriving
// datagrams counts (nftables chains on the input and prerouting hooks; iptables' INPUT and
// PREROUTING chains); a rule that drops or rejects UDP to one of the ports (by a port match, or
// all UDP) is reported with its text, and so is a chain whose policy drops what no rule
// accepted for those ports. Rules reached only through jumps to other chains are not followed.
struct FilterFinding {
    std::string where;       // "nftables inet filter input", "iptables filter INPUT"
    std::string rule;        // the rule's own text, or "policy drop"
    std::vector<int> ports;  // the listening ports it drops, ascending
};

// ports: the local ports the answers come to (67, 1900, 1530 ...).
std::vector<FilterFinding> FindDroppingNftRules(std::string_view ruleset,
                                                const std::vector<int>& ports);
std::vector<FilterFinding> FindDroppingIptablesRules(std::string_view saved,
                                                     const std::vector<int>& ports);
