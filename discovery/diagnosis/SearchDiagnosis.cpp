// SPDX-License-Identifier: MIT
#include "discovery/diagnosis/SearchDiagnosis.h"

#include <algorithm>

#include "discovery/diagnosis/DiagnosisText.h"
#include "discovery/workers/SearchInterfaces.h"
#include "platform/system/Ipv4Text.h"

namespace {

bool InNetwork(std::uint32_t address, const LocalIPv4& network) {
    return (address & network.netmask) == (network.address & network.netmask);
}

// The interface whose network holds address; empty when none does.
std::string InterfaceOf(const std::vector<LocalInterface>& interfaces, std::uint32_t address) {
    for (const LocalInterface& i : interfaces) {
        if (i.loopback) {
            continue;
        }
        for (const LocalIPv4& network : i.ipv4) {
            if (InNetwork(address, network)) {
                return i.name;
            }
        }
    }
    return {};
}

std::uint32_t Parse(std::string_view text) {
    return ParseDottedQuad(text).value_or(0);
}

bool Holds(const LocalInterface& i, std::uint32_t address) {
    return std::any_of(i.ipv4.begin(), i.ipv4.end(),
                       [&](const LocalIPv4& a) { return a.address == address; });
}

std::string SearchLabel(const SearchStatus& search) {
    switch (search.kind) {
        case SearchKind::kBroadcast:
            return "broadcast, port " + std::to_string(search.port);
        case SearchKind::kGroup:
            return "group, port " + std::to_string(search.port) +
                   (search.searchPort == 0
                        ? ""
                        : " (searching from port " + std::to_string(search.searchPort) + ")");
        case SearchKind::kInterface:
            break;
    }
    return "from " + search.address + ", port " + std::to_string(search.port);
}

std::string SetUpText(const SearchStatus& search) {
    const std::string listening =
        search.listenError ? "; announcements not heard (" + search.listenError.message() + ")"
                           : "";
    if (search.setUpError) {
        return "socket not set up (" + search.setUpError.message() + ")" + listening;
    }
    if (search.sendError) {
        return "socket set up, not sent (" + search.sendError.message() + ")" + listening;
    }
    return (search.sent ? "socket set up, sent" : "socket set up, nothing sent") + listening;
}

// Datagrams the search sent through interface i (the limited broadcast and the group
// leave where their routes go; a directed broadcast and a per-address search through their
// own interface).
int SentThrough(const DiagnosisInput& input, const SearchStatus& search, const LocalInterface& i) {
    if (!search.sent) {
        return 0;
    }
    switch (search.kind) {
        case SearchKind::kBroadcast: {
            int sent = Holds(i, input.facts.limitedBroadcastSource) ? 1 : 0;
            for (const std::uint32_t directed : input.directedBroadcasts) {
                sent += InterfaceOf(input.facts.interfaces, directed) == i.name ? 1 : 0;
            }
            return sent;
        }
        case SearchKind::kGroup: {
            // Out of every interface with an IPv4 address, once; where the group's route goes
            // when none could be listed.
            const std::vector<GroupInterface> group = GroupInterfaces(input.facts.interfaces);
            if (group.empty()) {
                return Holds(i, input.facts.groupSource) ? 1 : 0;
            }
            return std::any_of(group.begin(), group.end(),
                               [&](const GroupInterface& g) { return g.name == i.name; })
                       ? 1
                       : 0;
        }
        case SearchKind::kInterface:
            break;
    }
    return Holds(i, Parse(search.address)) ? 1 : 0;
}

std::string CountsText(const CReplyTally::Counts& counts) {
    int rejected = 0;
    std::string reasons;
    for (const auto& [reason, count] : counts.rejected) {
        rejected += count;
        reasons += (reasons.empty() ? "" : ", ") + reason + " " + std::to_string(count);
    }
    return "received " + std::to_string(counts.received) + ", accepted " +
           std::to_string(counts.accepted) + ", rejected " + std::to_string(rejected) +
           (reasons.empty() ? "" : " (" + reasons + ")");
}

CReplyTally::Counts CountsFor(const DiagnosisInput& input, const SearchStatus& search,
                              const std::string& interfaceName) {
    const auto found = input.replies.find({search.kind, search.port, interfaceName});
    return found == input.replies.end() ? CReplyTally::Counts{} : found->second;
}

int TotalReceived(const DiagnosisInput& input) {
    int total = 0;
    for (const auto& [key, counts] : input.replies) {
        total += counts.received;
    }
    return total;
}

const char* StateWord(CheckState state) {
    switch (state) {
        case CheckState::kOk:
            return "ok      ";
        case CheckState::kProblem:
            return "PROBLEM ";
        case CheckState::kUnknown:
            break;
    }
    return "unknown ";
}

// A finding as the end of a sentence: "the packet filter drops ..." without its full stop.
std::string AsClause(std::string finding) {
    if (!finding.empty() && finding.back() == '.') {
        finding.pop_back();
    }
    // "The packet filter ..." and "A rule ..." become "the packet filter ...", "a rule ...";
    // "SSDP ..." stays.
    if (finding.size() > 1 && finding[0] >= 'A' && finding[0] <= 'Z' &&
        ((finding[1] >= 'a' && finding[1] <= 'z') || finding[1] == ' ')) {
        finding.front() = static_cast<char>(finding.front() - 'A' + 'a');
    }
    return finding;
}

}  // namespace

CReplyTally::CReplyTally(std::vector<LocalInterface> interfaces)
    : interfaces(std::move(interfaces)) {}

void CReplyTally::Observe(const ReplySource& source, ReplyVerdict verdict,
                          const DeviceRecord& /*record*/) {
    Key key{source.kind, source.port, InterfaceOf(interfaces, Parse(source.sender))};
    if (std::get<2>(key).empty() && !source.localAddress.empty()) {
        std::get<2>(key) = InterfaceOf(interfaces, Parse(source.localAddress));
    }
    std::lock_guard guard(lock);
    Counts& counts = totals[key];
    ++counts.received;
    if (IsAccepted(verdict) || verdict == ReplyVerdict::kRemoved ||
        verdict == ReplyVerdict::kIgnored) {
        ++counts.accepted;
    } else {
        ++counts.rejected[verdict == ReplyVerdict::kForeign ? "not a device message"
                                                            : ReplyVerdictName(verdict)];
    }
}

std::map<CReplyTally::Key, CReplyTally::Counts> CReplyTally::Totals() const {
    std::lock_guard guard(lock);
    return totals;
}

int GroupSearchPort(const DiscoveryStatus& status) {
    for (const SearchStatus& search : status.searches) {
        if (search.kind == SearchKind::kGroup && search.searchPort != 0) {
            return search.searchPort;
        }
    }
    return 0;
}

std::vector<int> AnswerPorts(const DiscoveryStatus& status) {
    std::vector<int> ports;
    for (const SearchStatus& search : status.searches) {
        ports.push_back(search.port);
    }
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

// The first thing that keeps answers away: a search without its socket, else a host check.
std::string FirstProblem(const DiagnosisInput& input) {
    for (const SearchStatus& search : input.status.searches) {
        if (search.setUpError) {
            return "the search " + SearchLabel(search) + " has no socket (" +
                   search.setUpError.message() + ")";
        }
    }
    for (const HostCheck& check : input.checks) {
        if (check.state == CheckState::kProblem) {
            return AsClause(check.finding);
        }
    }
    return {};
}

// The first check that could not tell (rules that cannot be judged or read), as a clause.
std::string FirstDoubt(const DiagnosisInput& input) {
    for (const HostCheck& check : input.checks) {
        if (check.state == CheckState::kUnknown) {
            return AsClause(check.finding);
        }
    }
    return {};
}

std::string DiagnosisVerdict(const DiagnosisInput& input) {
    const bool anySent = AnySearchSent(input.status) || input.asking.sent > 0;
    const std::string problem = FirstProblem(input);
    const std::string doubt = FirstDoubt(input);
    const std::string devices =
        std::to_string(input.devicesListed) + (input.devicesListed == 1 ? " device" : " devices");
    if (!anySent) {
        return "Verdict: no search could be sent" + (problem.empty() ? "" : ": " + problem) + ".";
    }
    if (input.devicesListed > 0) {
        return "Verdict: " + devices + " answered" +
               (!problem.empty() ? "; others may be kept silent because " + problem
                : !doubt.empty() ? "; whether others are kept silent is not known: " + doubt
                                 : " and nothing on this host stands in the way of the searches") +
               ".";
    }
    if (!problem.empty()) {
        return "Verdict: no device answered, most likely because " + problem + ".";
    }
    if (!doubt.empty()) {
        return "Verdict: no device answered, and this host may be the cause: " + doubt + ".";
    }
    if (TotalReceived(input) > 0) {
        return "Verdict: answers arrived but none was of a device of the accepted vendors.";
    }
    return "Verdict: every search went out and nothing on this host blocks the answers, but no "
           "device answered: none seems to be on these networks (for another subnet, try "
           "--address).";
}

std::string FormatDiagnosis(const DiagnosisInput& input) {
    std::string out = "Searches:\n";
    for (const SearchStatus& search : input.status.searches) {
        out += "  " + SearchLabel(search) + ": " + SetUpText(search) + "\n";
    }
    for (const std::string& problem : input.searchProblems) {
        out += "  off: " + EscapedText(problem) + "\n";
    }
    out += "  asked directly: " + std::to_string(input.asking.addresses) + " addresses, " +
           std::to_string(input.asking.sent) + " datagrams sent, " +
           std::to_string(input.asking.failed) + " failed\n";
    out += "\nPer interface:\n";
    for (const LocalInterface& i : input.facts.interfaces) {
        if (!i.up || i.loopback) {
            continue;
        }
        if (i.ipv4.empty()) {
            out += "  " + EscapedText(i.name) + ": up, without an IPv4 address\n";
            continue;
        }
        out += "  " + EscapedText(i.name);
        for (const LocalIPv4& a : i.ipv4) {
            int prefix = 0;
            for (std::uint32_t m = a.netmask; m != 0; m <<= 1) {
                ++prefix;
            }
            out += " " + DottedIPv4(a.address) + "/" + std::to_string(prefix);
        }
        out += "\n";
        for (const SearchStatus& search : input.status.searches) {
            const bool own =
                search.kind != SearchKind::kInterface || Holds(i, Parse(search.address));
            if (own) {
                out += "    " + SearchLabel(search) + ": sent " +
                       std::to_string(SentThrough(input, search, i)) + ", " +
                       CountsText(CountsFor(input, search, i.name)) + "\n";
            }
        }
    }
    int elsewhere = 0;
    for (const auto& [key, counts] : input.replies) {
        elsewhere += std::get<2>(key).empty() ? counts.received : 0;
    }
    if (elsewhere > 0) {
        out += "  senders on no local network: received " + std::to_string(elsewhere) + "\n";
    }
    out += "\nHost checks:\n";
    for (const HostCheck& check : input.checks) {
        out += std::string("  ") + StateWord(check.state) + check.finding + "\n";
        if (!check.fix.empty()) {
            out += "          fix: " + check.fix + "\n";
        }
    }
    out += "\n" + DiagnosisVerdict(input) + "\n";
    return out;
}
