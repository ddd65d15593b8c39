// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

#include "discovery/devices/DeviceRecord.h"
#include "discovery/protocol/AttachedNetworks.h"

enum class SsdpMessageResult {
    kForeign,    // not a device message of the family: no firmware token, another kind of
                 // message (a search), or the NOTIFY of something other than a root device
    kMalformed,  // a reply or NOTIFY of the family that lacks its address, identity or NTS
    kDevice,     // out holds the device
};

// Reads one SSDP message (reply, NOTIFY alive or byebye) into out; anything but kDevice is
// dropped, and out then stays as InitDeviceRecord leaves it. The text ends at its first zero
// byte or at size, whichever comes first; nothing outside text[0, size) is read. sender: the
// dotted address, the device's address unless LOCATION names a neighbour's on one of the
// attached networks (NeighbourNetwork). On kDevice hostName (when given) is the whole host name
// of SERVER, a view into text.
SsdpMessageResult ReadSsdpMessage(const char* text, std::size_t size, const char* sender,
                                  const AttachedNetworks& attached, DeviceRecord& out,
                                  std::string_view* hostName = nullptr);
