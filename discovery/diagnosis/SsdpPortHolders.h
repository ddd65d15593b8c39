// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "discovery/diagnosis/HostChecks.h"
#include "platform/system/UdpPortHolders.h"

// The other programs that hold UDP port 1900 on this host's own address or on any address
// (media servers, UPnP stacks): a datagram sent to this host's port 1900 goes to one of the
// sockets bound there, so they take the answers to searches sent from that port. Lumisca's
// searches go from other ports, so none of theirs; the check names the holders all the same,
// for the programs whose answers they take. Sockets bound to a group address take no answers,
// and those of thisProcess are left out.
HostCheck CheckSsdpPortHolders(const std::vector<UdpPortHolder>& holders, int thisProcess);
