// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/LocalInterfaces.h"

// Which local interfaces the searches use: every one, unless a user named some (lumisca-scan
// --interface). Limited, the per-address searches run only from the named interfaces'
// addresses, the query goes to their networks' broadcast addresses, the group search goes out
// of the named interfaces alone, and the limited broadcast from the unbound socket goes out
// only when the system would send it through a named interface (it leaves through the default
// route's).

// Set before StartDiscovery; empty names: every interface.
void SetSearchInterfaces(std::vector<std::string> names);

bool SearchesEveryInterface();

// Of interfaces, those the searches use.
std::vector<LocalInterface> SearchedInterfaces(const std::vector<LocalInterface>& interfaces);

// Of addresses, those that a searched interface holds, in the given order.
std::vector<std::uint32_t> SearchedAddresses(const std::vector<std::uint32_t>& addresses,
                                             const std::vector<LocalInterface>& interfaces);

// True when a datagram to destination from an unbound socket would leave through an
// interface the searches use (the source address the routing table picks is one of its).
bool SearchesRouteTo(std::uint32_t destination);

// Of destinations (host byte order), those that leave through an interface the searches use;
// all of them when the searches use every interface.
std::vector<std::uint32_t> RoutedThroughSearchedInterfaces(std::vector<std::uint32_t> destinations);

// An interface the group search goes out of and joins the group on: its name and its first
// IPv4 address, which names it to the system.
struct GroupInterface {
    std::string name;
    std::uint32_t address = 0;
};

// Of interfaces, each one the searches use that is up, not loopback and has an IPv4 address,
// once, in their order.
std::vector<GroupInterface> GroupInterfaces(const std::vector<LocalInterface>& interfaces);

// The names among names that interfaces does not list as up, not loopback and with an IPv4
// address, in order.
std::vector<std::string> UnsearchableInterfaces(const std::vector<std::string>& names,
                                                const std::vector<LocalInterface>& interfaces);
