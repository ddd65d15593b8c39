// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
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

// NeighbourNetwork of dotted-quad text; none for any other text.
std::optional<LocalIPv4> NeighbourNetwork(std::string_view address,
                                          const AttachedNetworks& attached);
