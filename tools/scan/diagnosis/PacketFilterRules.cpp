// SPDX-License-Identifier: MIT
#include "tools/scan/diagnosis/PacketFilterRules.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

struct PortRange {
    int low;
    int high;
};

std::vector<std::string> Words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == text.npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

bool ReadPort(std::string_view text, int& port) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return ec == std::errc() && end == text.data() + text.size() && port >= 0 && port <= 65535;
}

// "67", "1530-1600" (nft) or "1530:1600" (iptables).
bool ReadRange(std::string_view text, PortRange& range) {
    const auto dash = text.find_first_of("-:");
    if (dash == text.npos) {
        return ReadPort(text, range.low) && ReadPort(text, range.high = range.low);
    }
    const std::string_view low = text.substr(0, dash);
    const std::string_view high = text.substr(dash + 1);
    range.low = 0;
    range.high = 65535;
    return (low.empty() || ReadPort(low, range.low)) &&
           (high.empty() || ReadPort(high, range.high));
}

// Items separated by commas, blanks and braces: "{ 1530-1600, 1900 }", "67,1900".
std::vector<PortRange> ReadRanges(std::string_view text) {
    std::vector<PortRange> ranges;
    std::string item;
    const auto flush = [&] {
        PortRange range{};
        if (!item.empty() && ReadRange(item, range)) {
            ranges.push_back(range);
        }
        item.clear();
    };
    for (const char c : text) {
        if (c == ',' || c == ' ' || c == '{' || c == '}' || c == '\t') {
            flush();
        } else {
            item += c;
        }
    }
    flush();
    return ranges;
}

std::vector<int> Covered(const std::vector<PortRange>& ranges, const std::vector<int>& ports) {
    std::vector<int> covered;
    for (const int port : ports) {
        if (std::any_of(ranges.begin(), ranges.end(),
                        [&](const PortRange& r) { return port >= r.low && port <= r.high; })) {
            covered.push_back(port);
        }
    }
    std::sort(covered.begin(), covered.end());
    covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
    return covered;
}

// The destination-port match of an nft rule: the text after "dport" up to the next keyword
// (a single port, a range, or a set in braces); empty when the rule has none.
std::string NftPortMatch(const std::string& rule) {
    const auto at = rule.find(" dport ");
    if (at == std::string::npos) {
        return {};
    }
    std::string rest = rule.substr(at + 7);
    if (rest.starts_with('{')) {
        return rest.substr(0, rest.find('}') + 1);
    }
    return rest.substr(0, rest.find(' '));
}

bool NamesOtherProtocol(const std::string& rule) {
    for (const char* other : {"tcp", "icmp", "icmpv6", "sctp", "igmp"}) {
        const std::string word(other);
        if (rule.starts_with(word + " ") || rule.find(" " + word + " ") != std::string::npos ||
            rule.find("l4proto " + word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool EndsInDrop(const std::vector<std::string>& words) {
    return !words.empty() && (words.back() == "drop" ||
                              std::find(words.begin(), words.end(), "reject") != words.end());
}

bool Accepts(const std::vector<std::string>& words) {
    return !words.empty() && words.back() == "accept";
}

// True when the rule matches nothing but (perhaps) UDP: counters and the verdict aside, no
// condition is left (no address, interface or connection state).
bool MatchesAllUdp(const std::string& rule) {
    std::vector<std::string> words = Words(rule.substr(0, rule.find(" reject")));
    std::erase_if(words, [](const std::string& w) {
        return w == "counter" || w == "packets" || w == "bytes" || w == "meta" || w == "l4proto" ||
               w == "ip" || w == "protocol" || w == "udp" || w == "drop" || w == "accept" ||
               w == "reject" ||
               std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
    });
    return words.empty();
}

// What one rule matches of ports: those its port match covers; all of them for a rule on
// all UDP without further conditions; none for other protocols or other conditions alone.
std::vector<int> RuleDrops(const std::string& rule, const std::string& portMatch,
                           const std::vector<int>& ports) {
    if (NamesOtherProtocol(rule)) {
        return {};
    }
    if (!portMatch.empty()) {
        return Covered(ReadRanges(portMatch), ports);
    }
    return MatchesAllUdp(rule) ? Covered({{0, 65535}}, ports) : std::vector<int>{};
}

struct Chain {
    std::string where;
    bool counts = false;  // a chain on the input or prerouting hook
    bool policyDrop = false;
    std::vector<int> accepted;  // ports some rule accepts
    std::vector<FilterFinding> findings;
};

void Finish(Chain& chain, const std::vector<int>& ports, std::vector<FilterFinding>& out) {
    if (!chain.counts) {
        return;
    }
    out.insert(out.end(), chain.findings.begin(), chain.findings.end());
    if (chain.policyDrop) {
        std::vector<int> dropped;
        for (const int port : ports) {
            if (std::find(chain.accepted.begin(), chain.accepted.end(), port) ==
                chain.accepted.end()) {
                dropped.push_back(port);
            }
        }
        std::sort(dropped.begin(), dropped.end());
        if (!dropped.empty()) {
            out.push_back({chain.where, "policy drop", dropped});
        }
    }
}

void ReadRule(Chain& chain, const std::string& rule, const std::string& portMatch,
              const std::vector<int>& ports) {
    const std::vector<std::string> words = Words(rule);
    if (Accepts(words)) {
        const std::vector<int> accepted = RuleDrops(rule, portMatch, ports);
        chain.accepted.insert(chain.accepted.end(), accepted.begin(), accepted.end());
        return;
    }
    if (!EndsInDrop(words)) {
        return;
    }
    std::vector<int> dropped = RuleDrops(rule, portMatch, ports);
    // A port some earlier rule accepts is not dropped by a later one.
    std::erase_if(dropped, [&](int port) {
        return std::find(chain.accepted.begin(), chain.accepted.end(), port) !=
               chain.accepted.end();
    });
    if (!dropped.empty()) {
        chain.findings.push_back({chain.where, rule, dropped});
    }
}

}  // namespace

std::vector<FilterFinding> FindDroppingNftRules(std::string_view ruleset,
                                                const std::vector<int>& ports) {
    std::vector<FilterFinding> out;
    std::string table;
    Chain chain;
    bool inChain = false;
    std::istringstream lines{std::string(ruleset)};
    for (std::string raw; std::getline(lines, raw);) {
        const std::string line = Trimmed(raw);
        const std::vector<std::string> words = Words(line);
        if (words.size() >= 3 && words[0] == "table") {
            table = words[1] + " " + words[2];
        } else if (words.size() >= 2 && words[0] == "chain") {
            chain = Chain();
            chain.where = "nftables " + table + " " + words[1];
            inChain = true;
        } else if (inChain && line == "}") {
            Finish(chain, ports, out);
            inChain = false;
        } else if (inChain && words.size() >= 1 && words[0] == "type") {
            chain.counts = line.find("hook input") != std::string::npos ||
                           line.find("hook prerouting") != std::string::npos;
            chain.policyDrop = line.find("policy drop") != std::string::npos;
        } else if (inChain && !line.empty() && !line.starts_with('#')) {
            ReadRule(chain, line, NftPortMatch(line), ports);
        }
    }
    return out;
}

std::vector<FilterFinding> FindDroppingIptablesRules(std::string_view saved,
                                                     const std::vector<int>& ports) {
    std::vector<FilterFinding> out;
    std::string table;
    std::vector<Chain> chains;
    const auto chainNamed = [&](const std::string& name) -> Chain& {
        const std::string where = "iptables " + table + " " + name;
        for (Chain& c : chains) {
            if (c.where == where) {
                return c;
            }
        }
        Chain& added = chains.emplace_back();
        added.where = where;
        added.counts = name == "INPUT" || name == "PREROUTING";
        return added;
    };
    std::istringstream lines{std::string(saved)};
    for (std::string raw; std::getline(lines, raw);) {
        const std::string line = Trimmed(raw);
        const std::vector<std::string> words = Words(line);
        if (line.starts_with('*')) {
            table = line.substr(1);
        } else if (line.starts_with(':') && words.size() >= 2) {
            chainNamed(words[0].substr(1)).policyDrop = words[1] == "DROP";
        } else if (line == "COMMIT") {
            for (Chain& c : chains) {
                Finish(c, ports, out);
            }
            chains.clear();
        } else if (words.size() >= 2 && words[0] == "-A") {
            const auto target = std::find(words.begin(), words.end(), "-j");
            if (target == words.end() || target + 1 == words.end()) {
                continue;
            }
            // Read in nft's terms: "... udp ... dport RANGES drop|reject|accept".
            std::string portMatch;
            for (auto w = words.begin(); w + 1 != words.end(); ++w) {
                if (*w == "--dport" || *w == "--dports" || *w == "--destination-port") {
                    portMatch = *(w + 1);
                }
            }
            const bool udp = line.find("-p udp") != std::string::npos;
            const bool other = !udp && line.find("-p ") != std::string::npos;
            const std::string verdict = target[1] == "DROP"     ? "drop"
                                        : target[1] == "REJECT" ? "reject"
                                        : target[1] == "ACCEPT" ? "accept"
                                                                : "other";
            if (other) {
                continue;
            }
            const std::string as =
                std::string(udp ? "udp " : "") + (portMatch.empty() ? "" : "dport ") + verdict;
            Chain& c = chainNamed(words[1]);
            const std::vector<std::string> asWords = Words(as);
            if (verdict == "accept") {
                const bool plain = line.find(" -s ") == std::string::npos &&
                                   line.find(" -i ") == std::string::npos &&
                                   line.find("--state") == std::string::npos;
                const std::vector<int> accepted = plain || !portMatch.empty()
                                                      ? RuleDrops(as, portMatch, ports)
                                                      : std::vector<int>{};
                c.accepted.insert(c.accepted.end(), accepted.begin(), accepted.end());
            } else if (EndsInDrop(asWords)) {
                // Other matches (addresses, interfaces, states) make the rule conditional.
                const bool conditional = line.find(" -s ") != std::string::npos ||
                                         line.find(" -i ") != std::string::npos ||
                                         line.find("--sport") != std::string::npos ||
                                         line.find("--state") != std::string::npos;
                std::vector<int> dropped = conditional && portMatch.empty()
                                               ? std::vector<int>{}
                                               : RuleDrops(as, portMatch, ports);
                std::erase_if(dropped, [&](int port) {
                    return std::find(c.accepted.begin(), c.accepted.end(), port) !=
                           c.accepted.end();
                });
                if (!dropped.empty()) {
                    c.findings.push_back({c.where, line, dropped});
                }
            }
        }
    }
    return out;
}
