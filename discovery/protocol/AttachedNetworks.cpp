// SPDX-License-Identifier: MIT
#include "discovery/protocol/AttachedNetworks.h"

#include <algorithm>
#include <charconv>

#include "platform/system/Ipv4Text.h"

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

int PrefixLength(std::uint32_t netmask) {
    int length = 0;
    for (; length < 32 && (netmask & (0x80000000u >> length)) != 0; ++length) {
    }
    return length;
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

bool OnAttachedNetwork(std::uint32_t address, const AttachedNetworks& attached) {
    return std::any_of(attached.begin(), attached.end(),
                       [address](const LocalIPv4& local) { return Holds(local, address); });
}

std::optional<LocalIPv4> NeighbourNetwork(std::string_view address,
                                          const AttachedNetworks& attached) {
    const std::optional<std::uint32_t> parsed = ParseDottedQuad(address);
    return parsed ? NeighbourNetwork(*parsed, attached) : std::nullopt;
}

std::string NetworkText(const LocalIPv4& network) {
    return DottedIPv4(network.address & network.netmask) + "/" +
           std::to_string(PrefixLength(network.netmask));
}

std::optional<LocalIPv4> ParseNetworkText(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> address = ParseDottedQuad(text.substr(0, slash));
    const std::string_view prefixText = text.substr(slash + 1);
    int prefix = 0;
    const auto [end, ec] =
        std::from_chars(prefixText.data(), prefixText.data() + prefixText.size(), prefix);
    if (!address || ec != std::errc() || end != prefixText.data() + prefixText.size() ||
        prefix < 1 || prefix > 32 || (prefixText.size() > 1 && prefixText[0] == '0')) {
        return std::nullopt;
    }
    const std::uint32_t netmask = prefix == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefix);
    if ((*address & ~netmask) != 0) {
        return std::nullopt;
    }
    return LocalIPv4{*address, netmask};
}

bool IsAttachedNetwork(const LocalIPv4& network, const AttachedNetworks& attached) {
    return std::any_of(attached.begin(), attached.end(), [&](const LocalIPv4& local) {
        return local.netmask == network.netmask &&
               (local.address & local.netmask) == (network.address & network.netmask);
    });
}
