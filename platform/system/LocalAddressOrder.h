// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

// The order rules of ListLocalIPv4Addresses, shared by every operating system's listing.

// One usable IPv4 address as the system's interface list gives it.
struct InterfaceAddress {
    unsigned interfaceIndex;
    std::uint32_t address;  // host byte order, for a numeric sort
};

// By interface index, then by address, each address once (an address held by two interfaces
// is one local address).
std::vector<std::uint32_t> OrderLocalAddresses(std::vector<InterfaceAddress> found);
