// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/LocalInterfaces.h"

// The directed broadcast address of every local IPv4 network (the network's address with all
// host bits set), once each, in interface order. The limited broadcast 255.255.255.255 leaves
// through one interface only (the default route's) and reaches every network on that link;
// these reach the networks of the other interfaces, so the interface that holds
// limitedBroadcastSource (the address the limited broadcast is sent from; 0 when it cannot be
// sent) gives none, and a host on one network sends the same datagrams as without them.
// Interfaces that are down, loopback, point-to-point or without broadcast, and networks of /31
// and /32 (which have no broadcast address), give none either.
std::vector<std::uint32_t> DirectedBroadcastAddresses(const std::vector<LocalInterface>& interfaces,
                                                      std::uint32_t limitedBroadcastSource);

// The directed broadcast addresses of this host's networks now.
std::vector<std::uint32_t> LocalDirectedBroadcastAddresses();
