// SPDX-License-Identifier: MIT
#include "discovery/diagnosis/PacketFilterRules.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Deeper than any real ruleset nests; a loop of jumps is refused by the tool itself, but a
// hand-made file may hold one.
constexpr int kMaxDepth = 16;

enum class Applies { kNever, kAlways, kSometimes, kUnknown };

struct RuleMatch {
    Applies applies = Applies::kAlways;
    bool namesPort = false;  // a port match of the rule takes this port
    std::string why;         // for kUnknown
};

bool InRanges(const PortMatch& match, int port) {
    const bool in = std::any_of(match.ranges.begin(), match.ranges.end(),
                                [&](const auto& r) { return port >= r.first && port <= r.second; });
    return in != match.negated;
}

RuleMatch MatchOf(const FilterRule& rule, int port) {
    RuleMatch m;
    for (const FilterCondition& c : rule.conditions) {
        switch (c.kind) {
            case FilterCondition::Kind::kAlways:
                break;
            case FilterCondition::Kind::kPorts:
                if (!InRanges(c.ports, port)) {
                    return {Applies::kNever, false, {}};
                }
                m.namesPort = true;
                break;
            case FilterCondition::Kind::kNever:
                return {Applies::kNever, false, {}};
            case FilterCondition::Kind::kUnknown:
                m.applies = Applies::kUnknown;
                m.why = c.why;
                break;
            case FilterCondition::Kind::kSometimes:
                if (m.applies == Applies::kAlways) {
                    m.applies = Applies::kSometimes;
                }
                break;
        }
    }
    return m;
}

enum class Outcome { kFallThrough, kAccepted, kDropped, kReturned };

// Findings merged by the rule they name, the ports of each gathered, in the order found.
class Findings {
public:
    void Add(std::vector<FilterFinding>& into, std::size_t chain, std::size_t rule,
             const FilterChain& c, const std::string& text, int port, const std::string& why,
             const std::string& tool) {
        const auto key = std::make_tuple(&into, chain, rule);
        auto found = index.find(key);
        if (found == index.end()) {
            found = index.emplace(key, into.size()).first;
            into.push_back({tool + " " + c.table + " " + c.name, c.table, c.name, text, {}, why});
        }
        std::vector<int>& ports = into[found->second].ports;
        if (std::find(ports.begin(), ports.end(), port) == ports.end()) {
            ports.push_back(port);
            std::sort(ports.begin(), ports.end());
        }
    }

private:
    std::map<std::tuple<const void*, std::size_t, std::size_t>, std::size_t> index;
};

class Judge {
public:
    explicit Judge(const FilterRuleset& ruleset) : ruleset(ruleset) {}

    void JudgeBase(std::size_t chain, int port) {
        const Outcome outcome = Walk(chain, port, 0);
        const FilterChain& c = ruleset.chains[chain];
        if (c.policyDrop && (outcome == Outcome::kFallThrough || outcome == Outcome::kReturned)) {
            findings.Add(result.drops, chain, c.rules.size(), c, "policy drop", port, {},
                         ruleset.tool);
        }
    }

    FilterJudgement result;

private:
    const FilterRuleset& ruleset;
    Findings findings;

    void Undecided(std::size_t chain, std::size_t rule, int port, const std::string& why) {
        const FilterChain& c = ruleset.chains[chain];
        findings.Add(result.undecided, chain, rule, c, c.rules[rule].text, port, why, ruleset.tool);
    }

    // The chain named target in the table of chain; npos when there is none.
    std::size_t Find(std::size_t chain, const std::string& target) const {
        for (std::size_t i = 0; i < ruleset.chains.size(); ++i) {
            if (ruleset.chains[i].table == ruleset.chains[chain].table &&
                ruleset.chains[i].name == target) {
                return i;
            }
        }
        return std::string::npos;
    }

    // What the chain does with an answer to port: the rules in order, as the kernel walks them.
    // A rule that applies to some answers only (an address, an interface) ends nothing, but a
    // drop of this port by such a rule is still a finding, and so is its accept an opening.
    Outcome Walk(std::size_t chain, int port, int depth) {
        const FilterChain& c = ruleset.chains[chain];
        for (std::size_t r = 0; r < c.rules.size(); ++r) {
            const FilterRule& rule = c.rules[r];
            const RuleMatch m = MatchOf(rule, port);
            if (m.applies == Applies::kNever || rule.verdict == FilterVerdict::kNone) {
                continue;
            }
            const bool always = m.applies == Applies::kAlways;
            const bool decisive = always || (m.applies == Applies::kSometimes && m.namesPort);
            if (m.applies == Applies::kUnknown && rule.verdict != FilterVerdict::kAccept &&
                rule.verdict != FilterVerdict::kReturn) {
                Undecided(chain, r, port, m.why);
                continue;
            }
            switch (rule.verdict) {
                case FilterVerdict::kNone:
                    break;
                case FilterVerdict::kAccept:
                    if (decisive) {
                        return Outcome::kAccepted;
                    }
                    break;
                case FilterVerdict::kDrop:
                    if (decisive) {
                        findings.Add(result.drops, chain, r, c, rule.text, port, {}, ruleset.tool);
                    }
                    if (always) {
                        return Outcome::kDropped;
                    }
                    break;
                case FilterVerdict::kReturn:
                    if (always) {
                        return Outcome::kReturned;
                    }
                    break;
                case FilterVerdict::kUnknown:
                    Undecided(chain, r, port, "its verdict " + rule.target + " is not read");
                    break;
                case FilterVerdict::kJump:
                case FilterVerdict::kGoto: {
                    const std::size_t target = Find(chain, rule.target);
                    if (target == std::string::npos || depth >= kMaxDepth) {
                        Undecided(chain, r, port,
                                  target == std::string::npos
                                      ? "the chain " + rule.target + " is not there"
                                      : "its jumps nest too deep");
                        break;
                    }
                    const Outcome inner = Walk(target, port, depth + 1);
                    if ((inner == Outcome::kAccepted && decisive) ||
                        (inner == Outcome::kDropped && always)) {
                        return inner;
                    }
                    if (rule.verdict == FilterVerdict::kGoto && always) {
                        return Outcome::kReturned;
                    }
                    break;
                }
            }
        }
        return Outcome::kFallThrough;
    }
};

}  // namespace

FilterJudgement JudgeRules(const FilterRuleset& ruleset, const std::vector<int>& ports) {
    Judge judge(ruleset);
    for (std::size_t chain = 0; chain < ruleset.chains.size(); ++chain) {
        if (!ruleset.chains[chain].base) {
            continue;
        }
        for (const int port : ports) {
            judge.JudgeBase(chain, port);
        }
    }
    return std::move(judge.result);
}
