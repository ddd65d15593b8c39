// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// This machine's IPv4 addresses: interfaces that are up and not loopback, ordered by
// interface index, then by address, each address once. The addresses (host byte order) stay
// in the same order from call to call, so callers may compare them to find what they saw
// before.
struct LocalAddressList {
    std::vector<std::uint32_t> addresses;
    // Empty on success; otherwise why the interfaces could not be listed.
    std::string error;
};

LocalAddressList ListLocalIPv4Addresses();
