// SPDX-License-Identifier: MIT
#include "platform/system/LocalAddressOrder.h"

#include <algorithm>
#include <tuple>

std::vector<std::uint32_t> OrderLocalAddresses(std::vector<InterfaceAddress> found) {
    const auto key = [](const InterfaceAddress& a) {
        return std::tie(a.interfaceIndex, a.address);
    };
    std::sort(
        found.begin(), found.end(),
        [&](const InterfaceAddress& a, const InterfaceAddress& b) { return key(a) < key(b); });
    std::vector<std::uint32_t> addresses;
    for (const InterfaceAddress& a : found) {
        if (std::find(addresses.begin(), addresses.end(), a.address) == addresses.end()) {
            addresses.push_back(a.address);
        }
    }
    return addresses;
}
