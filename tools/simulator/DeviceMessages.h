// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "tools/simulator/SimulatedDevice.h"

// What a simulated device sends, built from the same protocol constants as the workers read.

// Faults a device can be told to commit in its answers.
enum class DeviceFault {
    kNone,
    kZeroLength,        // an empty datagram
    kSize147,           // a broadcast reply one byte short
    kSize149,           // a broadcast reply one byte long
    kSize1024,          // the largest datagram a worker takes (an SSDP reply ending in "::")
    kSize1025,          // one byte more than a worker takes
    kWrongFirstByte,    // a broadcast reply starting with the query's byte
    kNoLocation,        // an SSDP message without LOCATION
    kLocationNoPort,    // LOCATION http://ADDRESS/description.xml
    kServerNoFirmware,  // SERVER without the firmware token (and no token anywhere)
    kNoRootDevice,      // an announcement for the device type instead of upnp:rootdevice
};

// Name used on the command line ("zero", "size1024", "no-location", ...); false if unknown.
bool ParseDeviceFault(std::string_view name, DeviceFault& fault);

// "id=..&host=..&vendor=..&product=.."
std::string BroadcastReplyText(const SimulatedDevice& device);

// 0x0C, type, zeros, the text from byte 20 (cut to the text area).
BroadcastDatagram BuildBroadcastReply(unsigned char type, std::string_view text);

// The answer to a broadcast query (type byte: 1 reply, 2 alive, 4 good-bye, ...), with fault
// applied (sizes, first byte, empty).
std::string BuildBroadcastAnswer(const SimulatedDevice& device, unsigned char type,
                                 DeviceFault fault);

// How the NTS line of an announcement is written.
struct NtsForm {
    std::string spacing = " ";  // between "NTS:" and the value
    std::string value;          // empty: ssdp:alive or ssdp:byebye by the announcement
};

// The targets a device answers an M-SEARCH for, as its ST header asks (the header's name in
// any case): its own type, upnp:rootdevice, or both for ssdp:all, one reply each with that
// target as its ST; none for any other target, or without an ST.
std::vector<std::string_view> AnsweredTargets(std::string_view search);

// Reply to an M-SEARCH (HTTP/1.1 200 OK) for target, with fault applied.
std::string BuildSsdpReply(const SimulatedDevice& device, DeviceFault fault,
                           std::string_view target = kSsdpDeviceType);

// NOTIFY ssdp:alive (alive = true) or ssdp:byebye, with fault applied.
std::string BuildSsdpNotify(const SimulatedDevice& device, bool alive, const NtsForm& nts,
                            DeviceFault fault);

// A valid SSDP reply of exactly size bytes whose last two bytes are the "::" that ends its
// identity: cut by a single byte, it is no message of the family any more.
std::string BuildSizedSsdpReply(const SimulatedDevice& device, std::size_t size);
