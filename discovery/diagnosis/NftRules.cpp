// SPDX-License-Identifier: MIT
#include "discovery/diagnosis/NftRules.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
using Kind = FilterCondition::Kind;

constexpr int kUdp = 17;

const Json* Member(const Json& j, const char* key) {
    if (!j.is_object()) {
        return nullptr;
    }
    const auto found = j.find(key);
    return found == j.end() ? nullptr : &*found;
}

// The member key of j, or null.
const Json& At(const Json& j, const char* key) {
    static const Json kNull;
    const Json* member = Member(j, key);
    return member != nullptr ? *member : kNull;
}

std::string Text(const Json* j) {
    return j != nullptr && j->is_string() ? j->get<std::string>() : std::string();
}

// The one key of an object such as {"payload": {...}} or {"drop": null}.
std::string KeyOf(const Json& j) {
    return j.is_object() && j.size() == 1 ? j.begin().key() : std::string();
}

// The named sets and maps of the ruleset ("inet filter blocked"), by their elements.
using Sets = std::map<std::string, const Json*>;

struct Context {
    std::string table;  // "inet filter"
    const Sets* sets = nullptr;
};

// The values a right-hand side stands for: a named set's or an anonymous set's elements, each
// unwrapped from its options (timeouts, counters); nothing when a named set is not there.
bool Values(const Json& right, const Context& ctx, std::vector<const Json*>& out, int depth = 0) {
    if (depth > 4) {
        return false;
    }
    if (right.is_string() && Text(&right).starts_with('@')) {
        const auto found = ctx.sets->find(ctx.table + " " + Text(&right).substr(1));
        if (found == ctx.sets->end()) {
            return false;
        }
        return found->second == nullptr || Values(*found->second, ctx, out, depth + 1);
    }
    if (right.is_array()) {
        for (const Json& element : right) {
            // A map's element [key, verdict] stays one value.
            if (element.is_array()) {
                out.push_back(&element);
            } else if (!Values(element, ctx, out, depth + 1)) {
                return false;
            }
        }
        return true;
    }
    if (const Json* set = Member(right, "set")) {
        return Values(*set, ctx, out, depth + 1);
    }
    if (const Json* value = Member(At(right, "elem"), "val")) {
        return Values(*value, ctx, out, depth + 1);
    }
    out.push_back(&right);
    return true;
}

bool AsPort(const Json& j, int& port) {
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 65535) {
        return false;
    }
    port = j.get<int>();
    return true;
}

FilterCondition Unknown(const std::string& why) {
    return {Kind::kUnknown, {}, why};
}

FilterCondition PortCondition(const std::string& op, const Json& right, const Context& ctx) {
    FilterCondition c{Kind::kPorts, {}, {}};
    int port = 0;
    if (op == "<" || op == ">" || op == "<=" || op == ">=") {
        if (!AsPort(right, port)) {
            return Unknown("its port comparison is not read");
        }
        c.ports.ranges.push_back(op == "<"    ? std::pair{0, port - 1}
                                 : op == "<=" ? std::pair{0, port}
                                 : op == ">"  ? std::pair{port + 1, 65535}
                                              : std::pair{port, 65535});
        return c;
    }
    if (op != "==" && op != "!=" && op != "in") {
        return Unknown("its port operator " + op + " is not read");
    }
    c.ports.negated = op == "!=";
    std::vector<const Json*> values;
    if (!Values(right, ctx, values)) {
        return Unknown("its set " + Text(&right) + " is not there");
    }
    for (const Json* v : values) {
        int last = 0;
        const Json* range = Member(*v, "range");
        if (AsPort(*v, port)) {
            c.ports.ranges.emplace_back(port, port);
        } else if (range != nullptr && range->is_array() && range->size() == 2 &&
                   AsPort((*range)[0], port) && AsPort((*range)[1], last)) {
            c.ports.ranges.emplace_back(port, last);
        } else {
            return Unknown("its port " + v->dump() + " is not read");
        }
    }
    return c;
}

// "meta l4proto", "ip protocol": whether UDP is among the values (or, with !=, is not).
FilterCondition ProtocolCondition(const std::string& op, const Json& right, const Context& ctx) {
    std::vector<const Json*> values;
    if ((op != "==" && op != "!=" && op != "in") || !Values(right, ctx, values)) {
        return Unknown("its protocol match is not read");
    }
    const bool udp = std::any_of(values.begin(), values.end(), [](const Json* v) {
        return Text(v) == "udp" || (v->is_number_integer() && v->get<int>() == kUdp);
    });
    return {udp != (op == "!=") ? Kind::kAlways : Kind::kNever, {}, {}};
}

// "meta nfproto ipv4", "meta protocol ip": whether IPv4 is meant.
FilterCondition FamilyCondition(const std::string& op, const Json& right, const Context& ctx,
                                const std::string& ipv4) {
    std::vector<const Json*> values;
    if ((op != "==" && op != "!=" && op != "in") || !Values(right, ctx, values)) {
        return Unknown("its family match is not read");
    }
    const bool v4 =
        std::any_of(values.begin(), values.end(), [&](const Json* v) { return Text(v) == ipv4; });
    return {v4 != (op == "!=") ? Kind::kAlways : Kind::kNever, {}, {}};
}

bool IsOneOf(const std::string& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

// What a match says about an answer: a UDP datagram over IPv4 to one of the ports.
FilterCondition Condition(const Json& left, const std::string& op, const Json& right,
                          const Context& ctx) {
    if (const Json* payload = Member(left, "payload")) {
        const std::string protocol = Text(Member(*payload, "protocol"));
        const std::string field = Text(Member(*payload, "field"));
        if ((protocol == "udp" || protocol == "th") && field == "dport") {
            return PortCondition(op, right, ctx);
        }
        if (protocol == "ip" && field == "protocol") {
            return ProtocolCondition(op, right, ctx);
        }
        if (IsOneOf(protocol, {"udp", "th", "ip", "ether", "vlan"})) {
            return {Kind::kSometimes, {}, {}};
        }
        if (IsOneOf(protocol, {"ip6", "tcp", "icmp", "icmpv6", "sctp", "dccp", "udplite", "esp",
                               "ah", "comp", "igmp", "arp"})) {
            return {Kind::kNever, {}, {}};
        }
        return Unknown("its match on " + (protocol.empty() ? "raw payload" : protocol) +
                       " is not read");
    }
    if (const Json* meta = Member(left, "meta")) {
        const std::string key = Text(Member(*meta, "key"));
        if (key == "l4proto") {
            return ProtocolCondition(op, right, ctx);
        }
        if (key == "nfproto") {
            return FamilyCondition(op, right, ctx, "ipv4");
        }
        if (key == "protocol") {
            return FamilyCondition(op, right, ctx, "ip");
        }
        return {Kind::kSometimes, {}, {}};
    }
    const std::string key = KeyOf(left);
    if (IsOneOf(key, {"exthdr", "tcp option", "sctp chunk"})) {
        return {Kind::kNever, {}, {}};
    }
    if (IsOneOf(key, {"ct", "fib", "socket", "rt", "ipsec", "numgen", "jhash", "symhash", "osf",
                      "ip option"})) {
        return {Kind::kSometimes, {}, {}};
    }
    return Unknown("its match on " + (key.empty() ? left.dump() : key) + " is not read");
}

// The verdict of a verdict object ({"drop": null}, {"jump": {"target": "x"}}); kNone for a
// statement that lets the datagram go on.
FilterVerdict VerdictOf(const Json& statement, std::string& target) {
    const std::string key = KeyOf(statement);
    if (key == "accept") {
        return FilterVerdict::kAccept;
    }
    if (key == "drop" || key == "reject") {
        return FilterVerdict::kDrop;
    }
    if (key == "return") {
        return FilterVerdict::kReturn;
    }
    if (key == "jump" || key == "goto") {
        target = Text(Member(At(statement, key.c_str()), "target"));
        return key == "jump" ? FilterVerdict::kJump : FilterVerdict::kGoto;
    }
    if (IsOneOf(key, {"queue", "dnat", "redirect", "tproxy", "synproxy", "fwd"})) {
        target = key;
        return FilterVerdict::kUnknown;
    }
    return FilterVerdict::kNone;
}

bool IsVerdict(const std::string& key) {
    return IsOneOf(key, {"accept", "drop", "reject", "return", "jump", "goto", "queue", "dnat",
                         "redirect", "tproxy", "synproxy", "fwd"});
}

// --- The rule's text, in nft's own words, for the report ---

std::string Render(const Json& j, bool quote = false);

std::string Joined(const Json& list, const char* between, bool quote) {
    std::string out;
    for (const Json& element : list) {
        out += (out.empty() ? "" : between) + Render(element, quote);
    }
    return out;
}

std::string Render(const Json& j, bool quote) {
    if (j.is_string()) {
        return quote ? "\"" + Text(&j) + "\"" : Text(&j);
    }
    if (j.is_array()) {
        // A verdict map's element is [key, verdict]; a flag list is joined by commas.
        return j.size() == 2 && IsVerdict(KeyOf(j[1])) ? Render(j[0], quote) + " : " + Render(j[1])
                                                       : Joined(j, ",", quote);
    }
    if (!j.is_object()) {
        return j.dump();
    }
    const std::string key = KeyOf(j);
    if (key.empty()) {
        return j.dump();
    }
    const Json& inner = j.begin().value();
    if (key == "payload") {
        return Text(Member(inner, "protocol")) + " " + Text(Member(inner, "field"));
    }
    if (key == "meta") {
        const std::string name = Text(Member(inner, "key"));
        return (IsOneOf(name, {"iif", "iifname", "iiftype", "oif", "oifname", "oiftype"})
                    ? ""
                    : "meta ") +
               name;
    }
    if (key == "ct") {
        return "ct " + Text(Member(inner, "key"));
    }
    if (key == "set") {
        return "{ " + Joined(inner, ", ", quote) + " }";
    }
    if (key == "range" && inner.is_array() && inner.size() == 2) {
        return Render(inner[0], quote) + "-" + Render(inner[1], quote);
    }
    if (key == "prefix") {
        return Render(At(inner, "addr")) + "/" + Render(At(inner, "len"));
    }
    if (key == "elem" && Member(inner, "val")) {
        return Render(At(inner, "val"), quote);
    }
    if (key == "concat") {
        return Joined(inner, " . ", quote);
    }
    if (key == "jump" || key == "goto") {
        return key + " " + Text(Member(inner, "target"));
    }
    return key;
}

bool QuotesStrings(const Json& left) {
    const std::string key = Text(Member(At(left, "meta"), "key"));
    return IsOneOf(key, {"iifname", "oifname"});
}

std::string StatementText(const Json& statement) {
    const std::string key = KeyOf(statement);
    const Json& inner = key.empty() ? statement : statement.begin().value();
    if (key == "match") {
        const std::string op = Text(Member(inner, "op"));
        const Json& left = At(inner, "left");
        return Render(left) + (op == "==" || op == "in" ? "" : " " + op) + " " +
               Render(At(inner, "right"), QuotesStrings(left));
    }
    if (key == "vmap") {
        const Json& left = At(inner, "key");
        return Render(left) + " vmap " + Render(At(inner, "data"), QuotesStrings(left));
    }
    if (key == "limit") {
        return "limit rate " + Render(At(inner, "rate")) + "/" + Render(At(inner, "per"));
    }
    return Render(statement);
}

std::string RuleText(const Json& expressions, const std::string& comment) {
    std::string text;
    for (const Json& statement : expressions) {
        if (statement.is_object() && !statement.empty()) {
            text += (text.empty() ? "" : " ") + StatementText(statement);
        }
    }
    return comment.empty() ? text : text + " comment \"" + comment + "\"";
}

// --- Rules ---

// One rule; a verdict map makes one rule per element, each with the element as its match.
void ReadRule(const Json& rule, const Context& ctx, std::vector<FilterRule>& out) {
    FilterRule read;
    read.text = RuleText(At(rule, "expr"), Text(Member(rule, "comment")));
    const Json* expressions = Member(rule, "expr");
    if (expressions == nullptr || !expressions->is_array()) {
        read.conditions.push_back(Unknown("it has no expressions"));
        read.verdict = FilterVerdict::kUnknown;
        read.target = "missing";
        out.push_back(std::move(read));
        return;
    }
    for (const Json& statement : *expressions) {
        const std::string key = KeyOf(statement);
        const Json& inner = key.empty() ? statement : statement.begin().value();
        if (key == "match") {
            read.conditions.push_back(
                Condition(At(inner, "left"), Text(Member(inner, "op")), At(inner, "right"), ctx));
        } else if (key == "vmap") {
            const Json& left = At(inner, "key");
            std::vector<const Json*> pairs;
            if (!Values(At(inner, "data"), ctx, pairs)) {
                read.conditions.push_back(Unknown("its verdict map is not there"));
                read.verdict = FilterVerdict::kUnknown;
                read.target = "vmap";
                break;
            }
            for (const Json* pair : pairs) {
                if (!pair->is_array() || pair->size() != 2) {
                    continue;
                }
                FilterRule element = read;
                element.conditions.push_back(Condition(left, "==", (*pair)[0], ctx));
                element.verdict = VerdictOf((*pair)[1], element.target);
                out.push_back(std::move(element));
            }
            return;
        } else if (IsOneOf(key, {"limit", "quota"})) {
            read.conditions.push_back({Kind::kSometimes, {}, {}});
        } else if (IsVerdict(key)) {
            read.verdict = VerdictOf(statement, read.target);
            break;  // nothing after a verdict is reached
        } else if (!IsOneOf(key,
                            {"counter", "log", "mangle", "notrack", "set", "map", "ct count",
                             "flow", "comment", "reset", "last", "secmark", "connlimit", "dup"})) {
            read.conditions.push_back(
                Unknown("its statement " + (key.empty() ? "?" : key) + " is not read"));
        }
    }
    out.push_back(std::move(read));
}

std::string TableKey(const Json& object) {
    return Text(Member(object, "family")) + " " + Text(Member(object, "table"));
}

// A chain on a hook that sees arriving IPv4 datagrams before a local socket does.
bool SeesAnswers(const Json& chain) {
    const std::string family = Text(Member(chain, "family"));
    const std::string hook = Text(Member(chain, "hook"));
    return ((family == "ip" || family == "inet") && (hook == "input" || hook == "prerouting")) ||
           ((family == "netdev" || family == "inet") && hook == "ingress");
}

}  // namespace

std::optional<FilterRuleset> ReadNftRuleset(std::string_view json) {
    const Json document = Json::parse(json, nullptr, false);
    const Json* objects = Member(document, "nftables");
    if (document.is_discarded() || objects == nullptr || !objects->is_array()) {
        return std::nullopt;
    }
    Sets sets;
    for (const Json& object : *objects) {
        for (const char* kind : {"set", "map"}) {
            if (const Json* set = Member(object, kind)) {
                sets[TableKey(*set) + " " + Text(Member(*set, "name"))] = Member(*set, "elem");
            }
        }
    }
    FilterRuleset ruleset;
    ruleset.tool = "nftables";
    for (const Json& object : *objects) {
        if (const Json* chain = Member(object, "chain")) {
            FilterChain& c = ruleset.chains.emplace_back();
            c.table = TableKey(*chain);
            c.name = Text(Member(*chain, "name"));
            c.base = SeesAnswers(*chain);
            c.policyDrop = Text(Member(*chain, "policy")) == "drop";
        }
    }
    for (const Json& object : *objects) {
        const Json* rule = Member(object, "rule");
        if (rule == nullptr) {
            continue;
        }
        const Context ctx{TableKey(*rule), &sets};
        const std::string chain = Text(Member(*rule, "chain"));
        for (FilterChain& c : ruleset.chains) {
            if (c.table == ctx.table && c.name == chain) {
                ReadRule(*rule, ctx, c.rules);
                break;
            }
        }
    }
    return ruleset;
}
