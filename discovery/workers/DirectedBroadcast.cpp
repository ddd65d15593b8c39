// SPDX-License-Identifier: MIT
#include "discovery/workers/DirectedBroadcast.h"

#include <algorithm>
#include <cstdint>

#include "discovery/workers/SearchInterfaces.h"

namespace {

constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFFu;
// A /31 or /32 leaves fewer than two host bits: no broadcast address.
constexpr std::uint32_t kSmallestBroadcastHostPart = 3;

bool CanBroadcast(const LocalInterface& entry) {
    return entry.up && !entry.loopback && !entry.pointToPoint && entry.broadcast;
}

bool Holds(const LocalInterface& entry, std::uint32_t address) {
    return std::any_of(entry.ipv4.begin(), entry.ipv4.end(),
                       [&](const LocalIPv4& ipv4) { return ipv4.address == address; });
}

}  // namespace

std::vector<std::uint32_t> DirectedBroadcastAddresses(const std::vector<LocalInterface>& interfaces,
                                                      std::uint32_t limitedBroadcastSource) {
    std::vector<std::uint32_t> addresses;
    for (const LocalInterface& entry : interfaces) {
        if (!CanBroadcast(entry) || Holds(entry, limitedBroadcastSource)) {
            continue;
        }
        for (const LocalIPv4& ipv4 : entry.ipv4) {
            const std::uint32_t hostPart = ~ipv4.netmask;
            if (hostPart < kSmallestBroadcastHostPart) {
                continue;
            }
            const std::uint32_t broadcast = ipv4.address | hostPart;
            if (broadcast == kLimitedBroadcast) {
                continue;  // a 0.0.0.0/0 mask: the limited broadcast is sent anyway
            }
            if (std::find(addresses.begin(), addresses.end(), broadcast) == addresses.end()) {
                addresses.push_back(broadcast);
            }
        }
    }
    return addresses;
}

std::vector<std::uint32_t> LocalDirectedBroadcastAddresses() {
    return DirectedBroadcastAddresses(
        SearchedInterfaces(ListLocalInterfaces().interfaces),
        SearchesRouteTo(kLimitedBroadcast) ? RouteSourceAddress(kLimitedBroadcast) : 0);
}
