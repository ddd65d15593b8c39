// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// This machine's IPv4 addresses: interfaces that are up and not loopback, ordered by
// interface index, then by address, each address once. The texts are dotted IPv4 and stay
// the same from call to call, so callers may compare them to find what they saw before.
struct LocalAddressList {
    std::vector<std::string> addresses;
    // Empty on success; otherwise why the interfaces could not be listed.
    std::string error;
};

LocalAddressList ListLocalIPv4Addresses();
