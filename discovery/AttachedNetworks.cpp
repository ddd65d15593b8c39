// SPDX-License-Identifier: MIT
#include "discovery/AttachedNetworks.h"

#include <algorithm>

#include "discovery/Ipv4Text.h"

namespace {

// A /31 or /32 leaves fewer than two host bits: no network or broadcast address of its own.
constexpr std::uint32_t kSmallestEdgedHostPart = 3;

bool IsOwnOrEdge(std::uint32_t address, const LocalIPv4& local) {
    const std::uint32_t hostPart = ~local.netmask;
    if (address == local.address) {
        return true;
    }
    return hostPart >= kSmallestEdgedHostPart &&
           (address == (local.address & local.netmask) || address == (local.address | hostPart));
}

bool Holds(const LocalIPv4& local, std::uint32_t address) {
    return local.netmask != 0 && ((address ^ local.address) & local.netmask) == 0;
}

}  // namespace

AttachedNetworks AttachedNetworksOf(const std::vector<LocalInterface>& interfaces) {
    AttachedNetworks attached;
    for (const LocalInterface& entry : interfaces) {
        if (entry.up && !entry.loopback) {
            attached.insert(attached.end(), entry.ipv4.begin(), entry.ipv4.end());
        }
    }
    return attached;
}

std::optional<LocalIPv4> NeighbourNetwork(std::uint32_t address, const AttachedNetworks& attached) {
    if (std::any_of(attached.begin(), attached.end(),
                    [address](const LocalIPv4& local) { return IsOwnOrEdge(address, local); })) {
        return std::nullopt;
    }
    const auto holder =
        std::find_if(attached.begin(), attached.end(),
                     [address](const LocalIPv4& local) { return Holds(local, address); });
    return holder == attached.end() ? std::nullopt : std::optional<LocalIPv4>(*holder);
}

std::optional<LocalIPv4> NeighbourNetwork(std::string_view address,
                                          const AttachedNetworks& attached) {
    const std::optional<std::uint32_t> parsed = ParseDottedQuad(address);
    return parsed ? NeighbourNetwork(*parsed, attached) : std::nullopt;
}
