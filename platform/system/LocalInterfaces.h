// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// This machine's network interfaces as the operating system lists them, each with its IPv4
// addresses and their netmasks (addresses and masks in host byte order), ordered by interface
// index. Interfaces without any IPv4 address are listed too, so that a caller can tell that
// one is up but cannot take part in an IPv4 search.
struct LocalIPv4 {
    std::uint32_t address = 0;
    std::uint32_t netmask = 0;
};

struct LocalInterface {
    std::string name;
    unsigned index = 0;
    bool up = false;
    bool loopback = false;
    bool broadcast = false;
    bool pointToPoint = false;  // a tunnel or point-to-point link
    std::vector<LocalIPv4> ipv4;
};

struct LocalInterfaceList {
    std::vector<LocalInterface> interfaces;
    // Empty on success; otherwise why the interfaces could not be listed.
    std::string error;
};

LocalInterfaceList ListLocalInterfaces();

// The local address the system would send from to destination (host byte order), asking the
// routing table without sending anything; 0 when there is no route.
std::uint32_t RouteSourceAddress(std::uint32_t destination);

// The kernel's reverse-path filter of the interface named ("all": the system-wide one): 0 off,
// 1 strict, 2 loose. 0 where the system has none (Windows), and for a name that is no plain
// interface name or whose value cannot be read.
int ReversePathFilter(const std::string& name);
