// SPDX-License-Identifier: MIT
#include "discovery/workers/SearchInterfaces.h"

#include <algorithm>

namespace {

// Set on the user-interface thread before any worker exists; only read after that.
std::vector<std::string>& Names() {
    static std::vector<std::string>& names = *new std::vector<std::string>;
    return names;
}

bool Named(const LocalInterface& interface) {
    return SearchesEveryInterface() ||
           std::find(Names().begin(), Names().end(), interface.name) != Names().end();
}

bool Holds(const LocalInterface& interface, std::uint32_t address) {
    return std::any_of(interface.ipv4.begin(), interface.ipv4.end(),
                       [address](const LocalIPv4& ipv4) { return ipv4.address == address; });
}

}  // namespace

void SetSearchInterfaces(std::vector<std::string> names) {
    Names() = std::move(names);
}

bool SearchesEveryInterface() {
    return Names().empty();
}

std::vector<LocalInterface> SearchedInterfaces(const std::vector<LocalInterface>& interfaces) {
    std::vector<LocalInterface> searched;
    std::copy_if(interfaces.begin(), interfaces.end(), std::back_inserter(searched), Named);
    return searched;
}

std::vector<std::uint32_t> SearchedAddresses(const std::vector<std::uint32_t>& addresses,
                                             const std::vector<LocalInterface>& interfaces) {
    const std::vector<LocalInterface> searched = SearchedInterfaces(interfaces);
    std::vector<std::uint32_t> kept;
    for (const std::uint32_t address : addresses) {
        if (std::any_of(searched.begin(), searched.end(),
                        [&](const LocalInterface& i) { return Holds(i, address); })) {
            kept.push_back(address);
        }
    }
    return kept;
}

bool SearchesRouteTo(std::uint32_t destination) {
    return !RoutedThroughSearchedInterfaces({destination}).empty();
}

std::vector<std::uint32_t> RoutedThroughSearchedInterfaces(
    std::vector<std::uint32_t> destinations) {
    if (SearchesEveryInterface()) {
        return destinations;
    }
    const std::vector<LocalInterface> searched =
        SearchedInterfaces(ListLocalInterfaces().interfaces);
    std::erase_if(destinations, [&searched](std::uint32_t destination) {
        const std::uint32_t source = RouteSourceAddress(destination);
        return source == 0 ||
               std::none_of(searched.begin(), searched.end(),
                            [source](const LocalInterface& i) { return Holds(i, source); });
    });
    return destinations;
}

std::vector<GroupInterface> GroupInterfaces(const std::vector<LocalInterface>& interfaces) {
    std::vector<GroupInterface> group;
    for (const LocalInterface& i : SearchedInterfaces(interfaces)) {
        if (i.up && !i.loopback && !i.ipv4.empty()) {
            group.push_back({i.name, i.ipv4.front().address});
        }
    }
    return group;
}

std::vector<std::string> UnsearchableInterfaces(const std::vector<std::string>& names,
                                                const std::vector<LocalInterface>& interfaces) {
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        const bool found = std::any_of(interfaces.begin(), interfaces.end(), [&](const auto& i) {
            return i.name == name && i.up && !i.loopback && !i.ipv4.empty();
        });
        if (!found) {
            missing.push_back(name);
        }
    }
    return missing;
}
