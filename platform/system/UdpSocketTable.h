// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The UDP sockets over IPv4 that the system's socket table lists (on Linux, those of this
// network namespace), each with the programs that hold it as far as this process may see them
// (every one, as root).
struct UdpSocketEntry {
    std::uint32_t address = 0;  // the bound address, host byte order; 0: any
    std::uint16_t port = 0;
    // "minissdpd (pid 812)" for each holder this process may see; empty when it sees none.
    std::vector<std::string> holders;
    bool heldHere = false;  // this process holds it
};

struct UdpSocketTable {
    std::vector<UdpSocketEntry> sockets;
    // Empty when the table could be read; otherwise why not.
    std::string error;
};

UdpSocketTable ListUdpSockets();
