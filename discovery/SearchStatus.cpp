// SPDX-License-Identifier: MIT
#include "discovery/SearchStatus.h"

#include <algorithm>

#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/protocol/SsdpProtocol.h"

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

std::string HoldersText(const std::vector<UdpPortHolder>& holders) {
    if (holders.empty()) {
        return "another program";
    }
    std::string text;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == holders.size() ? " and " : ", ") + HolderText(holders[i]);
    }
    return text;
}

// What a user with sudo does so that the helper may bind port 67: grant an installed helper;
// a build tree's copy is never granted, an installed one is.
SearchProblem NoPrivilegeProblem(const SearchStatus& search, const Port67Helper& helper,
                                 const std::string& off) {
    SearchProblem problem = Problem(search, SearchProblemCause::kPortNeedsPrivilege);
    const std::string port = std::to_string(search.port);
    if (!helper.installed) {
        problem.fixCommand = "sudo cmake --install '" + helper.buildTree + "'";
        problem.line = off + "binding port " + port +
                       " needs a privilege that only an installed helper holds, never a file of "
                       "the build tree ('" +
                       helper.path + "'); install it with: " + problem.fixCommand +
                       " (or start Lumisca through scripts/run)";
        return problem;
    }
    problem.fixCommand = "sudo setcap cap_net_bind_service=ep '" + helper.path + "'";
    problem.line = off + "binding port " + port +
                   " needs a privilege that its helper does not have; grant it once with: " +
                   problem.fixCommand;
    return problem;
}

// A socket of search that could not be set up for error; off: what is off, in front of the
// cause in its line.
SearchProblem SetUpProblem(const SearchStatus& search, const std::error_code& error,
                           const std::string& off, const Port67Helper& helper) {
    const std::string port = std::to_string(search.port);
    if (Refused(error) && search.port < kFirstUnprivilegedPort) {
        return NoPrivilegeProblem(search, helper, off);
    }
    if (error == Port67Error::kHelperMissing) {
        SearchProblem problem = Problem(search, SearchProblemCause::kHelperMissing);
        problem.detail = helper.path;
        problem.line = off + "the helper that binds it, '" + helper.path +
                       "', is not installed; install Lumisca again (its package, or sudo cmake "
                       "--install BUILD-FOLDER)";
        return problem;
    }
    if (error == std::errc::address_in_use) {
        SearchProblem problem = Problem(search, SearchProblemCause::kPortInUse);
        problem.detail = HoldersText(search.holders);
        problem.fixCommand = "ss -ulpn 'sport = :" + port + "'";
        // The broadcast and group searches share their ports with programs that allow it.
        const bool shares = search.kind != SearchKind::kInterface;
        problem.line = off + "port " + port + " is held by " + problem.detail +
                       (shares ? ", which does not share it" : "") + "; see: " +
                       problem.fixCommand;
        return problem;
    }
    SearchProblem problem = Problem(search, SearchProblemCause::kFailed);
    problem.detail = error.message();
    problem.line = off + "its socket could not be set up: " + problem.detail;
    return problem;
}

// The group search without the socket that hears the announcements: it still searches.
SearchProblem ListenProblem(const SearchStatus& search, const Port67Helper& helper) {
    SearchProblem problem = SetUpProblem(search, search.listenError,
                                         "the announcements on the group " +
                                             std::string(kSsdpGroupAddress) + " (" +
                                             PortText(search.port) + ") are not heard: ",
                                         helper);
    problem.announcementsOnly = true;
    problem.line += "; its search still goes out and finds the devices that answer";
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

std::string HolderText(const UdpPortHolder& holder) {
    if (holder.pid > 0 && !holder.program.empty()) {
        return holder.program + " (process " + std::to_string(holder.pid) + ")";
    }
    return holder.uid >= 0 ? "a program of user " + std::to_string(holder.uid)
                           : std::string("another program");
}

std::vector<SearchProblem> ListSearchProblems(const DiscoveryStatus& status) {
    std::vector<SearchProblem> problems;
    for (const SearchStatus& search : status.searches) {
        if (search.addressGone && !search.sent) {
            problems.push_back(AddressGoneProblem(search));
        } else if (search.setUpError) {
            problems.push_back(
                SetUpProblem(search, search.setUpError, SearchName(search) + " is off: ",
                             status.port67Helper));
        } else if (search.sendError) {
            problems.push_back(SendProblem(search));
        }
        if (search.listenError) {
            problems.push_back(ListenProblem(search, status.port67Helper));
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

std::vector<std::string> DescribeSearchProblems(const DiscoveryStatus& status) {
    std::vector<std::string> lines;
    for (SearchProblem& problem : ListSearchProblems(status)) {
        lines.push_back(std::move(problem.line));
    }
    return lines;
}

bool AnySearchSent(const DiscoveryStatus& status) {
    return std::any_of(status.searches.begin(), status.searches.end(),
                       [](const SearchStatus& search) { return search.sent; });
}
