// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/LocalInterfaces.h"

// The IPv4 networks this host is attached to: each local address with its netmask (host byte
// order), of the interfaces that are up and not loopback. An address a host on the LAN names
// for someone else is taken only when it lies on one of them: neither this host, nor another
// network (through a router), nor a network's own or broadcast address is a device there.
using AttachedNetworks = std::vector<LocalIPv4>;

AttachedNetworks AttachedNetworksOf(const std::vector<LocalInterface>& interfaces);

// The attached network (its local address and netmask) that holds address as a neighbour's:
// inside it, not one of this host's addresses, and not the network or broadcast address of an
// attached network (a /31 or /32 has neither). None otherwise, also for a netmask of 0.
std::optional<LocalIPv4> NeighbourNetwork(std::uint32_t address, const AttachedNetworks& attached);

// True when one of attached holds address (this host's own addresses included).
bool OnAttachedNetwork(std::uint32_t address, const AttachedNetworks& attached);

// NeighbourNetwork of dotted-quad text; none for any other text.
std::optional<LocalIPv4> NeighbourNetwork(std::string_view address,
                                          const AttachedNetworks& attached);

// "198.18.0.0/16" for the network of 198.18.0.1 with netmask 255.255.0.0.
std::string NetworkText(const LocalIPv4& network);
// The network of "198.18.0.0/16" (address the network's own, netmask from the prefix); none
// unless the text is canonical: a dotted quad with no host bits set and a prefix of 1 to 32.
std::optional<LocalIPv4> ParseNetworkText(std::string_view text);

// True when network is the network of one of attached (the same address and prefix).
bool IsAttachedNetwork(const LocalIPv4& network, const AttachedNetworks& attached);
