// SPDX-License-Identifier: MIT
#include "discovery/diagnosis/IptablesRules.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

using Kind = FilterCondition::Kind;

// The words of a line, with the double quotes of iptables-save's texts (comments, log prefixes)
// taken off and their backslash escapes read.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

bool ReadPort(std::string_view text, int fallback, int& port) {
    if (text.empty()) {
        port = fallback;
        return true;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return ec == std::errc() && end == text.data() + text.size() && port >= 0 && port <= 65535;
}

// "1900", "1530:1600", "67,1900,1530:1600" (multiport), ":1024", "1024:".
FilterCondition PortCondition(const std::string& value, bool negated) {
    FilterCondition c{Kind::kPorts, {{}, negated}, {}};
    std::istringstream items(value);
    for (std::string item; std::getline(items, item, ',');) {
        const auto colon = item.find(':');
        int first = 0;
        int last = 0;
        const std::string_view text(item);
        if (!ReadPort(text.substr(0, colon), 0, first) ||
            !ReadPort(colon == std::string::npos ? text : text.substr(colon + 1), 65535, last)) {
            return {Kind::kUnknown, {}, "its port " + item + " is not read"};
        }
        c.ports.ranges.emplace_back(first, last);
    }
    return c;
}

FilterCondition ProtocolCondition(const std::string& value, bool negated) {
    const bool udp = value == "udp" || value == "17" || value == "all" || value == "0";
    return {udp != negated ? Kind::kAlways : Kind::kNever, {}, {}};
}

bool IsOneOf(const std::string& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

// The verdict of "-j TARGET" / "-g TARGET"; chains: the table's own chains.
FilterVerdict Target(const std::string& target, bool isGoto,
                     const std::vector<std::string>& chains) {
    if (target == "ACCEPT") {
        return FilterVerdict::kAccept;
    }
    if (target == "DROP" || target == "REJECT") {
        return FilterVerdict::kDrop;
    }
    if (target == "RETURN") {
        return FilterVerdict::kReturn;
    }
    if (std::find(chains.begin(), chains.end(), target) != chains.end()) {
        return isGoto ? FilterVerdict::kGoto : FilterVerdict::kJump;
    }
    // Targets that mark, count or log and let the datagram go on.
    if (IsOneOf(target, {"LOG",       "NFLOG", "ULOG",   "MARK",     "CONNMARK",    "NOTRACK",
                         "CT",        "TRACE", "AUDIT",  "TOS",      "TTL",         "DSCP",
                         "CLASSIFY",  "SET",   "TCPMSS", "CHECKSUM", "CONNSECMARK", "SECMARK",
                         "IDLETIMER", "LED",   "RATEEST"})) {
        return FilterVerdict::kNone;
    }
    return FilterVerdict::kUnknown;
}

FilterRule ReadRule(const std::string& line, const std::vector<std::string>& words,
                    const std::vector<std::string>& chains) {
    FilterRule rule;
    rule.text = line;
    bool negated = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& option = words[i];
        if (option == "!") {
            negated = true;
            continue;
        }
        const std::string value = i + 1 < words.size() ? words[i + 1] : std::string();
        if (option == "-j" || option == "-g") {
            rule.verdict = Target(value, option == "-g", chains);
            rule.target = value;
            break;  // what follows are the target's own options
        }
        if (option == "-p" || option == "--protocol") {
            rule.conditions.push_back(ProtocolCondition(value, negated));
        } else if (IsOneOf(option,
                           {"--dport", "--dports", "--destination-port", "--destination-ports"})) {
            rule.conditions.push_back(PortCondition(value, negated));
        } else if (option != "-m" && option != "--comment" && option.starts_with('-')) {
            rule.conditions.push_back({Kind::kSometimes, {}, {}});
        }
        negated = false;
    }
    return rule;
}

}  // namespace

FilterRuleset ReadIptablesRuleset(std::string_view saved) {
    FilterRuleset ruleset;
    ruleset.tool = "iptables";
    std::string table;
    std::vector<std::string> chains;  // of the table being read
    std::istringstream lines{std::string(saved)};
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        const std::vector<std::string> words = Words(line);
        if (line.starts_with('*')) {
            table = line.substr(1);
            chains.clear();
        } else if (line.starts_with(':') && words.size() >= 2) {
            FilterChain& c = ruleset.chains.emplace_back();
            c.table = table;
            c.name = words[0].substr(1);
            c.base = c.name == "INPUT" || c.name == "PREROUTING";
            c.policyDrop = words[1] == "DROP";
            chains.push_back(c.name);
        } else if (words.size() >= 2 && words[0] == "-A") {
            for (FilterChain& c : ruleset.chains) {
                if (c.table == table && c.name == words[1]) {
                    c.rules.push_back(ReadRule(line, words, chains));
                    break;
                }
            }
        }
    }
    return ruleset;
}
