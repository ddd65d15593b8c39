// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>

// What the system knows of its neighbours: the IPv4 addresses (host byte order) whose link
// address it has looked up and holds now. A datagram to an on-link address the system has not
// looked up waits in the system, charged to its socket's send buffer, until the lookup ends:
// up to 3 s for an address where nobody is.

// The addresses with a complete entry now; false where the system cannot say (then every
// address counts as unknown and nothing can be learnt by looking again).
bool ReadKnownNeighbours(std::unordered_set<std::uint32_t>& known);

// The complete entries of a table in the form of Linux's /proc/net/arp (a header line, then
// "ADDRESS HWTYPE FLAGS HWADDRESS MASK DEVICE" lines; flag 0x2 marks a complete entry).
std::unordered_set<std::uint32_t> ParseArpTable(std::string_view table);
