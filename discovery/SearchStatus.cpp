// SPDX-License-Identifier: MIT
#include "discovery/SearchStatus.h"

#include <algorithm>

#include "discovery/BroadcastProtocol.h"
#include "discovery/SsdpProtocol.h"

namespace {

// Ports below this one need a privilege to bind.
constexpr int kFirstUnprivilegedPort = 1024;

std::string PortText(int port) {
    return "UDP port " + std::to_string(port);
}

std::string SearchName(const SearchStatus& search) {
    switch (search.kind) {
        case SearchKind::kBroadcast:
            return "the broadcast search (" + PortText(search.port) + ")";
        case SearchKind::kGroup:
            return "the SSDP search on the group " + std::string(kSsdpGroupAddress) + " (" +
                   PortText(search.port) + ")";
        case SearchKind::kInterface:
            break;
    }
    return "the SSDP search from " + search.address + " (" + PortText(search.port) + ")";
}

std::string Destination(const SearchStatus& search) {
    return search.kind == SearchKind::kBroadcast ? "255.255.255.255"
                                                 : std::string(kSsdpGroupAddress);
}

bool Refused(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

SearchProblem Problem(const SearchStatus& search, SearchProblemCause cause) {
    SearchProblem problem;
    problem.kind = search.kind;
    problem.address = search.address;
    problem.port = search.port;
    problem.cause = cause;
    return problem;
}

SearchProblem SetUpProblem(const SearchStatus& search, const std::string& programFile) {
    const std::error_code& error = search.setUpError;
    const std::string port = std::to_string(search.port);
    const std::string off = SearchName(search) + " is off: ";
    if (Refused(error) && search.port < kFirstUnprivilegedPort) {
        SearchProblem problem = Problem(search, SearchProblemCause::kPortNeedsPrivilege);
        problem.fixCommand = "sudo setcap cap_net_bind_service=ep '" + programFile + "'";
        problem.line = off + "binding port " + port +
                       " needs a privilege that this program does not have; grant it once with: " +
                       problem.fixCommand;
        return problem;
    }
    if (error == std::errc::address_in_use) {
        SearchProblem problem = Problem(search, SearchProblemCause::kPortInUse);
        problem.fixCommand = "ss -ulpn 'sport = :" + port + "'";
        problem.line = off + "port " + port +
                       " is in use by another program that does not share it; see which with: " +
                       problem.fixCommand;
        return problem;
    }
    SearchProblem problem = Problem(search, SearchProblemCause::kFailed);
    problem.detail = error.message();
    problem.line = off + "its socket could not be set up: " + problem.detail;
    return problem;
}

SearchProblem SendProblem(const SearchStatus& search) {
    const std::error_code& error = search.sendError;
    const std::string nothing = SearchName(search) + " sent nothing: ";
    if (error == std::errc::network_unreachable || error == std::errc::host_unreachable) {
        SearchProblem problem = Problem(search, SearchProblemCause::kNoNetwork);
        problem.line = nothing + "the network is unreachable (no route to " + Destination(search) +
                       "); connect to a network or add a default route";
        return problem;
    }
    if (Refused(error)) {
        SearchProblem problem = Problem(search, SearchProblemCause::kSendRefused);
        problem.detail = Destination(search);
        problem.line = nothing + "sending to " + problem.detail +
                       " was refused, most likely by a packet filter; allow UDP to it";
        return problem;
    }
    if (error == std::errc::address_not_available) {
        SearchProblem problem = Problem(search, SearchProblemCause::kNoNetwork);
        problem.line = nothing + "there is no IPv4 address to send from; connect to a network";
        return problem;
    }
    SearchProblem problem = Problem(search, SearchProblemCause::kFailed);
    problem.detail = error.message();
    problem.line = nothing + "its search could not be sent: " + problem.detail;
    return problem;
}

SearchProblem AddressGoneProblem(const SearchStatus& search) {
    SearchProblem problem = Problem(search, SearchProblemCause::kAddressGone);
    problem.line = SearchName(search) + " is off: " + search.address +
                   " is no longer an address of this machine; it searches again once the "
                   "address is back";
    return problem;
}

// The per-address searches as a whole, when the local addresses gave none.
SearchProblem AddressListProblem(SearchProblemCause cause, const std::string& why) {
    SearchProblem problem;
    problem.kind = SearchKind::kInterface;
    problem.cause = cause;
    problem.line = "the SSDP searches from the local addresses are off: " + why;
    return problem;
}

}  // namespace

std::vector<SearchProblem> ListSearchProblems(const DiscoveryStatus& status,
                                              const std::string& programFile) {
    std::vector<SearchProblem> problems;
    for (const SearchStatus& search : status.searches) {
        if (search.addressGone && !search.sent) {
            problems.push_back(AddressGoneProblem(search));
        } else if (search.setUpError) {
            problems.push_back(SetUpProblem(search, programFile));
        } else if (search.sendError) {
            problems.push_back(SendProblem(search));
        }
    }
    if (!status.addressError.empty()) {
        SearchProblem problem =
            AddressListProblem(SearchProblemCause::kFailed,
                               "the addresses could not be listed: " + status.addressError);
        problem.detail = status.addressError;
        problems.push_back(std::move(problem));
    } else if (status.noLocalAddress) {
        problems.push_back(AddressListProblem(
            SearchProblemCause::kNoNetwork,
            "this machine has no IPv4 address on an interface that is up; connect to a network"));
    }
    return problems;
}

std::vector<std::string> DescribeSearchProblems(const DiscoveryStatus& status,
                                                const std::string& programFile) {
    std::vector<std::string> lines;
    for (SearchProblem& problem : ListSearchProblems(status, programFile)) {
        lines.push_back(std::move(problem.line));
    }
    return lines;
}

bool AnySearchSent(const DiscoveryStatus& status) {
    return std::any_of(status.searches.begin(), status.searches.end(),
                       [](const SearchStatus& search) { return search.sent; });
}
