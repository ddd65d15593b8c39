// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The sockets of this system that hold a UDP port over IPv4, from the system's socket table,
// with the program of each where this process may see it: for messages that name what stands
// in a search's way.

struct UdpPortHolder {
    std::uint32_t address = 0;  // the bound local address in host order, 0: every address
    std::uint16_t port = 0;
    long long uid = -1;    // the owner's user id, -1 when the system does not say
    int pid = 0;           // a process that holds it, 0 when not visible to this process
    std::string program;   // that process's command name, empty when not visible
};

// In the table's order; empty when the table cannot be read.
std::vector<UdpPortHolder> ListUdpPortHolders(std::uint16_t port);

// This process's id, to tell its own sockets among the holders.
int ThisProcessId();

// Any user names their own processes: a name is shown as printable ASCII only, every other
// byte as '?' (a line end at its end dropped).
std::string PrintableProgramName(std::string_view name);

#ifndef _WIN32
// One row of /proc/net/udp: the socket's local address, port, owner and inode.
struct UdpTableRow {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    long long uid = -1;
    unsigned long long inode = 0;
};
// The rows of that table's text bound to port; lines that do not read as rows are skipped.
std::vector<UdpTableRow> ReadUdpTable(std::string_view text, std::uint16_t port);
#endif
