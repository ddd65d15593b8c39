// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

// The host's packet filter as far as it decides about the answers to the searches: UDP datagrams
// to a few local ports, from devices on the LAN. The readers (NftRules.h, IptablesRules.h) bring
// each tool's rules into this one form; JudgeRules walks it for each port as the kernel would,
// through jumps and gotos, and names every rule that drops an answer or that cannot be judged.

// A destination-port match: the ports in ranges, or (negated) those outside them.
struct PortMatch {
    std::vector<std::pair<int, int>> ranges;  // inclusive
    bool negated = false;
};

// One condition of a rule, as it bears on an answer.
struct FilterCondition {
    enum class Kind {
        kAlways,     // every answer meets it (UDP, IPv4)
        kPorts,      // the destination port: ports
        kNever,      // no answer meets it (another protocol, IPv6)
        kSometimes,  // some answers may meet it (an address, an interface, a state, a limit)
        kUnknown,    // the reader cannot tell: why
    };
    Kind kind = Kind::kSometimes;
    PortMatch ports;
    std::string why;
};

enum class FilterVerdict { kNone, kAccept, kDrop, kJump, kGoto, kReturn, kUnknown };

struct FilterRule {
    std::string text;  // as the tool shows it, for the report (raw: the report escapes it)
    std::vector<FilterCondition> conditions;
    FilterVerdict verdict = FilterVerdict::kNone;
    std::string target;  // the chain of a jump or goto; what an unknown verdict is
};

struct FilterChain {
    std::string table;  // "inet filter", "filter": jumps stay within their table
    std::string name;
    bool base = false;  // on a hook that sees arriving IPv4 (input, prerouting, ingress)
    bool policyDrop = false;
    std::vector<FilterRule> rules;
};

struct FilterRuleset {
    std::string tool;  // "nftables", "iptables"
    std::vector<FilterChain> chains;
};

struct FilterFinding {
    std::string where;       // "nftables inet filter input"
    std::string table;       // "inet filter"
    std::string chain;       // "input": where an accepting rule would go
    std::string rule;        // the rule's text, or "policy drop"
    std::vector<int> ports;  // the ports it concerns, ascending
    std::string why;         // for a rule that cannot be judged: why not
};

struct FilterJudgement {
    std::vector<FilterFinding> drops;
    std::vector<FilterFinding> undecided;
};

// ports: the local ports the answers come to (67, 1900, 1530 ...).
FilterJudgement JudgeRules(const FilterRuleset& ruleset, const std::vector<int>& ports);
