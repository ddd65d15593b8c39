// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

#include "discovery/devices/DeviceRecord.h"

enum class BroadcastReplyResult {
    kWrongSize,  // not 148 bytes: ignored without a log line
    kNotDevice,  // first byte is not 0x0C
    kDevice,     // out holds the device
};

// Reads one broadcast reply; never reads outside data[0, size). sender: the dotted address.
// out starts with every byte zero; on kDevice it carries szIP, nType and the four key values,
// and hostName (when given) the whole host name, a view into data.
BroadcastReplyResult ReadBroadcastReply(const unsigned char* data, std::size_t size,
                                        const char* sender, DeviceRecord& out,
                                        std::string_view* hostName = nullptr);
