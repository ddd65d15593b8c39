// SPDX-License-Identifier: MIT
#include "platform/system/LocalAddressOrder.h"

#include <algorithm>
#include <tuple>

#include "platform/system/Ipv4Text.h"

std::vector<std::string> OrderLocalAddresses(std::vector<InterfaceAddress> found) {
    const auto key = [](const InterfaceAddress& a) {
        return std::tie(a.interfaceIndex, a.address);
    };
    std::sort(
        found.begin(), found.end(),
        [&](const InterfaceAddress& a, const InterfaceAddress& b) { return key(a) < key(b); });
    std::vector<std::string> addresses;
    for (const InterfaceAddress& a : found) {
        std::string text = DottedIPv4(a.address);
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
            addresses.push_back(std::move(text));
        }
    }
    return addresses;
}
