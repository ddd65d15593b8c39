// SPDX-License-Identifier: MIT
#include "platform/system/LocalAddressOrder.h"

#include <algorithm>
#include <tuple>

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

std::string DottedIPv4(std::uint32_t address) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += std::to_string((address >> shift) & 0xFFu);
        if (shift > 0) {
            text += '.';
        }
    }
    return text;
}
