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

std::string SetUpCause(const SearchStatus& search, const std::string& programFile) {
    const std::error_code& error = search.setUpError;
    const std::string port = std::to_string(search.port);
    if (Refused(error) && search.port < kFirstUnprivilegedPort) {
        return "binding port " + port +
               " needs a privilege that this program does not have; grant it once with: sudo "
               "setcap cap_net_bind_service=ep '" +
               programFile + "'";
    }
    if (error == std::errc::address_in_use) {
        return "port " + port + " is in use by another program that does not share it; see " +
               "which with: ss -ulpn 'sport = :" + port + "'";
    }
    return "its socket could not be set up: " + error.message();
}

std::string SendCause(const SearchStatus& search) {
    const std::error_code& error = search.sendError;
    if (error == std::errc::network_unreachable || error == std::errc::host_unreachable) {
        return "the network is unreachable (no route to " + Destination(search) +
               "); connect to a network or add a default route";
    }
    if (Refused(error)) {
        return "sending to " + Destination(search) +
               " was refused, most likely by a packet filter; allow UDP to it";
    }
    if (error == std::errc::address_not_available) {
        return "there is no IPv4 address to send from; connect to a network";
    }
    return "its search could not be sent: " + error.message();
}

}  // namespace

std::vector<std::string> DescribeSearchProblems(const DiscoveryStatus& status,
                                                const std::string& programFile) {
    std::vector<std::string> lines;
    for (const SearchStatus& search : status.searches) {
        if (search.addressGone && !search.sent) {
            lines.push_back(SearchName(search) + " is off: " + search.address +
                            " is no longer an address of this machine; it searches again once "
                            "the address is back");
        } else if (search.setUpError) {
            lines.push_back(SearchName(search) + " is off: " + SetUpCause(search, programFile));
        } else if (search.sendError) {
            lines.push_back(SearchName(search) + " sent nothing: " + SendCause(search));
        }
    }
    if (!status.addressError.empty()) {
        lines.push_back(
            "the SSDP searches from the local addresses are off: the addresses could "
            "not be listed: " +
            status.addressError);
    } else if (status.noLocalAddress) {
        lines.push_back(
            "the SSDP searches from the local addresses are off: this machine has no "
            "IPv4 address on an interface that is up; connect to a network");
    }
    return lines;
}

bool AnySearchSent(const DiscoveryStatus& status) {
    return std::any_of(status.searches.begin(), status.searches.end(),
                       [](const SearchStatus& search) { return search.sent; });
}
