// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "discovery/diagnosis/IptablesRules.h"
#include "discovery/diagnosis/NftRules.h"

namespace {

const std::vector<int> kPorts = {67, 1900, 1530, 1550};

// --- nft -j list ruleset, as nftables 1.0 writes it ---

std::string Match(const std::string& left, const std::string& right, const char* op = "==") {
    return R"({"match":{"op":")" + std::string(op) + R"(","left":)" + left + R"(,"right":)" +
           right + "}}";
}
const std::string kUdpDport = R"({"payload":{"protocol":"udp","field":"dport"}})";
std::string Dport(const std::string& right, const char* op = "==") {
    return Match(kUdpDport, right, op);
}
std::string Meta(const std::string& key) {
    return R"({"meta":{"key":")" + key + R"("}})";
}
const std::string kDrop = R"({"drop":null})";
const std::string kAccept = R"({"accept":null})";
const std::string kCounter = R"({"counter":{"packets":0,"bytes":0}})";
std::string Jump(const std::string& chain, const char* how = "jump") {
    return R"({")" + std::string(how) + R"(":{"target":")" + chain + R"("}})";
}

// One rule of the chain, its expressions in order, in table inet filter.
struct Rule {
    std::string chain;
    std::vector<std::string> expressions;
    std::string extra;  // more members of the rule: ,"comment":"x"
};

// A chain: name, then hook and policy (empty: a regular chain).
struct Chain {
    std::string name, hook, policy;
};

std::string Ruleset(const std::vector<Chain>& chains, const std::vector<Rule>& rules,
                    const std::string& sets = "", const std::string& family = "inet") {
    std::string out =
        R"({"nftables":[{"metainfo":{"json_schema_version":1}},{"table":{"family":")" + family +
        R"(","name":"filter","handle":1}})";
    out += sets;
    for (const Chain& c : chains) {
        out +=
            R"(,{"chain":{"family":")" + family + R"(","table":"filter","name":")" + c.name + '"';
        if (!c.hook.empty()) {
            out += R"(,"type":"filter","hook":")" + c.hook + R"(","prio":0,"policy":")" + c.policy +
                   '"';
        }
        out += "}}";
    }
    for (const Rule& r : rules) {
        std::string expressions;
        for (const std::string& e : r.expressions) {
            expressions += (expressions.empty() ? "" : ",") + e;
        }
        out += R"(,{"rule":{"family":")" + family + R"(","table":"filter","chain":")" + r.chain +
               '"' + r.extra + R"(,"expr":[)" + expressions + "]}}";
    }
    return out + "]}";
}

// The usual shape: one input chain with the given policy and rules.
std::string Input(const std::string& policy, const std::vector<std::vector<std::string>>& rules,
                  const std::string& hook = "input") {
    std::vector<Rule> list;
    for (const auto& r : rules) {
        list.push_back({hook, r, ""});
    }
    return Ruleset({{hook, hook, policy}}, list);
}

struct Case {
    const char* what;
    std::string text;
    std::vector<std::vector<int>> dropped;    // the ports of each finding, in order
    std::vector<std::vector<int>> undecided;  // the ports of each rule that cannot be judged
};

std::vector<std::vector<int>> Ports(const std::vector<FilterFinding>& findings) {
    std::vector<std::vector<int>> ports;
    for (const FilterFinding& f : findings) {
        ports.push_back(f.ports);
    }
    return ports;
}

FilterJudgement JudgeNft(const std::string& json) {
    const auto ruleset = ReadNftRuleset(json);
    EXPECT_TRUE(ruleset.has_value()) << json;
    return ruleset ? JudgeRules(*ruleset, kPorts) : FilterJudgement{};
}

const std::vector<int> kAll = {67, 1530, 1550, 1900};

TEST(PacketFilterRules, NftRulesThatDropTheAnswersAreFound) {
    const std::string kSets =
        R"(,{"set":{"family":"inet","name":"blocked","table":"filter","type":"inet_service","flags":["interval"],"elem":[67,{"range":[1800,2000]}]}})"
        R"(,{"map":{"family":"inet","name":"ports","table":"filter","type":"inet_service","map":"verdict","elem":[[1550,{"drop":null}]]}})";
    const Case cases[] = {
        {"nothing", R"({"nftables":[]})", {}, {}},
        {"an accepting chain",
         Input("accept",
               {{Match(R"({"payload":{"protocol":"tcp","field":"dport"}})", "22"), kDrop}}),
         {},
         {}},
        {"one port", Input("accept", {{Dport("67"), kDrop}}), {{67}}, {}},
        {"a set with a range, counted and rejected",
         Input("accept", {{Dport(R"({"set":[{"range":[1530,1600]},1900]})"), kCounter,
                           R"({"reject":{"type":"icmp","expr":"port-unreachable"}})"}}),
         {{1530, 1550, 1900}},
         {}},
        {"all UDP", Input("accept", {{Match(Meta("l4proto"), R"("udp")"), kDrop}}), {kAll}, {}},
        {"a source-port or address-only rule is not counted",
         Input("accept",
               {{Match(R"({"payload":{"protocol":"ip","field":"saddr"}})", R"("198.18.1.10")"),
                 Match(R"({"payload":{"protocol":"udp","field":"sport"}})", "68"), kDrop},
                {Match(R"({"ct":{"key":"state"}})", R"("invalid")", "in"), kDrop}}),
         {},
         {}},
        {"an address-limited port rule is reported",
         Input("accept", {{Match(R"({"payload":{"protocol":"ip","field":"saddr"}})",
                                 R"({"prefix":{"addr":"198.18.0.0","len":16}})"),
                           Dport("1900"), kDrop}}),
         {{1900}},
         {}},
        {"policy drop without accepts drops every port",
         Input("drop", {{Match(R"({"ct":{"key":"state"}})", R"(["established","related"])", "in"),
                         kAccept}}),
         {kAll},
         {}},
        {"policy drop with accepts for some ports",
         Input("drop", {{Dport(R"({"set":[67,1900]})"), kAccept}}),
         {{1530, 1550}},
         {}},
        {"an accept before a drop keeps the port",
         Input("accept", {{Dport("67"), kAccept}, {Dport(R"({"range":[60,2000]})"), kDrop}}),
         {{1530, 1550, 1900}},
         {}},
        {"an output chain does not decide about answers",
         Input("drop", {{Dport("67"), kDrop}}, "output"),
         {},
         {}},
        {"prerouting counts too",
         Input("accept", {{Dport("1900"), kDrop}}, "prerouting"),
         {{1900}},
         {}},
        // What the text reader missed.
        {"a jump under an interface match into a chain that drops",
         Ruleset({{"input", "input", "accept"}, {"lan_in", "", ""}},
                 {{"input", {Match(Meta("iifname"), R"("lan0")"), Jump("lan_in")}, ""},
                  {"lan_in", {Dport("1900"), kDrop}, ""}}),
         {{1900}},
         {}},
        {"a negated range",
         Input("accept", {{Dport(R"({"range":[1530,1600]})", "!="), kDrop}}),
         {{67, 1900}},
         {}},
        {"the verdict before a comment, after a counter",
         Ruleset({{"input", "input", "accept"}},
                 {{"input", {Dport("1900"), kCounter, kDrop}, R"(,"comment":"x")"}}),
         {{1900}},
         {}},
        {"a verdict map on the port",
         Input("accept", {{R"({"vmap":{"key":)" + kUdpDport +
                           R"(,"data":{"set":[[67,{"accept":null}],[1900,{"drop":null}]]}}})"},
                          {Dport("67"), kDrop}}),
         {{1900}},
         {}},
        {"a goto ends the calling chain: its policy decides",
         Ruleset({{"input", "input", "drop"}, {"udp_in", "", ""}},
                 {{"input", {Match(Meta("l4proto"), R"("udp")"), Jump("udp_in", "goto")}, ""},
                  {"input", {kAccept}, ""},
                  {"udp_in", {Dport("67"), kAccept}, ""}}),
         {{1530, 1550, 1900}},
         {}},
        {"a jump returns: the rest of the chain decides",
         Ruleset({{"input", "input", "drop"}, {"udp_in", "", ""}},
                 {{"input", {Jump("udp_in")}, ""},
                  {"input", {kAccept}, ""},
                  {"udp_in", {Dport("67"), kAccept}, ""},
                  {"udp_in", {R"({"return":null})"}, ""},
                  {"udp_in", {kDrop}, ""}}),
         {},
         {}},
        {"an accept for all UDP in another protocol's family does not count",
         Input("drop", {{Match(Meta("nfproto"), R"("ipv6")"), kAccept}}),
         {kAll},
         {}},
        {"a TCP-or-UDP set on a transport port",
         Input("accept",
               {{Match(Meta("l4proto"), R"({"set":["tcp","udp"]})"),
                 Match(R"({"payload":{"protocol":"th","field":"dport"}})", "1530"), kDrop}}),
         {{1530}},
         {}},
        {"a netdev ingress chain sees the answers first",
         Ruleset({{"ingress", "ingress", "accept"}}, {{"ingress", {Dport("67"), kDrop}, ""}}, "",
                 "netdev"),
         {{67}},
         {}},
        // Rules that cannot be judged are said so.
        {"a match the reader does not know",
         Input("accept", {{Match(R"({"osf":{"key":"name"}})", R"("Linux")"), kDrop},
                          {Match(R"({"concat":[{"payload":{"protocol":"ip","field":"saddr"}},)" +
                                     kUdpDport + "]}",
                                 R"("@pairs")"),
                           kDrop}}),
         {},
         {{67, 1530, 1550, 1900}}},
        {"a set that is not there", Input("accept", {{Dport(R"("@gone")"), kDrop}}), {}, {kAll}},
        {"a jump to a chain that is not there", Input("accept", {{Jump("gone")}}), {}, {kAll}},
        {"a queue verdict",
         Input("accept", {{Dport("1900"), R"({"queue":{"num":0}})"}}),
         {},
         {{1900}}},
        {"a loop of jumps",
         Ruleset({{"input", "input", "accept"}, {"a", "", ""}, {"b", "", ""}},
                 {{"input", {Jump("a")}, ""}, {"a", {Jump("b")}, ""}, {"b", {Jump("a")}, ""}}),
         {},
         {kAll}},
    };
    for (const Case& c : cases) {
        const FilterJudgement judged = JudgeNft(c.text);
        EXPECT_EQ(Ports(judged.drops), c.dropped) << c.what;
        EXPECT_EQ(Ports(judged.undecided), c.undecided) << c.what;
    }
    // The named sets, with the map, in one ruleset.
    const FilterJudgement judged = JudgeNft(
        Ruleset({{"input", "input", "accept"}},
                {{"input", {Dport(R"("@blocked")"), kDrop}, ""},
                 {"input", {R"({"vmap":{"key":)" + kUdpDport + R"(,"data":"@ports"}})"}, ""}},
                kSets));
    EXPECT_EQ(Ports(judged.drops), (std::vector<std::vector<int>>{{67, 1900}, {1550}}));
}

TEST(PacketFilterRules, AFindingNamesItsChainAndRule) {
    const auto judged =
        JudgeNft(Ruleset({{"input", "input", "accept"}, {"lan_in", "", ""}},
                         {{"input", {Match(Meta("iifname"), R"("lan0")"), Jump("lan_in")}, ""},
                          {"lan_in",
                           {Dport(R"({"set":[67,{"range":[1530,1600]}]})"), kCounter, kDrop},
                           R"(,"comment":"x\u001b[31m")"}}));
    ASSERT_EQ(judged.drops.size(), 1u);
    EXPECT_EQ(judged.drops[0].where, "nftables inet filter lan_in");
    EXPECT_EQ(judged.drops[0].chain, "lan_in");
    EXPECT_EQ(judged.drops[0].rule,
              "udp dport { 67, 1530-1600 } counter drop comment \"x\x1b[31m\"");
    const auto policy = JudgeNft(Input("drop", {}));
    ASSERT_EQ(policy.drops.size(), 1u);
    EXPECT_EQ(policy.drops[0].rule, "policy drop");
    EXPECT_EQ(policy.drops[0].where, "nftables inet filter input");
}

TEST(PacketFilterRules, TextThatIsNoNftRulesetIsNotRead) {
    for (const char* text : {"", "table inet filter {\n}\n", "{\"nftables\": 3}", "[1,2]", "{"}) {
        EXPECT_FALSE(ReadNftRuleset(text).has_value()) << text;
    }
}

TEST(PacketFilterRules, IptablesRulesThatDropTheAnswersAreFound) {
    const auto saved = [](const std::string& policy, const std::string& rules,
                          const std::string& chains = "") {
        return "*filter\n:INPUT " + policy + " [0:0]\n:FORWARD ACCEPT [0:0]\n" + chains + rules +
               "COMMIT\n";
    };
    const Case cases[] = {
        {"nothing", saved("ACCEPT", ""), {}, {}},
        {"one port", saved("ACCEPT", "-A INPUT -p udp -m udp --dport 67 -j DROP\n"), {{67}}, {}},
        {"a range",
         saved("ACCEPT", "-A INPUT -p udp -m udp --dport 1500:1600 -j REJECT\n"),
         {{1530, 1550}},
         {}},
        {"multiport",
         saved("ACCEPT", "-A INPUT -p udp -m multiport --dports 67,1900 -j DROP\n"),
         {{67, 1900}},
         {}},
        {"all UDP", saved("ACCEPT", "-A INPUT -p udp -j DROP\n"), {kAll}, {}},
        {"tcp only", saved("ACCEPT", "-A INPUT -p tcp --dport 67 -j DROP\n"), {}, {}},
        {"another chain", saved("ACCEPT", "-A FORWARD -p udp -j DROP\n"), {}, {}},
        {"policy drop",
         saved("DROP", "-A INPUT -m state --state RELATED,ESTABLISHED -j ACCEPT\n"),
         {kAll},
         {}},
        {"policy drop with an accept",
         saved("DROP", "-A INPUT -p udp -m udp --dport 1900 -j ACCEPT\n"),
         {{67, 1530, 1550}},
         {}},
        // What the reader missed before.
        {"a jump into a chain of its own",
         saved("ACCEPT",
               "-A INPUT -i lan0 -j LAN_IN\n-A LAN_IN -p udp -m udp --dport 1900 -j DROP\n",
               ":LAN_IN - [0:0]\n"),
         {{1900}},
         {}},
        {"a goto, then the policy",
         saved("DROP",
               "-A INPUT -p udp -g UDP_IN\n-A INPUT -j ACCEPT\n"
               "-A UDP_IN -p udp -m udp --dport 67 -j ACCEPT\n",
               ":UDP_IN - [0:0]\n"),
         {{1530, 1550, 1900}},
         {}},
        {"a negated port",
         saved("ACCEPT", "-A INPUT -p udp -m udp ! --dport 1900 -j DROP\n"),
         {{67, 1530, 1550}},
         {}},
        {"a comment with the verdict's word in it",
         saved("ACCEPT",
               "-A INPUT -p udp -m udp --dport 1900 -m comment --comment \"-j ACCEPT\" -j DROP\n"),
         {{1900}},
         {}},
        {"a log target goes on to the next rule",
         saved("ACCEPT",
               "-A INPUT -p udp -j LOG --log-prefix \"x\"\n-A INPUT -p udp --dport 67 "
               "-j DROP\n"),
         {{67}},
         {}},
        {"a redirect cannot be judged",
         "*nat\n:PREROUTING ACCEPT [0:0]\n-A PREROUTING -p udp --dport 1900 -j REDIRECT "
         "--to-ports 1901\nCOMMIT\n",
         {},
         {{1900}}},
        {"a named port cannot be judged",
         saved("ACCEPT", "-A INPUT -p udp --dport ssdp -j DROP\n"),
         {},
         {kAll}},
    };
    for (const Case& c : cases) {
        const FilterJudgement judged = JudgeRules(ReadIptablesRuleset(c.text), kPorts);
        EXPECT_EQ(Ports(judged.drops), c.dropped) << c.what;
        EXPECT_EQ(Ports(judged.undecided), c.undecided) << c.what;
    }
}

}  // namespace
